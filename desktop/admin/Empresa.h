// TfrmEmpresa, the company data: the one Empresa row (ID 1) that reports
// print in their headers, with the audit switch of the audit trail, the
// company's state and the dialog of the terminal brands in use.
#pragma once

#include <string>

#include "ConfirmedKey.h"
#include "Openers.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::admin {

class TfrmEmpresa : public ui::Form, public employees::TraeEstadoOpener {
public:
  explicit TfrmEmpresa(MainState& state);

  ui::Edit* edEmpresa = nullptr;
  ui::Edit* edRFC = nullptr;
  ui::Edit* edSolicitante = nullptr;
  ui::Edit* edTelefono = nullptr;
  ui::Edit* edEMail = nullptr;
  ui::CheckBox* cbBitacora = nullptr;
  ui::Edit* edCalle = nullptr;
  ui::Edit* edNumeroExterior = nullptr;
  ui::Edit* edNumeroInterior = nullptr;
  ui::Edit* edColonia = nullptr;
  ui::Edit* edCP = nullptr;
  ui::Edit* edLocalidad = nullptr;
  ui::Edit* edMunicipio = nullptr;
  ui::Edit* edEntidad = nullptr;
  ui::Edit* edCiudad = nullptr;
  ui::NumberEdit* edClaveEstado = nullptr;
  ui::Label* lblClaveEstado = nullptr;
  ui::Label* lblEstado = nullptr;
  ui::Button* btnSeleccionarEstado = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnMarcas = nullptr;
  ui::Label* pnlMensaje = nullptr;

  void FormCreate();
  void TraeEmpresa();
  bool UpdateEmpresa();
  bool TraeEstado(int key) override;
  void btnGuardarClick();
  void btnSeleccionarEstadoClick();
  void btnMarcasClick();

private:
  ui::Edit* AddEdit(ui::Control& parent, const char* name, const char* caption);
  MainState& state_;
};

}  // namespace marvek::admin
