/*
 * Turns rows of HVTerminales into what a helper job and the terminal grids need. GetDevice reads
 * one station through LeeTerminal, which deciphers the password, reshapes it with DeviceOf and
 * hands the line to the caller's HVJob. GetAllDevices repeats that for the ticked rows of a grid
 * filled by CargaTerminales with its tick column. Database reads go through Lectura with the
 * caller's module name, and the grids never receive the password.
 */
#include "HVEstaciones.h"

#include "Bitacora.h"
#include "HVJob.h"
#include "Installation.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "SqlCommand.h"
#include "Text.h"
#include "TextCipher.h"

namespace marvek::hikvision {
namespace {

using employees::DbRow;
using employees::SqlCommand;

std::string TextOf(const ui::Value& v) { return ui::ValueText(v); }
int IntOf(const ui::Value& v) { return static_cast<int>(ui::ValueToInt(v)); }

}  // namespace

std::string CifraPassword(const std::string& plain) {
  if (plain.empty()) return {};
  return CifraTexto(plain, CurrentInstallation().passwordPassphrase);
}

// A blank stored text means no password and is not an error. A text that cannot be deciphered is
// logged and also becomes empty, so one bad row does not stop the reading of its terminal.
std::string DescifraPassword(const std::string& stored) {
  if (Trim(stored).empty()) return {};
  try {
    return DescifraTexto(stored, CurrentInstallation().passwordPassphrase);
  } catch (const std::exception& e) {
    RegistraError("HIKVISION", "Error al descifrar el password de la terminal", e.what());
    return {};
  }
}

// The result is filled inside the callback, so an unknown station and a failed read both leave it
// empty. The row is read by position: the indexes 0 to 10 follow the column order of the Select
// and must change with it.
std::optional<TerminalHV> LeeTerminal(MainState& state, int estacion, const char* module) {
  std::optional<TerminalHV> found;
  Lectura(state, module, "Error al leer la tabla de Terminales Hikvision", [&] {
    SqlCommand query(
        "Select Estacion, Descripcion, Serial, Modelo, IP, Port, UserName, Password, Rostro, Huella, Card "
        "From HVTerminales Where Estacion = :Estacion");
    query.Bind("Estacion", estacion);
    const std::vector<DbRow> rows = query.Rows(state.Session());
    if (rows.empty()) return;
    const DbRow& r = rows.front();
    TerminalHV t;
    t.estacion = IntOf(r[0]);
    t.descripcion = TextOf(r[1]);
    t.serial = TextOf(r[2]);
    t.modelo = TextOf(r[3]);
    t.ip = TextOf(r[4]);
    t.port = IntOf(r[5]);
    t.userName = TextOf(r[6]);
    t.password = DescifraPassword(TextOf(r[7]));
    t.rostro = IntOf(r[8]) != 0;
    t.huella = IntOf(r[9]) != 0;
    t.card = IntOf(r[10]) != 0;
    found = t;
  });
  return found;
}

// Positional initialisation: the order must match the members of DeviceLine, where the three
// capabilities come after the port.
DeviceLine DeviceOf(const TerminalHV& t) {
  return {t.ip, t.userName, t.password, t.port, YesNot(t.rostro), YesNot(t.huella), YesNot(t.card)};
}

bool GetDevice(MainState& state, HVJob& job, int estacion) {
  if (estacion == 0) {
    EscribeBitacora(BitacoraStamp() + "|Propagar HIKVISION|La Estación 0 no ha sido registrada");
    return false;
  }
  const auto t = LeeTerminal(state, estacion, "Propagar HIKVISION");
  // The line is added only if the terminal was read; otherwise the job's folder is left untouched.
  return t && job.AddDevice(DeviceOf(*t));
}

// Counts ticks, not lines written: with three rows ticked and one of them no longer registered, it
// gives 3 while two devices reach the job.
int GetAllDevices(MainState& state, HVJob& job, const ui::Grid& grid) {
  int selected = 0;
  for (int row = 0; row < grid.RowCount(); ++row) {
    const ui::Value& tick = grid.Cell(row, kSel);
    // The type is tested before the value because a cell can hold other kinds of value, and
    // std::get would throw on them.
    if (!std::holds_alternative<bool>(tick) || !std::get<bool>(tick)) continue;
    ++selected;
    GetDevice(state, job, EstacionDeFila(grid, row));
  }
  return selected;
}

int EstacionDeFila(const ui::Grid& grid, int row) {
  return IntOf(grid.Cell(row, grid.ColumnIndex("Estacion")));
}

bool CargaTerminales(MainState& state, ui::Grid& grid, bool withTick, const char* module) {
  grid.Clear();
  // The tick column must be added first, since kSel is the fixed index 0.
  if (withTick) grid.AddColumn({.name = "Sel", .caption = "Sel", .width = 40, .kind = ui::ColumnKind::Tick});
  static const char* kNames[] = {"Estacion", "Descripcion", "Modelo", "Serial", "IP",
                                 "Port",     "UserName",    "Rostro", "Huella"};
  static const char* kCaptions[] = {"Estación", "Descripción",   "Modelo ", "Serial ", "IP ",
                                    "Puerto",   "Administrador", "Rostro ", "Huella "};
  for (int i = 0; i < 9; ++i) grid.AddColumn({.name = kNames[i], .caption = kCaptions[i]});
  return Lectura(state, module, "Error al leer la tabla de Terminales Hikvision", [&] {
    const std::vector<DbRow> rows =
        SqlCommand("Select Estacion, Descripcion, Modelo, Serial, IP, Port, UserName, Rostro, Huella "
                   "From HVTerminales Order By Estacion")
            .Rows(state.Session());
    for (const DbRow& r : rows) {
      DbRow row;
      // Puts the unticked cell ahead of the database values, so that they line up with the columns
      // added above.
      if (withTick) row.push_back(false);
      row.insert(row.end(), r.begin(), r.end());
      grid.AddRow(std::move(row));
    }
    grid.FitColumns();
    if (grid.RowCount() > 0) grid.SetFocusedRow(0);
  });
}

void MarcaTodas(ui::Grid& grid, bool checked) {
  for (int row = 0; row < grid.RowCount(); ++row) grid.SetCell(row, kSel, checked);
}

void ConTickAlternable(ui::Grid& grid) {
  grid.OnCellClick = [&grid](int row, int column) {
    if (column != kSel || row < 0) return;
    const ui::Value& v = grid.Cell(row, kSel);
    // A cell that holds no bool counts as unticked, so the first click ticks it.
    grid.SetCell(row, kSel, !(std::holds_alternative<bool>(v) && std::get<bool>(v)));
  };
}

}  // namespace marvek::hikvision
