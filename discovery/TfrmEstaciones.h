// TfrmEstaciones, the discovery utility's form for one terminal of the
// registry: look-up by station, new, save, delete (asked first) and the
// reading of model and serial from the terminal.
#pragma once

#include "TerminalRegistry.h"
#include "ui/Ui.h"

namespace soci {
class session;
}

namespace marvek::discovery {

class TfrmEstaciones : public ui::Form {
public:
  explicit TfrmEstaciones(soci::session* db);

  ui::NumberEdit* edEstacion = nullptr;
  ui::Label* lblEstacion = nullptr;
  ui::Edit* edDescripcion = nullptr;
  ui::Edit* edIP = nullptr;
  ui::NumberEdit* edPuerto = nullptr;
  ui::Edit* edModelo = nullptr;
  ui::Edit* edSerial = nullptr;
  ui::Edit* edPassword = nullptr;
  ui::CheckBox* chkMostrar = nullptr;
  ui::Button* btnNuevo = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnSuprimir = nullptr;
  ui::Button* btnLeerDatos = nullptr;
  ui::Label* lblStatus = nullptr;

  void Nuevo();
  void TraeEstacion(int estacion);
  void btnGuardarClick();
  void btnSuprimirClick();
  void btnLeerDatosClick();

private:
  ui::Edit* Field(const char* name, const char* caption);
  int Station() const;
  void Clear();

  soci::session* db_;
};

}  // namespace marvek::discovery
