// TfrmFichaMedica ("Ficha Medica"): one FichaMedica row per employee (blood
// group, height, weight, eye and hair colour, glasses, disability,
// allergies, emergency telephone, chronic diseases and four questions, each
// flag with its remark) and the body-mass index computed on demand.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "ColumnControls.h"
#include "PersonnelPage.h"

namespace marvek::employees {

// " (24.22) Peso Normal" for 70 kg and 1.70 m; none when weight or height is 0.
std::optional<std::string> TextoIMC(double peso, double estatura);
// The band's text of an index.
std::string ClasificacionIMC(double imc);

class TfrmFichaMedica : public PersonnelPage {
public:
  explicit TfrmFichaMedica(MainState& state);

  ui::NumberEdit *edEstatura = nullptr, *edPeso = nullptr;
  ui::Button* btnCalcularIMC = nullptr;
  ui::Label* lblClasificacionIMC = nullptr;

  // The controls of the columns, by column name (cbGrupoSanguineo, cbDiabetes, edDiabetesObserva...).
  ui::ComboBox* Combo(const std::string& column) const;
  ui::CheckBox* Flag(const std::string& column) const;
  ui::Edit* Text(const std::string& column) const;

  void btnCalcularIMCClick();
  bool EsNuevo(soci::session& db, int clave);

protected:
  void Nuevo() override;
  void CargaPagina(soci::session& db, int clave) override;
  void GuardaPagina(soci::session& db, int clave) override;
  void DespuesDeGuardar() override;
  const char* DisenoOriginal() const override;
  std::vector<ReportColumn> ColumnasReporte() const override;
  std::string UnionesReporte() const override;

private:
  ColumnControls controls_;
};

extern const PersonnelPageInfo kFichaMedicaInfo;

}  // namespace marvek::employees
