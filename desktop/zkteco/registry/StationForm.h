// What the two station windows (the quick registration of a terminal and
// the canteen terminals) share: their base with its labelled rows, the
// checks before a save, the asked delete, and the model and serial read
// from the device.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "SeleccionarEstaciones.h"
#include "StationTable.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

ui::Panel* StationRow(ui::Control& parent, const char* name, const char* caption);

// The base of both station windows: the labelled rows from the station's
// number down to its key, then (added by the window after its own rows) the
// buttons and the status line.
class StationWindow : public ui::Form, public EstacionOpener {
public:
  ui::NumberEdit* edEstacion = nullptr;
  ui::Label* lblEstacion = nullptr;  // the loaded station; empty while a new one is entered
  ui::Button* btnSeleccionaEstaciones = nullptr;
  ui::Edit* edDescripcion = nullptr;
  ui::Edit* edIP = nullptr;
  ui::NumberEdit* edPort = nullptr;
  ui::Edit* edModelo = nullptr;
  ui::Edit* edSerial = nullptr;
  ui::Edit* edPassword = nullptr;
  ui::CheckBox* cbMostrarPassword = nullptr;
  ui::Label* pnlStatus = nullptr;
  ui::Button* btnNuevo = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnSuprimir = nullptr;
  ui::Button* btnLeerDatosTerminal = nullptr;

protected:
  StationWindow(const char* name, ZkHost host);
  void AddButtonsAndStatus();
  // Asks for a station when none is given; shows the station's shared columns read from table, the key
  // deciphered, or empties the edits and says it is not registered. A failed read throws.
  bool LoadStation(const StationTable& table, int estacion);
  // Empties all but the number; the port goes back to the default.
  void ClearStation();
  // The loaded station, or the typed number while none is loaded.
  int ChosenEstacion() const;
  // What the edits hold, the key as typed (each window enciphers it its own way).
  StationValues Values() const;

  ZkHost host_;
};

// The checks before a save, in their order; the first that fails shows its box and gives false.
bool StationSaveChecks(int estacion, const std::string& descripcion, const std::string& ip, const std::string& serial);
// Checks, asks and deletes through del; true when the row was deleted (the status line says so).
bool DeleteStation(int estacion, bool exists, const std::function<bool()>& del, ui::Label& status);
// Connects with the key, then puts the serial and the model into their edits
// (each when its read succeeds); the status line tells what happened.
void ReadModelAndSerial(const ZkHost& host, const std::string& ip, int port, int key, ui::Edit& serial,
                        ui::Edit& modelo, ui::Label& status);

}  // namespace marvek::zkteco
