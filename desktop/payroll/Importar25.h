// TfrmImportar25 ("Importar Datos de Marvek 2.5"): copies departments,
// positions, branches and cost centres from a database of version 2.5 of
// this system, read only, over a connection typed here and not stored.
#pragma once

#include <memory>

#include "CajasConexion.h"
#include "Importa25.h"
#include "QuietClose.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::payroll {

class TfrmImportar25 : public ui::Form {
public:
  explicit TfrmImportar25(MainState& state);
  ~TfrmImportar25() override;

  ui::Label* lblConexion = nullptr;
  ui::PageControl* pcPaginas = nullptr;
  ui::Button* btnDepartamentos = nullptr;
  ui::Button* btnPuestos = nullptr;
  ui::Button* btnSucursales = nullptr;
  ui::Button* btnCentrosDeCosto = nullptr;
  ui::Button* btnHorariosCalendarios = nullptr;
  CajasConexion cajas;
  ui::Button* btnProbarConexion = nullptr;
  ui::Label* lblStatus = nullptr;
  ui::ProgressBar* pbProgreso = nullptr;

  void btnProbarConexionClick();
  bool ConnectDB();
  bool ValidaMarvek25();
  void Copia(Catalogo25 catalogo);
  void btnHorariosCalendariosClick();

private:
  MainState& state_;
  OwnedSession anterior_;
};

}  // namespace marvek::payroll
