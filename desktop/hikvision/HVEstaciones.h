// The HIKVISION terminals as the job windows read them: one row of
// HVTerminales with its administrator password deciphered, its devices.dat
// line, the terminal grids with their "Sel" tick column (no password column:
// no grid or export shows one), and the devices of the ticked rows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "HVFiles.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::hikvision {

class HVJob;

struct TerminalHV {
  int estacion = 0;
  std::string descripcion, serial, modelo, ip;
  int port = 0;
  std::string userName;
  std::string password;  // deciphered
  bool rostro = false, huella = false, card = false;
};

std::string CifraPassword(const std::string& plain);
// Empty when the stored text cannot be deciphered (logged).
std::string DescifraPassword(const std::string& stored);

// Nothing when the station is not registered or the read failed (logged under the module).
std::optional<TerminalHV> LeeTerminal(MainState& state, int estacion, const char* module);
DeviceLine DeviceOf(const TerminalHV& t);

// The terminal's devices.dat line; station 0 is logged as not registered,
// an unknown station writes nothing. True when a line was written.
bool GetDevice(MainState& state, HVJob& job, int estacion);
// GetDevice for every ticked row; gives the number of ticked rows.
int GetAllDevices(MainState& state, HVJob& job, const ui::Grid& grid);

// The terminal columns of the job windows after the "Sel" tick: "Estación",
// "Descripción", "Modelo ", "Serial ", "IP ", "Puerto", "Administrador",
// "Rostro ", "Huella ". Every row unticked.
bool CargaTerminales(MainState& state, ui::Grid& grid, bool withTick, const char* module);
inline constexpr int kSel = 0;
// Ticks every row, or none.
void MarcaTodas(ui::Grid& grid, bool checked);
// A click on a "Sel" cell flips it.
void ConTickAlternable(ui::Grid& grid);
int EstacionDeFila(const ui::Grid& grid, int row);

}  // namespace marvek::hikvision
