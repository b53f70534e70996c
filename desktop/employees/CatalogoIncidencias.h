// TfraCatalogoIncidencias, the incidence catalogue: each code's names, type,
// paid flag, limits per year, month, fortnight, week and consecutive days,
// the weekdays it may be applied on and its colours, on the
// catalogue-window pattern. The two reserved codes are neither saved nor
// deleted here; their colours may change.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "CatalogueWindow.h"

namespace marvek::employees {

const CatalogueDefinition& CatalogoIncidenciasDefinition();

class TfraCatalogoIncidencias : public CatalogueWindow {
public:
  explicit TfraCatalogoIncidencias(MainState& state);

  ui::Edit* edDescripcionIncidencia = nullptr;
  ui::Edit* edDescripcionIncidenciaCorta = nullptr;
  ui::ComboBox* cbTipo = nullptr;
  ui::CheckBox* cbConGoceDeSueldo = nullptr;
  ui::Panel* pnlColor = nullptr;
  ui::NumberEdit* seMaxAnual = nullptr;
  ui::NumberEdit* seMaxMensual = nullptr;
  ui::NumberEdit* seMaxQuincenal = nullptr;
  ui::NumberEdit* seMaxSemanal = nullptr;
  ui::NumberEdit* seMaxConsecutivos = nullptr;
  ui::GroupBox* cbDiasPermitidos = nullptr;
  std::array<ui::CheckBox*, 7> dias{};  // Lunes to Domingo

  // Loads the code's whole row into the form; false when missing or unreadable.
  bool TraeIncidencia(int key);
  void pnlColorClick();

protected:
  void ClearOnOpen() override;
  void ShowRecord(int row) override;
  void ClearForNew() override;
  std::string DescriptionText() const override { return edDescripcionIncidencia->Text(); }
  ColumnValues FormValues(bool forUpdate) const override;
  std::optional<std::string> SaveRefusal(int key) override;
  std::optional<std::string> DeleteRefusal(int key) override;

private:
  std::array<ui::NumberEdit*, 5> Limits() const;
};

}  // namespace marvek::employees
