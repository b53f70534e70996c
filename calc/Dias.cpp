// Creating attendance days and looking them up.
#include <soci/soci.h>

#include <algorithm>

#include "CalculaAsistencia.h"
#include "Clock.h"
#include "Fallos.h"
#include "MinutosDia.h"

namespace marvek {

namespace {

const char* const kColumnasDia =
    "NumAsistencia, ClaveEmpleado, Fecha, Tipo, ClavePlan, ClaveCalendario, ClaveHorario, Entrada, Salida, "
    "Tolerancia, MinutosPorTrabajar, MinutosParaComida, EntradaComida, SalidaComida, EntradaAntes, "
    "EntradaDespues, SalidaAntes, SalidaDespues, EntradaComidaAntes, EntradaComidaDespues, SalidaComidaAntes, "
    "SalidaComidaDespues";
const char* const kValoresDia =
    "gen_id(NumAsistencia, 1), :ClaveEmpleado, :Fecha, :Tipo, :ClavePlan, :ClaveCalendario, :ClaveHorario, "
    ":Entrada, :Salida, :Tolerancia, :MinutosPorTrabajar, :MinutosParaComida, :EntradaComida, :SalidaComida, "
    ":EntradaAntes, :EntradaDespues, :SalidaAntes, :SalidaDespues, :EntradaComidaAntes, :EntradaComidaDespues, "
    ":SalidaComidaAntes, :SalidaComidaDespues";

std::vector<Dato> ParametrosDia() {
  return {Dato::Int, Dato::Fecha, Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Fecha, Dato::Fecha,
          Dato::Int, Dato::Int, Dato::Int, Dato::Fecha, Dato::Fecha, Dato::Int, Dato::Int, Dato::Int,
          Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Int};
}

void AsignaDia(Sentencia& s, int claveEmpleado, const DateTime& fecha, const THorario& h) {
  s.Int(0, claveEmpleado)
      .Fecha(1, fecha.DatePart())
      .Int(2, h.TipoInt)
      .Int(3, h.ClavePlan)
      .Int(4, h.ClaveCalendario)
      .Int(5, h.ClaveHorario)
      .Fecha(6, h.Entrada)
      .Fecha(7, h.Salida)
      .Int(8, h.Tolerancia)
      .Int(9, h.MinutosPorTrabajar)
      .Int(10, h.MinutosParaComida)
      .Fecha(11, h.EntradaComida)
      .Fecha(12, h.SalidaComida)
      .Int(13, h.EntradaAntes)
      .Int(14, h.EntradaDespues)
      .Int(15, h.SalidaAntes)
      .Int(16, h.SalidaDespues)
      .Int(17, h.EntradaComidaAntes)
      .Int(18, h.EntradaComidaDespues)
      .Int(19, h.SalidaComidaAntes)
      .Int(20, h.SalidaComidaDespues);
}

std::string InsertDia(const std::string& extraColumnas, const std::string& extraValores) {
  return std::string("Insert Into Asistencia (") + kColumnasDia + extraColumnas + ") Values (" + kValoresDia +
         extraValores + ")";
}

// The columns a punch fills when it creates its day, by slot.
const std::string kInsertPorSlot[] = {
    {},
    InsertDia(", RegistroEntrada, StatusEntrada, Retardo", ", :RegistroEntrada, 'S', :Retardo"),
    InsertDia(", RegistroEntradaComida, StatusEntradaComida", ", :RegistroEntradaComida, 'S'"),
    InsertDia(", RegistroSalida, StatusSalida", ", :RegistroSalida, 'S'"),
    InsertDia(", RegistroSalidaComida, StatusSalidaComida", ", :RegistroSalidaComida, 'S'"),
};
const std::string kInsertInicial = InsertDia("", "");
const std::string kInsertModificado = InsertDia(
    ", RegistroEntrada, RegistroSalida, RegistroEntradaComida, RegistroSalidaComida, StatusEntrada, "
    "StatusSalida, StatusEntradaComida, StatusSalidaComida, Modificado, Retardo",
    ", :RegistroEntrada, :RegistroSalida, :RegistroEntradaComida, :RegistroSalidaComida, :StatusEntrada, "
    ":StatusSalida, :StatusEntradaComida, :StatusSalidaComida, 1, :Retardo");

const char* const kExisteDia[] = {
    "Select NumAsistencia From Asistencia Where ClaveEmpleado = :ClaveEmpleado and Fecha = :Fecha",
    "Select NumAsistencia From Asistencia Where ClaveEmpleado = :ClaveEmpleado and Entrada = :Fecha",
    "Select NumAsistencia From Asistencia Where ClaveEmpleado = :ClaveEmpleado and EntradaComida = :Fecha",
    "Select NumAsistencia From Asistencia Where ClaveEmpleado = :ClaveEmpleado and Salida = :Fecha",
    "Select NumAsistencia From Asistencia Where ClaveEmpleado = :ClaveEmpleado and SalidaComida = :Fecha",
};
const char* const kExisteDiaAsistencia =
    "Select cast(Count(*) as integer) From Asistencia Where ClaveEmpleado = :ClaveEmpleado "
    "and ClaveHorario = :ClaveHorario and Fecha = :Fecha";
const char* const kDiaSiguiente =
    "Select A.NumAsistencia, A.Entrada, cast(datediff(millisecond from time '00:00:00' to H.Entrada) as bigint), "
    "coalesce(A.EntradaAntes, H.EntradaAntes, 0), coalesce(A.EntradaDespues, H.EntradaDespues, 0), "
    "coalesce(A.Tipo, HD.Tipo, H.Tipo, -1) From Empleados E "
    "Join PlanAsistenciaDetalle PAD on PAD.ClavePlan = E.ClavePlan and PAD.Fecha = :Fecha "
    "Left Join Horarios H on H.ClaveHorario = PAD.ClaveHorario "
    "Left Join Asistencia A on A.ClaveEmpleado = E.ClaveEmpleado and A.Fecha = PAD.Fecha "
    "Left Join Horarios HD on HD.ClaveHorario = A.ClaveHorario "
    "Left Join Festivos F on F.Fecha = PAD.Fecha "
    "Where E.ClaveEmpleado = :ClaveEmpleado Order By PAD.Fecha";

}  // namespace

void CalculaAsistencia::InitAsistencia(int claveEmpleado, const THorario& h, const DateTime& fecha) {
  Escribe("|Registro Asistencia (Init Asistencia)|Error actualizar la asistencia|Error: |",
          "|Registro Asistencia (Init Asistencia)|Error actualizar la asistencia|Error: |", [&] {
            auto& s = Prepara(kInsertInicial, ParametrosDia());
            AsignaDia(s, claveEmpleado, fecha, h);
            s.Ejecuta();
          });
}

void CalculaAsistencia::InsertAsistencia(int claveEmpleado, const THorario& h, int slot, const DateTime& checada) {
  Escribe("|Insert Asistencia|Error: ", "|Insert Asistencia|Error: ", [&] {
    auto parametros = ParametrosDia();
    parametros.push_back(Dato::Fecha);
    if (slot == tipo_checada::kEntrada) parametros.push_back(Dato::Int);
    auto& s = Prepara(kInsertPorSlot[slot], parametros);
    AsignaDia(s, claveEmpleado, h.Entrada, h);
    s.Fecha(21, checada);
    if (slot == tipo_checada::kEntrada) s.Int(22, MinutosDeRetardo(h.Entrada, checada));
    s.Ejecuta();
  });
}

void CalculaAsistencia::InsertAsistenciaModificado(int claveEmpleado, const THorario& h, const DateTime& fecha) {
  Escribe("|Insert Asistencia Modificado|Error: ", "|Insert Asistencia Modificado|Error: ", [&] {
    auto parametros = ParametrosDia();
    for (int i = 0; i < 4; ++i) parametros.push_back(Dato::Fecha);
    for (int i = 0; i < 4; ++i) parametros.push_back(Dato::Texto);
    parametros.push_back(Dato::Int);
    auto& s = Prepara(kInsertModificado, parametros);
    AsignaDia(s, claveEmpleado, fecha, h);
    s.Fecha(21, h.RegistroEntrada)
        .Fecha(22, h.RegistroSalida)
        .Fecha(23, h.RegistroEntradaComida)
        .Fecha(24, h.RegistroSalidaComida)
        .Cadena(25, std::string(1, h.StatusEntrada))
        .Cadena(26, std::string(1, h.StatusSalida))
        .Cadena(27, std::string(1, h.StatusEntradaComida))
        .Cadena(28, std::string(1, h.StatusSalidaComida))
        .Int(29, h.StatusEntrada == kStatusRegistrado ? MinutosEnteros(fecha, h.Entrada) : 0)
        .Ejecuta();
  });
}

bool CalculaAsistencia::InsertHorario(int claveEmpleado, int clavePlan, const DateTime& fecha) {
  return InsertHorario(claveEmpleado, clavePlan, fecha, {});
}

bool CalculaAsistencia::InsertHorario(int claveEmpleado, int clavePlan, const DateTime& fecha,
                                      const std::vector<int>& horariosConDia) {
  bool hay = false;
  const auto inserta = [&] {
    hay = Lee("|Insert Horario| Error: ", "|Insert Horario| Error: ", false, [&] {
      std::vector<THorario> turnos = planes_.TurnosDelPlan(clavePlan, fecha);
      for (THorario& h : turnos) {
        h.ID = claveEmpleado;
        h.RegistroEntrada = h.RegistroSalida = h.RegistroEntradaComida = h.RegistroSalidaComida = Now();
      }
      for (const THorario& h : turnos)
        if (std::find(horariosConDia.begin(), horariosConDia.end(), h.ClaveHorario) == horariosConDia.end() &&
            !ExisteDiaAsistencia(claveEmpleado, h.ClaveHorario, fecha))
          InsertAsistenciaModificado(claveEmpleado, h, fecha);
      return !turnos.empty();
    });
  };
  try {
    EnTransaccion(inserta);
  } catch (const FalloRegistrado&) {
    if (enTransaccion_) throw;
    return false;
  }
  return hay;
}

bool CalculaAsistencia::ExisteDiaAsistencia(int claveEmpleado, int claveHorario, const DateTime& fecha) {
  return Lee("|Existe día de Asistencia|Error: ", "|Existe día de Asistencia|Error: ", false, [&] {
    auto& s = Prepara(kExisteDiaAsistencia, {Dato::Int, Dato::Int, Dato::Fecha}, {Dato::Int});
    s.Int(0, claveEmpleado).Int(1, claveHorario).Fecha(2, fecha.DatePart());
    return s.Abre() && s.ColInt(0) > 0;
  });
}

int CalculaAsistencia::ExisteDia(int claveEmpleado, int tipo, const DateTime& fecha) {
  return Lee("|Existe Día|Error: ", "|Existe Día|Error: ", 0, [&] {
    const int columna = tipo >= tipo_checada::kEntrada && tipo <= tipo_checada::kSalidaComida ? tipo : 0;
    auto& s = Prepara(kExisteDia[columna], {Dato::Int, Dato::Fecha}, {Dato::Int});
    s.Int(0, claveEmpleado).Fecha(1, columna == 0 ? fecha.DatePart() : fecha);
    int num = 0;
    for (bool fila = s.Abre(); fila; fila = s.Siguiente())
      if (num == 0) num = static_cast<int>(s.ColInt(0));
    return num < 1 ? 0 : num;
  });
}

bool CalculaAsistencia::ValidaDiaSiguiente(int claveEmpleado, const DateTime& checada) {
  return Lee("|Valida Dia Siguiente|Error: |", "|Valida Dia Siguiente|Error actualizar la asistencia|Error: |", false,
             [&] {
               const DateTime siguiente = checada.DatePart().AddDays(1);
               auto& s = Prepara(kDiaSiguiente, {Dato::Fecha, Dato::Int},
                                 {Dato::Int, Dato::Fecha, Dato::Long, Dato::Int, Dato::Int, Dato::Int});
               s.Fecha(0, siguiente).Int(1, claveEmpleado);
               bool primera = true, valida = false;
               for (bool fila = s.Abre(); fila; fila = s.Siguiente()) {
                 if (!primera) continue;
                 primera = false;
                 const DateTime entrada =
                     s.ColInt(0) > 0 ? s.ColFecha(1) : siguiente.AddMs(s.ColInt(2));
                 valida = s.ColInt(5) == tipo_horario::kNormal &&
                          ValidaChecada(static_cast<int>(s.ColInt(3)), static_cast<int>(s.ColInt(4)), checada,
                                        entrada);
               }
               return valida;
             });
}

}  // namespace marvek
