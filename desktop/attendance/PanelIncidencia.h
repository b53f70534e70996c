// The incidence panel that the incidence windows show: key, descriptions,
// the short description painted in the incidence's colours, type, paid
// flag, the five limits and the allowed weekdays; and the catalogue look-up
// that fills it by key, description or short description.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "CatalogueColours.h"
#include "ui/Ui.h"

namespace soci {
class session;
}

namespace marvek {

struct FilaIncidencia {
  int ClaveIncidencia = 0;
  std::string DescripcionIncidencia, DescripcionIncidenciaCorta;
  int Tipo = 0, ConGoceDeSueldo = 0;
  std::array<int, 5> Max{};   // MaxAnual .. MaxConsecutivos
  std::array<int, 7> Dias{};  // AplicaLunes .. AplicaDomingo
  employees::RowColours colores;
};

// How a look-up finds its row: by key (0), description (1) or short description (2).
enum class BuscaPor { Clave = 0, Descripcion = 1, Corta = 2 };
std::optional<FilaIncidencia> LeeIncidencia(soci::session& db, BuscaPor por, int clave, const std::string& texto);
// The refusal a look-up shows when nothing was found.
std::string NoRegistrada(BuscaPor por, int clave, const std::string& texto);

// "Justifica Día" .. "Sanción"; empty for other types.
std::string TipoJustifica(int tipo);

// The catalogue without the vacation incidence, for the three drop-down lists.
struct ListasIncidencia {
  std::vector<std::string> claves, descripciones, cortas;
};
ListasIncidencia LeeListas(soci::session& db);

class PanelIncidencia {
 public:
  // Builds the panel's controls into the two parents (descriptions, rules page).
  PanelIncidencia(ui::Control& descripcion, ui::Control& reglas);

  ui::Label* lblClaveIncidencia = nullptr;
  ui::Label* lblDescripcionIncidencia = nullptr;
  ui::Panel* pnlDescripcionCorta = nullptr;
  ui::Label* lblDescripcionIncidenciaCorta = nullptr;
  ui::Label* lblTipo = nullptr;
  ui::Label* lblConGoceDeSueldo = nullptr;
  std::array<ui::NumberEdit*, 5> seMax{};
  std::array<ui::CheckBox*, 7> cbDias{};

  // Prefix: the text shown before each value ("  " in some windows).
  void Muestra(const FilaIncidencia& fila, const std::string& prefijo);
  void Limpia(bool limites);
  int Clave() const { return clave_; }

 private:
  int clave_ = 0;
};

struct IncidenciaNueva;

// The remarks page and the payroll page ("DatosNOI") of the windows that write incidences.
struct PaginasNomina {
  explicit PaginasNomina(ui::PageControl& pages);
  ui::Memo* mmObservaciones = nullptr;
  ui::NumberEdit* sePorCienFalta = nullptr;
  ui::CheckBox* cbPagaEmpresa = nullptr;
  ui::NumberEdit* sePorCienEmpresa = nullptr;
  ui::NumberEdit* sePorCienIMSS = nullptr;
  ui::Edit* edCertificadoIMSS = nullptr;
  // Copies the pages into the row to write.
  void Llena(IncidenciaNueva& incidencia) const;
};

}  // namespace marvek
