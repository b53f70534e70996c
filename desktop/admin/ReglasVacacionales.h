// TfrmReglasVacacionales, the vacation rules: how many days of vacation an
// employee earns in each year of service. The rule's table is edited in
// memory (years 1 to N without gaps, only the days editable) and saved as a
// whole with its master row in one transaction.
#pragma once

#include <optional>
#include <string>

#include "Openers.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::admin {

class TfrmReglasVacacionales : public ui::Form, public employees::TraeReglaOpener {
public:
  explicit TfrmReglasVacacionales(MainState& state);

  ui::Button* btnNuevo = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnSuprimir = nullptr;
  ui::NumberEdit* edClaveRegla = nullptr;
  ui::Button* btnBuscaRegla = nullptr;
  ui::Label* lblClaveRegla = nullptr;
  ui::Edit* edDescripcionRegla = nullptr;
  ui::NumberEdit* edYears = nullptr;
  ui::Button* btnAplicarYears = nullptr;
  ui::NumberEdit* edDias = nullptr;
  ui::Button* btnAplicarDias = nullptr;
  ui::Grid* gcReglas = nullptr;

  bool TraeRegla(int claveRegla) override;
  void AjustaYear(int numYears);
  void CreaColumnas();
  void Nuevo();
  int MaxRegla();
  bool ExisteRegla(int claveRegla);
  bool InsertRegla(int claveRegla);
  bool UpdateRegla(int claveRegla);
  bool DeleteRegla(int claveRegla);

  void FormCreate();
  void btnNuevoClick();
  void btnGuardarClick();
  void btnSuprimirClick();
  void btnBuscaReglaClick();
  void edClaveReglaKeyDown();
  void btnAplicarYearsClick();
  void btnAplicarDiasClick();

  // The last text written into the main window's status bar.
  const std::string& StatusText() const { return status_; }

private:
  int FormKey() const;
  // Master row (inserted or updated) and the whole table, in one transaction.
  bool SaveRule(int claveRegla, bool update);
  void SetStatus(const std::string& text);
  MainState& state_;
  std::string status_;
};

}  // namespace marvek::admin
