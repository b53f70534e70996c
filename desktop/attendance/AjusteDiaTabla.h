// What the day adjustment reads and writes: the day's schedule rows as the
// window edits them, the day's punches, the checks of an edited day and the
// writes that store it. Every write takes the engine, so that it joins the
// one transaction of the operator's action.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DateTime.h"
#include "THorario.h"

namespace soci {
class session;
}

namespace marvek {

class CalculaAsistencia;

inline constexpr const char* kSalidaDiaSiguiente = "Al Día Siguiente";
inline constexpr const char* kSalidaMismoDia = "El Mismo Día";

// One schedule of the day as the window edits it. The four scheduled times
// of `h` are times of day; its registered times are moments.
struct FilaAjuste {
  int ID = 0;
  std::string SelectHorario = "Ok";
  THorario h;
  std::string SalidaDia;
};

// One stored punch of the listed date.
struct ChecadaAjuste {
  DateTime Fecha;
  int TipoChecada = 0;
  std::string DescripcionTipoChecada;
  int NumChecada = 0;
  int ID = 0;
  std::string Status;  // "Activo" or "Inactivo"
};

inline constexpr const char* kActivo = "Activo";
inline constexpr const char* kInactivo = "Inactivo";

// "Al Día Siguiente" when the entry is at or after the exit.
std::string SalidaDiaDe(const DateTime& entrada, const DateTime& salida);
int TipoDeTexto(const std::string& tipo);

// Reads throw on a database failure.
int LeePlanEmpleado(soci::session& db, int claveEmpleado);
bool ExisteAsistenciaDia(soci::session& db, int claveEmpleado, const DateTime& dia);
bool ExistePlanDia(soci::session& db, int clavePlan, const DateTime& dia);
// The day's schedules through the plan's entries of that date, each with
// the stored day of the same schedule key when there is one; `porFechas`
// asks that the date be in the dates table as well.
std::vector<FilaAjuste> LeeHorariosDia(soci::session& db, int claveEmpleado, int clavePlan, const DateTime& dia,
                                       bool porFechas);
std::vector<ChecadaAjuste> LeeChecadasDia(soci::session& db, int claveEmpleado, const DateTime& dia);
// The plan's first shift of the date, with its type; none without plan or entry.
std::optional<THorario> LeeHorarioNormal(soci::session& db, int clavePlan, const DateTime& dia);

// The first failing check of the "Normal" rows, as the text to show.
std::optional<std::string> ValidaHorarios(const std::vector<FilaAjuste>& filas, const DateTime& dia);

// The writes of an adjustment; they run inside the caller's transaction.
void BorraAsistenciaDia(soci::session& db, int claveEmpleado, const DateTime& dia);
void GuardaHorarios(CalculaAsistencia& engine, const std::vector<FilaAjuste>& filas, int claveEmpleado,
                    int clavePlan, const DateTime& dia);
void GuardaChecadas(soci::session& db, const std::vector<ChecadaAjuste>& checadas);
void GuardaStatusChecada(soci::session& db, int numChecada, int status);
void RecalculaDia(soci::session& db, CalculaAsistencia& engine, int claveEmpleado, const DateTime& dia);
// Releases the punches from the day before to the day after and registers the active ones again.
void RegistraDeNuevo(soci::session& db, CalculaAsistencia& engine, int claveEmpleado, const DateTime& dia);

}  // namespace marvek
