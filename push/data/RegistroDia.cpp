#include "data/RegistroDia.h"

#include <string>

#include "SentenciasPreparadas.h"

namespace marvek::push {
void InsertChecada(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha, int tipoChecada,
                   const std::string& temperatura, const RecordTerminal& rt) {
  s.Prepara("INSERT INTO Checadas (NumChecada, ID, Fecha, TipoChecada, Verificacion, WorkCode, Serial, Modelo, IP, "
            "Estacion, ID_Programa, ID_ProgramaDia, ID_Proceso, Temperatura) VALUES (NEXT VALUE FOR NumChecada, :ID, "
            ":Fecha, :TipoChecada, :Verificacion, :WorkCode, :Serial, :Modelo, :IP, :Estacion, :ID_Programa, "
            ":ID_ProgramaDia, :ID_Proceso, :Temperatura)",
            {Dato::Int, Dato::Fecha, Dato::Int, Dato::Int, Dato::Int, Dato::Texto, Dato::Texto, Dato::Texto, Dato::Int,
             Dato::Int, Dato::Int, Dato::Int, Dato::Texto})
      .Int(0, claveEmpleado)
      .Fecha(1, fecha)
      .Int(2, tipoChecada)
      .Int(3, rt.verificacion)
      .Int(4, rt.workCode)
      .Cadena(5, rt.serial)
      .Cadena(6, rt.modelo)
      .Cadena(7, rt.ip)
      .Int(8, rt.estacion)
      .Int(9, rt.idPrograma)
      .Int(10, rt.idProgramaDia)
      .Int(11, rt.idProceso)
      .Cadena(12, temperatura)
      .Ejecuta();
}

void UpdateTipoChecada(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha, int tipoChecada) {
  s.Prepara("UPDATE Checadas SET TipoChecada = :TipoChecada WHERE ID = :ID AND Fecha = :Fecha",
            {Dato::Int, Dato::Int, Dato::Fecha})
      .Int(0, tipoChecada)
      .Int(1, claveEmpleado)
      .Fecha(2, fecha)
      .Ejecuta();
}

}  // namespace marvek::push
