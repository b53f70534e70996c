// TfrmEscolaridad ("Escolaridad"): four numbered lists of one employee:
// schooling, self-taught skills, languages (chosen through the languages
// picker) and software knowledge.
#pragma once

#include <memory>

#include "NumberedList.h"
#include "PersonnelPage.h"

namespace marvek::employees {

class TfrmEscolaridad : public PersonnelPage, public CatalogueRowOpener {
public:
  explicit TfrmEscolaridad(MainState& state);

  std::unique_ptr<NumberedList> escolaridad, habilidades, idiomas, software;
  ui::Grid *gcEscolaridad = nullptr, *gcHabilidades = nullptr, *gcIdiomas = nullptr, *gcSoftware = nullptr;

  // The "Sel." cell of a languages row: the languages picker writes that row.
  void SeleccionaIdioma(int row);
  void WriteCurrentRow(int clave, const std::string& descripcion) override;

protected:
  void Nuevo() override;
  void CargaPagina(soci::session& db, int clave) override;
  void GuardaPagina(soci::session& db, int clave) override;
  const char* DisenoOriginal() const override;
  void DatosReporte(int clave, report::ReportData& data) override;
};

extern const PersonnelPageInfo kEscolaridadInfo;

}  // namespace marvek::employees
