// TfrmEstacionesComedor, "Estaciones en el Comedor": registers, edits and
// removes one canteen terminal at a time in TerminalesComedor, with its
// model and serial read from the device, and its picker of canteen terminals.
#pragma once

#include <string>

#include "SeleccionarEstaciones.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

class TfrmEstacionesComedor : public ui::Form, public EstacionOpener {
public:
  explicit TfrmEstacionesComedor(ZkHost host);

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

  void Nuevo();
  int MaxEstacion();
  bool ExisteEstacion(int estacion);
  bool InsertEstacion(int estacion);
  bool UpdateEstacion(int estacion);
  bool DeleteEstacion(int estacion);
  bool TraeEstacion(int estacion) override;

  void btnGuardarClick();
  void btnSuprimirClick();
  void btnLeerDatosTerminalClick();

private:
  int ChosenEstacion() const;
  bool WriteRow(const std::string& sql, int estacion, const char* module, const char* message);
  void ClearRow();

  ZkHost host_;
};

}  // namespace marvek::zkteco
