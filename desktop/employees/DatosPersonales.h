// TfrmDatosPersonales ("Datos Personales"): one DatosPersonales row per
// employee (place of birth, nationalities, languages, availability, family,
// religion, transport, housing, car, sizes, two grades and 24 personality
// traits with the four-factor profile they add up to), and the numbered
// lists of sports and hobbies.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "ColumnControls.h"
#include "ConfirmedKey.h"
#include "NumberedList.h"
#include "PersonnelPage.h"

namespace marvek::employees {

// The four profile sums (Dominancia, Influencia, Cumplimiento, Estabilidad) of the 24 trait codes by column name.
std::array<int, 4> PerfilDISC(const std::map<std::string, int>& traits);

class TfrmDatosPersonales : public PersonnelPage,
                            public TraePaisOpener,
                            public TraeEstadoOpener,
                            public TraeNacionalidadesOpener,
                            public TraeIdiomasOpener,
                            public TraeReligionOpener,
                            public CatalogueRowOpener {
public:
  explicit TfrmDatosPersonales(MainState& state);
  struct Reference;

  ConfirmedKeyGroup pais, estado, nacionalidad1, nacionalidad2, idioma, lenguaMaterna, religion;
  ui::Edit* edEstado = nullptr;
  std::unique_ptr<NumberedList> deportes, pasatiempos;
  ui::Label *lblDominancia = nullptr, *lblInfluencia = nullptr, *lblCumplimiento = nullptr, *lblEstabilidad = nullptr;
  int xDominancia = 0, xInfluencia = 0, xCumplimiento = 0, xEstabilidad = 0;

  // The controls of the plain columns, by column name.
  ui::Edit* Text(const std::string& column) const;
  ui::CheckBox* Flag(const std::string& column) const;
  ui::ComboBox* Combo(const std::string& column) const;
  ui::NumberEdit* Number(const std::string& column) const;
  ui::TimeEdit* Time(const std::string& column) const;

  bool TraePais(int aClavePais) override;
  bool TraeEstado(int aClaveEstado) override;
  bool TraeNacionalidad1(int aClaveNacionalidad) override;
  bool TraeNacionalidad2(int aClaveNacionalidad) override;
  bool TraeIdioma(int aClaveIdioma) override;
  bool TraeIdiomaLenguaMaterna(int aClaveIdioma) override;
  bool TraeReligion(int aClaveReligion) override;
  // The sports and hobbies pickers: the list whose button cell was pressed.
  bool SeRepite(int clave) override;
  void WriteCurrentRow(int clave, const std::string& descripcion) override;
  bool SeRepiteDeporte(int aClaveDeporte) const;
  bool SeRepitePasatiempo(int aClavePasatiempo) const;
  void SeleccionaDeporte(int row);
  void SeleccionaPasatiempo(int row);

  void ActDisc();
  bool EsNuevo(soci::session& db, int clave);

protected:
  void Nuevo() override;
  void CargaPagina(soci::session& db, int clave) override;
  void GuardaPagina(soci::session& db, int clave) override;
  bool AntesDeGuardar() override;
  void DespuesDeGuardar() override;
  const char* DisenoOriginal() const override;
  std::vector<ReportColumn> ColumnasReporte() const override;
  std::string UnionesReporte() const override;
  void DatosReporte(int clave, report::ReportData& data) override;

private:
  bool TraeReferencia(const Reference& reference, int k);
  ConfirmedKeyGroup& GroupOf(const Reference& reference);
  ColumnControls controls_;
  NumberedList* listaActiva_ = nullptr;
  bool cargando_ = false;
};

extern const PersonnelPageInfo kDatosPersonalesInfo;

}  // namespace marvek::employees
