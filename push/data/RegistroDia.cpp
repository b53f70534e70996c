#include "data/RegistroDia.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "MinutosDia.h"
#include "SentenciasPreparadas.h"

namespace marvek::push {
namespace {

struct SlotColumns {
  const char* registro;
  const char* status;
};

SlotColumns ColumnsOf(int tipo) {
  switch (tipo) {
    case tcEntrada: return {"RegistroEntrada", "StatusEntrada"};
    case tcEntradaComida: return {"RegistroEntradaComida", "StatusEntradaComida"};
    case tcSalida: return {"RegistroSalida", "StatusSalida"};
    case tcSalidaComida: return {"RegistroSalidaComida", "StatusSalidaComida"};
    default: throw std::invalid_argument("ranura de asistencia no válida: " + std::to_string(tipo));
  }
}

}  // namespace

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

void InsertAsistencia(SentenciasPreparadas& s, int claveEmpleado, const DateTime& checada, const Horario& ho, int tipo) {
  const SlotColumns slot = ColumnsOf(tipo);
  const int retardo = tipo == tcEntrada ? static_cast<int>(MinutosDeRetardo(ho.entrada, checada)) : 0;
  const Ventanas& v = ho.ventanas;
  const std::string texto =
      std::string("INSERT INTO Asistencia (NumAsistencia, ClaveEmpleado, Fecha, Tipo, ClavePlan, ClaveCalendario, "
                  "ClaveHorario, Entrada, Salida, ") +
      slot.registro + ", " + slot.status +
      ", Retardo, Tolerancia, MinutosPorTrabajar, MinutosParaComida, EntradaComida, SalidaComida, "
      "EntradaAntes, EntradaDespues, SalidaAntes, SalidaDespues, EntradaComidaAntes, EntradaComidaDespues, "
      "SalidaComidaAntes, SalidaComidaDespues) VALUES (NEXT VALUE FOR NumAsistencia, :ClaveEmpleado, :Fecha, "
      ":Tipo, :ClavePlan, :ClaveCalendario, :ClaveHorario, :Entrada, :Salida, :Registro, 'S', :Retardo, "
      ":Tolerancia, :MinutosPorTrabajar, :MinutosParaComida, :EntradaComida, :SalidaComida, :EntradaAntes, "
      ":EntradaDespues, :SalidaAntes, :SalidaDespues, :EntradaComidaAntes, :EntradaComidaDespues, "
      ":SalidaComidaAntes, :SalidaComidaDespues)";
  std::vector<Dato> tipos = {Dato::Int, Dato::Fecha, Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Fecha,
                             Dato::Fecha, Dato::Fecha};
  tipos.resize(23, Dato::Int);
  tipos[13] = tipos[14] = Dato::Fecha;
  s.Prepara(texto, tipos)
      .Int(0, claveEmpleado)
      .Fecha(1, ho.entrada.DatePart())
      .Int(2, ho.tipo)
      .Int(3, ho.clavePlan)
      .Int(4, ho.claveCalendario)
      .Int(5, ho.claveHorario)
      .Fecha(6, ho.entrada)
      .Fecha(7, ho.salida)
      .Fecha(8, checada)
      .Int(9, retardo)
      .Int(10, ho.tolerancia)
      .Int(11, ho.minutosPorTrabajar)
      .Int(12, ho.minutosParaComida)
      .Fecha(13, ho.entradaComida)
      .Fecha(14, ho.salidaComida)
      .Int(15, v.entradaAntes)
      .Int(16, v.entradaDespues)
      .Int(17, v.salidaAntes)
      .Int(18, v.salidaDespues)
      .Int(19, v.entradaComidaAntes)
      .Int(20, v.entradaComidaDespues)
      .Int(21, v.salidaComidaAntes)
      .Int(22, v.salidaComidaDespues)
      .Ejecuta();
}

void UpdateCalculaRetardo(SentenciasPreparadas& s, int numAsistencia, const DateTime& checada, const Horario& ho, int tipo) {
  const SlotColumns slot = ColumnsOf(tipo);
  if (tipo == tcEntrada) {
    s.Prepara("UPDATE Asistencia SET RegistroEntrada = :Registro, Retardo = :Retardo, StatusEntrada = 'S' "
              "WHERE NumAsistencia = :NumAsistencia",
              {Dato::Fecha, Dato::Int, Dato::Int})
        .Fecha(0, checada)
        .Int(1, MinutosDeRetardo(ho.entrada, checada))
        .Int(2, numAsistencia)
        .Ejecuta();
    return;
  }
  s.Prepara(std::string("UPDATE Asistencia SET ") + slot.registro + " = :Registro, " + slot.status +
                " = 'S' WHERE NumAsistencia = :NumAsistencia",
            {Dato::Fecha, Dato::Int})
      .Fecha(0, checada)
      .Int(1, numAsistencia)
      .Ejecuta();
}

void UpdateCalculaDia(SentenciasPreparadas& s, int numAsistencia, int minutosTrabajados, int minutosDeComida,
                      int tiempoExtra, int tiempoExtraAutorizado, int retardo) {
  s.Prepara("UPDATE Asistencia SET MinutosTrabajados = :Trabajados, MinutosDeComida = :Comida, TiempoExtra = :Extra, "
            "TiempoExtraAutorizado = :Autorizado, Retardo = :Retardo WHERE NumAsistencia = :NumAsistencia",
            {Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Int})
      .Int(0, minutosTrabajados)
      .Int(1, minutosDeComida)
      .Int(2, tiempoExtra)
      .Int(3, tiempoExtraAutorizado)
      .Int(4, retardo)
      .Int(5, numAsistencia)
      .Ejecuta();
}

namespace {

// On an open day the punch becomes the planned time of its end of the day too.
void FijaExtremoAbierto(SentenciasPreparadas& s, const char* texto, int numAsistencia, const DateTime& checada) {
  s.Prepara(texto, {Dato::Fecha, Dato::Fecha, Dato::Int}).Fecha(0, checada).Fecha(1, checada).Int(2, numAsistencia).Ejecuta();
}

}  // namespace

void HAUpdateAsistenciaEntrada(SentenciasPreparadas& s, int numAsistencia, const DateTime& checada) {
  FijaExtremoAbierto(s,
                     "UPDATE Asistencia SET RegistroEntrada = :Registro, Entrada = :Entrada, StatusEntrada = 'S' "
                     "WHERE NumAsistencia = :NumAsistencia",
                     numAsistencia, checada);
}

void HAUpdateAsistenciaSalida(SentenciasPreparadas& s, int numAsistencia, const DateTime& checada) {
  FijaExtremoAbierto(s,
                     "UPDATE Asistencia SET RegistroSalida = :Registro, Salida = :Salida, StatusSalida = 'S' "
                     "WHERE NumAsistencia = :NumAsistencia",
                     numAsistencia, checada);
}

void HAUpdateAsistenciaTiempoExtra(SentenciasPreparadas& s, int numAsistencia, int trabajados, int tiempoExtra,
                                   int autorizado) {
  s.Prepara("UPDATE Asistencia SET MinutosTrabajados = :Trabajados, TiempoExtra = :Extra, "
            "TiempoExtraAutorizado = :Autorizado WHERE NumAsistencia = :NumAsistencia",
            {Dato::Int, Dato::Int, Dato::Int, Dato::Int})
      .Int(0, trabajados)
      .Int(1, tiempoExtra)
      .Int(2, autorizado)
      .Int(3, numAsistencia)
      .Ejecuta();
}

void HAUpdateAsistencia(SentenciasPreparadas& s, int numAsistencia) {
  s.Prepara("UPDATE Asistencia SET MinutosTrabajados = CASE WHEN StatusEntrada = 'S' AND StatusSalida = 'S' "
            "THEN (RegistroSalida - RegistroEntrada) * 24 * 60 ELSE 0 END WHERE NumAsistencia = :NumAsistencia",
            {Dato::Int})
      .Int(0, numAsistencia)
      .Ejecuta();
}

void InsertAsistenciaAbierto(SentenciasPreparadas& s, int claveEmpleado, const DateTime& checada, int tipoDia,
                             const Horario& ho) {
  s.Prepara("INSERT INTO Asistencia (NumAsistencia, ClaveEmpleado, Fecha, Tipo, ClaveHorario, ClaveCalendario, "
            "ClavePlan, Entrada, RegistroEntrada, StatusEntrada) VALUES (NEXT VALUE FOR NumAsistencia, :ClaveEmpleado, "
            ":Fecha, :Tipo, :ClaveHorario, :ClaveCalendario, :ClavePlan, :Entrada, :Registro, 'S')",
            {Dato::Int, Dato::Fecha, Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Fecha, Dato::Fecha})
      .Int(0, claveEmpleado)
      .Fecha(1, checada.DatePart())
      .Int(2, tipoDia)
      .Int(3, ho.claveHorario)
      .Int(4, ho.claveCalendario)
      .Int(5, ho.clavePlan)
      .Fecha(6, checada)
      .Fecha(7, checada)
      .Ejecuta();
}

void UpdateHorarioDeComidaAbierto(SentenciasPreparadas& s, int numAsistencia, const DateTime& entradaComida,
                                  const DateTime& salidaComida) {
  s.Prepara("UPDATE Asistencia SET EntradaComida = :EntradaComida, SalidaComida = :SalidaComida "
            "WHERE NumAsistencia = :NumAsistencia",
            {Dato::Fecha, Dato::Fecha, Dato::Int})
      .Fecha(0, entradaComida)
      .Fecha(1, salidaComida)
      .Int(2, numAsistencia)
      .Ejecuta();
}

}  // namespace marvek::push
