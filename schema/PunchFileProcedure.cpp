#include "PunchFileProcedure.h"

#include "Objects.h"

namespace marvek::schema {

std::string PunchFileProcedureDdl() {
  return "CREATE OR ALTER PROCEDURE P_R_ASISTENCIA (\n"
         "  ACLAVEEMPLEADO INTEGER, AHORACHECADA TIMESTAMP, ATIPOCHECADA INTEGER, AVERIFICACION INTEGER,\n"
         "  AWORKCODE INTEGER, ASERIAL VARCHAR(60), AMODELO VARCHAR(80), AIP VARCHAR(200), AESTACION INTEGER,\n"
         "  AID_PROGRAMA INTEGER, AID_PROGRAMADIA INTEGER, AID_PROCESO INTEGER)\n"
         "AS\n"
         "BEGIN\n"
         "  IF (NOT EXISTS (SELECT 1 FROM Empleados WHERE ClaveEmpleado = :ACLAVEEMPLEADO)) THEN EXIT;\n"
         "  IF (EXISTS (SELECT 1 FROM Checadas WHERE ID = :ACLAVEEMPLEADO AND Fecha = :AHORACHECADA)) THEN EXIT;\n"
         "  INSERT INTO Checadas (NumChecada, ID, Fecha, TipoChecada, Verificacion, WorkCode, Serial, Modelo, IP,\n"
         "    Estacion, ID_Programa, ID_ProgramaDia, ID_Proceso)\n"
         "  VALUES (GEN_ID(NumChecada, 1), :ACLAVEEMPLEADO, :AHORACHECADA, :ATIPOCHECADA, :AVERIFICACION, :AWORKCODE,\n"
         "    :ASERIAL, :AMODELO, :AIP, :AESTACION, :AID_PROGRAMA, :AID_PROGRAMADIA, :AID_PROCESO);\n"
         "  INSERT INTO KVChecadas (ID_Proceso, ID, Fecha) VALUES (:AID_PROCESO, :ACLAVEEMPLEADO, :AHORACHECADA);\n"
         "END";
}

std::vector<std::string> GrantPunchFileProcedureDdl() {
  return {std::string("GRANT EXECUTE ON PROCEDURE P_R_ASISTENCIA TO ROLE ") + kSuiteRole,
          "GRANT SELECT ON Empleados TO PROCEDURE P_R_ASISTENCIA",
          "GRANT SELECT, INSERT ON Checadas TO PROCEDURE P_R_ASISTENCIA",
          "GRANT INSERT ON KVChecadas TO PROCEDURE P_R_ASISTENCIA",
          "GRANT USAGE ON GENERATOR NumChecada TO PROCEDURE P_R_ASISTENCIA"};
}

}  // namespace marvek::schema
