// The day rows of the attendance card: for one employee and one date, each
// planned shift of the employee's plan paired with every attendance day
// stored for the date, with the employee's data and active photo; the
// same rows fill the printed card.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DataSet.h"
#include "DateTime.h"

namespace soci {
class session;
}

namespace marvek {

struct EmpleadoTarjeta {
  int ClaveEmpleado = 0;
  std::string Nombre, Referencia, RFC, CURP, DescripcionDepartamento, DescripcionPuesto, DescripcionPlan;
  int ClaveDepartamento = 0, ClavePuesto = 0, ClaveSucursal = 0, ClaveCentroDeCosto = 0, ClavePlan = 0;
  int TiempoExtraAntes = 0, TiempoExtraDespues = 0;
};

struct DiaTarjeta {
  int Tipo = -1, PlanClaveHorario = -1, AsistenciaClaveHorario = -1, NumAsistencia = 0, Modificado = 0;
  int Tolerancia = 0, MinutosParaComida = 0, MinutosTrabajados = 0, TiempoExtra = 0, TiempoExtraAutorizado = 0;
  int ClaveIncidencia = 0;
  std::string DescripcionHorario;
  DateTime Fecha;
  std::optional<DateTime> PlanEntrada, PlanSalida, PlanEntradaComida, PlanSalidaComida;
  std::optional<DateTime> Entrada, Salida, EntradaComida, SalidaComida;
  std::optional<DateTime> RegistroEntrada, RegistroSalida, RegistroEntradaComida, RegistroSalidaComida;
  std::string StatusEntrada = "N", StatusSalida = "N", StatusEntradaComida = "N", StatusSalidaComida = "N";
};

std::optional<EmpleadoTarjeta> LeeEmpleadoTarjeta(soci::session& db, int ClaveEmpleado);
std::vector<DiaTarjeta> LeeDiasTarjeta(soci::session& db, const EmpleadoTarjeta& empleado, const DateTime& fecha);

// The printed card's data: the data set "Tarjeta" (one row per day row) and the data set "Empresa".
report::ReportData DatosTarjeta(const EmpleadoTarjeta& empleado, const std::vector<DiaTarjeta>& dias,
                                const std::vector<std::uint8_t>& foto, const std::string& empresa);
// The built-in designs, with and without the photo.
const std::string& DisenoTarjeta(bool conFoto);

}  // namespace marvek
