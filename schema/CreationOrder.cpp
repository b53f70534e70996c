#include "CreationOrder.h"

#include "CreateSchema.h"
#include "Objects.h"
#include "PunchFileProcedure.h"
#include "Seeds.h"

namespace marvek::schema {
namespace {

using Grant = TableEntry::Grant;
using AfterFailure = TableEntry::AfterFailure;

std::string NameOr(std::string_view name, const std::string& objectName) {
  return objectName.empty() ? std::string(name) : objectName;
}

// A generator with the role's USAGE on it.
Addition Gen(std::string_view name, const std::string& objectName = "") {
  const std::string shown = NameOr(name, objectName);
  return {"generator " + std::string(name), [name, shown](SchemaCreator& c) {
            if (c.ExecSchemaStatement(CreateGeneratorDdl(name), shown))
              c.ExecSchemaStatement(GrantGeneratorDdl(name), shown);
          }};
}

Addition Idx(std::string_view name, const std::string& objectName = "") {
  const std::string shown = NameOr(name, objectName);
  return {"index " + std::string(name),
          [name, shown](SchemaCreator& c) { c.ExecSchemaStatement(CreateIndexDdl(Index(name)), shown); }};
}

Addition Rows(std::string_view block) {
  return {"rows " + std::string(block), [block](SchemaCreator& c) { InsertRows(c, block); }};
}

Addition Run(std::string description, void (*fn)(SchemaCreator&)) { return {std::move(description), fn}; }

void CreatePunchFileProcedure(SchemaCreator& c) {
  if (!c.ExecSchemaStatement(PunchFileProcedureDdl(), kPunchFileProcedure)) return;
  for (const std::string& grant : GrantPunchFileProcedureDdl()) c.ExecSchemaStatement(grant, kPunchFileProcedure);
}

TableEntry T(std::string_view table, std::vector<Addition> additions = {}) {
  TableEntry e;
  e.table = table;
  e.additions = std::move(additions);
  return e;
}

// Core entries: CREATE, its grant whatever the CREATE gave, then the additions.
TableEntry Core(std::string_view table, std::vector<Addition> additions = {}) {
  TableEntry e = T(table, std::move(additions));
  e.grant = Grant::Always;
  return e;
}

// CREATE, the additions, then the grant, all only when the CREATE succeeded.
TableEntry GrantLast(std::string_view table, std::vector<Addition> additions) {
  TableEntry e = T(table, std::move(additions));
  e.grantBeforeAdditions = false;
  return e;
}

TableEntry EndsGroup(TableEntry e) {
  e.afterFailure = AfterFailure::EndGroup;
  return e;
}

TableEntry Named(TableEntry e, std::string objectName) {
  e.objectName = std::move(objectName);
  return e;
}

TableEntry Whatever(TableEntry e) {
  e.grant = Grant::Always;
  e.additionsAfterFailure = true;
  return e;
}

std::vector<CreationGroup> Build() {
  std::vector<CreationGroup> g;
  g.push_back({"1", true,
               {T("BS2User"), T("BS2UserName"), T("BS2UserSetting"), T("BS2Card"), T("BS2Face"),
                T("BS2Fingerprint"), T("BS2PinCode")}});
  g.push_back({"2", true, {GrantLast("Checadas", {Gen("NumChecada"), Idx("ID_ChecadasEmpleadoFecha")})}});
  g.push_back({"3", true, {T("ChecadasRep", {Idx("ID_ChecadasRepEmpleadoFecha")})}});
  g.push_back({"4", true,
               {GrantLast("Bitacora", {Gen("NumEvento")}), T("BitacoraConceptos", {Rows("BitacoraConceptos")})}});
  g.push_back({"5", true,
               {T("AspNetRoles"), T("AspNetUserTokens"), T("AspNetUsers"), T("AspNetRoleClaims"),
                Named(T("AspNetUserClaims"), "aspnetuserclaims"), T("AspNetUserLogins"), T("AspNetUserRoles")}});
  g.push_back({"6", true, {T("LogADMS")}});
  g.push_back({"7", true, {Core("UsersADMS")}});
  g.push_back({"8", true, {Core("UsersADMSPropagar", {Gen("TareaADMS"), Gen("NumTareasADMS")})}});
  g.push_back({"9", true, {Core("TerminalesComedor"), GrantLast("ChecadasComedor", {Gen("NumChecadaComedor")})}});

  // The core sequence.
  g.push_back({"10.1", true,
               {Core("Informes"), Core("Cuentas"), Core("Departamentos", {Rows("Departamentos")}), Core("Grupos"),
                Core("Empresa", {Rows("Empresa")}), Core("Procesos", {Gen("NumProceso")}),
                Core("ProgramaDia", {Gen("NumProgramaDia")}), Core("Programas"),
                Core("ProgramaTerminal"), Core("Roles", {Rows("Roles")}), Core("Terminales"),
                Core("TipoProceso", {Rows("TipoProceso")}), Core("TipoVerificacion", {Rows("TipoVerificacion")}),
                Core("UsuariosTerminal"), Core("RegFotoHuella", {Gen("NumRegFotoHuella", "Generator NumRegFotoHuella")}),
                Core("ZonasHorarias", {Rows("ZonasHorarias")}), Core("SMS"), Core("Logs", {Gen("NumLog")})}});
  g.push_back({"10.2", true,
               {Core("TipoDia", {Rows("TipoDia")}),
                Core("Incidencias", {Gen("NumIncidencia"), Idx("ID_IncidenciasClaveEmpleado"),
                                     Idx("ID_IncidenciasClaveIncidencia"), Idx("ID_IncidenciasFechaIncidencia")}),
                Core("CatalogoIncidencias", {Run("incidence catalogue", InsertIncidenceCatalogue)}),
                Core("TipoChecada", {Rows("TipoChecada")}), Core("Fechas", {Run("dates", FillDates)}),
                Core("CalendarioMaestro", {Rows("CalendarioMaestro")}),
                Core("CalendarioDetalle",
                     {Idx("ID_ClaveCalendarioDetalle", "CalendarioDetalle"), Rows("CalendarioDetalle")})}});
  // Not stopping: a failed rule header skips its detail table.
  g.push_back({"10.3", false,
               {EndsGroup(T("ReglaVacacionalMaestro", {Rows("ReglaVacacionalMaestro")})),
                T("ReglaVacacionalDetalle",
                  {Idx("ID_ReglaVacacionalDetalle", "ClaveRegla"), Rows("ReglaVacacionalDetalle")})}});
  g.push_back({"10.3b", false, {T("Horarios", {Rows("Horarios")})}});
  g.push_back({"10.4", true,
               {Core("PlanAsistenciaMaestro"), Core("PlanAsistenciaDetalle", {Run("plans", BuildAttendancePlans)}),
                Core("GrupoCalendario"), Core("Periodos", {Gen("ID_Periodo"), Run("periods", BuildPeriods)}),
                Core("Asistencia", {Idx("ID_Asistencia"), Gen("NumAsistencia")}),
                Core("CentrosDeCosto"), Core("Sucursales", {Rows("Sucursales")}),
                Core("Empleados", {Idx("ID_Referencia"), Idx("ID_Nombre")}), Core("Estados", {Rows("Estados")}),
                Core("Festivos", {Idx("ID_Fecha", "Index Festivos"), Run("holidays", FillHolidays)}),
                Core("Puestos", {Rows("Puestos")}), Core("UsuariosSistema")}});
  g.push_back({"10.7", false, {Whatever(T("Nacionalidades", {Rows("Nacionalidades")}))}});
  g.push_back({"10.8", true,
               {Core("Continentes", {Rows("Continentes")}), Core("Paises", {Rows("Paises")}),
                Core("Religiones", {Rows("Religiones")}), Core("Idiomas", {Rows("Idiomas")})}});

  g.push_back({"11", false,
               {Whatever(T("Deportes", {Rows("Deportes")})), Whatever(T("Pasatiempos", {Rows("Pasatiempos")}))}});
  g.push_back({"12", false,
               {Core("DatosPersonales"), Core("DeportesEmpleado"), Core("PasatiemposEmpleado"), Core("FichaMedica"),
                Core("Escolaridad"), Core("Habilidades"), Core("IdiomaEmpleado"), Core("SoftwareEmpleado"),
                Core("HistoriaLaboral")}});
  g.push_back({"13", false, {Core("Reportes")}});
  g.push_back({"14", false, {EndsGroup(Core("HVTerminales")), Core("HVUsuariosTerminal")}});
  g.push_back({"15", false, {EndsGroup(Core("Documentos")), Core("TipoDocumento", {Rows("TipoDocumento")})}});
  g.push_back({"16", false, {GrantLast("Fotos", {Gen("NumFoto")})}});
  g.push_back({"17", false, {GrantLast("Consultas", {Gen("ClaveConsulta")})}});
  g.push_back({"18", false,
               {Core("KVProcesos", {Gen("NumKVProceso")}), Core("KVChecadas", {Run("punch file procedure", CreatePunchFileProcedure)})}});
  return g;
}

}  // namespace

const std::vector<CreationGroup>& CreationOrder() {
  static const std::vector<CreationGroup> order = Build();
  return order;
}

}  // namespace marvek::schema
