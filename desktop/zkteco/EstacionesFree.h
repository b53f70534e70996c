// TfrmEstacionesFree, the quick registration of a terminal: a station typed
// or picked, its description, address, port and key, model and serial read
// from the terminal itself, the push flag and stamps, saved as an insert or
// an update of its Terminales row, or deleted.
#pragma once

#include <string>

#include "SeleccionarEstaciones.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

class TfrmEstacionesFree : public ui::Form, public EstacionOpener {
public:
  explicit TfrmEstacionesFree(ZkHost host);

  ui::NumberEdit* edEstacion = nullptr;
  ui::Label* lblEstacion = nullptr;
  ui::Button* btnSeleccionaEstaciones = nullptr;
  ui::Edit* edDescripcion = nullptr;
  ui::Edit* edIP = nullptr;
  ui::NumberEdit* edPort = nullptr;
  ui::Edit* edModelo = nullptr;
  ui::Edit* edSerial = nullptr;
  ui::Edit* edPassword = nullptr;
  ui::CheckBox* cbMostrarPassword = nullptr;
  ui::CheckBox* cbADMS = nullptr;
  ui::DateEdit* dtStamp = nullptr;
  ui::Label* pnlStatus = nullptr;
  ui::Button* btnNuevo = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnSuprimir = nullptr;
  ui::Button* btnLeerDatosTerminal = nullptr;

  void Nuevo();
  int MaxEstacion();
  bool ExisteEstacion(int estacion);
  bool InsertEstacion(int estacion);
  bool UpdateEstacion(int estacion);
  bool DeleteEstacion(int estacion);
  bool TraeEstacion(int estacion) override;

  void btnNuevoClick();
  void btnGuardarClick();
  void btnSuprimirClick();
  void btnLeerDatosTerminalClick();
  void btnSeleccionaEstacionesClick();

private:
  int ChosenEstacion() const;
  // Runs an insert or update with the window's values bound.
  void WriteRow(const std::string& sql, int estacion);

  ZkHost host_;
  ui::Time stampTime_{12, 0, 0};  // the date field shows the date only; Nuevo sets 12:00
};

}  // namespace marvek::zkteco
