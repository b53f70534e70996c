/*
 * Reads incidences from the catalogue and shows one of them in a read-only panel, and collects the
 * payroll entries that go with a new incidence. A look-up turns a catalogue row into a
 * FilaIncidencia, which Muestra spreads over labels, limits, day boxes and colours while
 * remembering its key. The payroll pages are separate: Llena copies them into the row that the
 * incidence writer stores.
 */
#include "PanelIncidencia.h"

#include <soci/soci.h>

#include "IncidenceTypes.h"
#include "IncidenciaSlot.h"
#include "ModuleWindow.h"
#include "Text.h"

namespace marvek {

namespace {

// The column order is a contract with FilaDe, which reads by position: 0 to 4 the descriptive
// fields, 5 to 9 the limits, 10 to 16 the weekdays, 17 to 22 the colours. The text ends in an open
// Where, so each use must append a condition.
const char* const kSelect =
    "Select ClaveIncidencia, DescripcionIncidencia, DescripcionIncidenciaCorta, Tipo, ConGoceDeSueldo, MaxAnual, "
    "MaxMensual, MaxQuincenal, MaxSemanal, MaxConsecutivos, AplicaLunes, AplicaMartes, AplicaMiercoles, AplicaJueves, "
    "AplicaViernes, AplicaSabado, AplicaDomingo, Red, Green, Blue, FontRed, FontGreen, FontBlue "
    "From CatalogoIncidencias Where ";

// Same order as Max in FilaIncidencia, since the panel pairs caption and value by index.
const char* const kLimites[] = {"Máximo por año", "Máximo por mes", "Máximo por quincena", "Máximo por semana",
                                "Máximo de días consecutivos"};
// Each entry serves as caption and as the end of the control's name, and its position must match
// Dias, Monday first.
const char* const kDias[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};

FilaIncidencia FilaDe(const soci::row& r) {
  FilaIncidencia f;
  f.ClaveIncidencia = IntAt(r, 0);
  f.DescripcionIncidencia = TextAt(r, 1);
  f.DescripcionIncidenciaCorta = TextAt(r, 2);
  f.Tipo = IntAt(r, 3);
  f.ConGoceDeSueldo = IntAt(r, 4);
  for (std::size_t i = 0; i < 5; ++i) f.Max[i] = IntAt(r, 5 + i);
  for (std::size_t i = 0; i < 7; ++i) f.Dias[i] = IntAt(r, 10 + i);
  // The cast keeps the low eight bits, so a stored component is expected to lie between 0 and 255.
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(IntAt(r, i)); };
  // The first triple comes from Red, Green and Blue, the second from FontRed, FontGreen and
  // FontBlue.
  f.colores = {{byte(17), byte(18), byte(19)}, {byte(20), byte(21), byte(22)}};
  return f;
}

}  // namespace

// Matches the whole trimmed text, not a part of it, and returns nothing when no row fits. The key
// is used only for BuscaPor::Clave and the text only for the other two.
std::optional<FilaIncidencia> LeeIncidencia(soci::session& db, BuscaPor por, int clave, const std::string& texto) {
  const std::string buscado = Trim(texto);
  std::optional<FilaIncidencia> found;
  auto take = [&](soci::rowset<soci::row>& rs) {
    // Takes the first row and stops. The query has no order, so among equal descriptions the
    // database decides which one comes first.
    for (const soci::row& r : rs) {
      found = FilaDe(r);
      break;
    }
  };
  if (por == BuscaPor::Clave) {
    soci::rowset<soci::row> rs =
        (db.prepare << std::string(kSelect) + "ClaveIncidencia = :Clave", soci::use(clave, "Clave"));
    take(rs);
  } else {
    // The column name is one of two literals, so it can be joined to the statement while the
    // searched text is bound.
    const std::string column = por == BuscaPor::Descripcion ? "DescripcionIncidencia" : "DescripcionIncidenciaCorta";
    soci::rowset<soci::row> rs =
        (db.prepare << std::string(kSelect) + column + " = :Texto", soci::use(buscado, "Texto"));
    take(rs);
  }
  return found;
}

std::string NoRegistrada(BuscaPor por, int clave, const std::string& texto) {
  switch (por) {
    case BuscaPor::Clave:
      return "La clave de la Incidencia " + std::to_string(clave) + " no ha sido registrada";
    case BuscaPor::Descripcion:
      return "El Incidencia " + texto + " no ha sido registrada";
    case BuscaPor::Corta:
      return "La Clave Corta de la Incidencia " + texto + " no ha sido registrada";
  }
  // Reached only with a value outside the enumeration.
  return {};
}

std::string TipoJustifica(int tipo) {
  // Guards the index below: the types 0 to 4 have a name, and any other stored number gives an
  // empty text.
  if (tipo < 0 || tipo > 4) return {};
  return employees::TiposIncidencia()[static_cast<std::size_t>(tipo)];
}

// Each list is sorted by its own column, so the same position in two lists need not mean the same
// incidence. Link them through a look-up, not through the index.
ListasIncidencia LeeListas(soci::session& db) {
  ListasIncidencia l;
  auto column = [&](const std::string& sql, std::vector<std::string>& out, bool number) {
    soci::rowset<soci::row> rs = db.prepare << sql;
    for (const soci::row& r : rs) out.push_back(number ? std::to_string(IntAt(r, 0)) : Trim(TextAt(r, 0)));
  };
  // Key 200 is the vacation incidence. The three queries must exclude the same key, or a list
  // would offer an entry the others lack; LeeIncidencia has no such condition and still finds it.
  column("Select ClaveIncidencia From CatalogoIncidencias Where ClaveIncidencia <> 200 Order By ClaveIncidencia",
         l.claves, true);
  column("Select DescripcionIncidencia From CatalogoIncidencias Where ClaveIncidencia <> 200 "
         "Order By DescripcionIncidencia",
         l.descripciones, false);
  column("Select DescripcionIncidenciaCorta From CatalogoIncidencias Where ClaveIncidencia <> 200 "
         "Order By DescripcionIncidenciaCorta",
         l.cortas, false);
  return l;
}

// Adds the controls to the two parents and keeps only pointers to them. Limits and day boxes are
// disabled because they display catalogue rules and are not edited here.
PanelIncidencia::PanelIncidencia(ui::Control& descripcion, ui::Control& reglas) {
  lblClaveIncidencia = descripcion.Add<ui::Label>("lblClaveIncidencia");
  lblDescripcionIncidencia = descripcion.Add<ui::Label>("lblDescripcionIncidencia");
  pnlDescripcionCorta = descripcion.Add<ui::Panel>("pnlDescripcionCorta");
  lblDescripcionIncidenciaCorta = pnlDescripcionCorta->Add<ui::Label>("lblDescripcionIncidenciaCorta");
  lblTipo = descripcion.Add<ui::Label>("lblTipo");
  lblConGoceDeSueldo = descripcion.Add<ui::Label>("lblConGoceDeSueldo");
  // The loop runs over seMax but also indexes kLimites, so both must grow together, along with Max
  // in FilaIncidencia.
  for (std::size_t i = 0; i < seMax.size(); ++i) {
    auto* row = reglas.Add<ui::Panel>("pnlMax" + std::to_string(i), ui::Layout::Row);
    row->Add<ui::Label>("lblMax" + std::to_string(i), kLimites[i]);
    seMax[i] = row->Add<ui::NumberEdit>("seMax" + std::to_string(i));
    seMax[i]->SetEnabled(false);
  }
  auto* dias = reglas.Add<ui::GroupBox>("gbDias", "Días permitidos", ui::Layout::Row);
  for (std::size_t i = 0; i < cbDias.size(); ++i) {
    cbDias[i] = dias->Add<ui::CheckBox>(std::string("cb") + kDias[i], kDias[i]);
    cbDias[i]->SetEnabled(false);
  }
}

// The prefix goes before the label texts only. Everything the panel shows is overwritten, so no
// Limpia is needed between two incidences.
void PanelIncidencia::Muestra(const FilaIncidencia& f, const std::string& prefijo) {
  clave_ = f.ClaveIncidencia;
  lblClaveIncidencia->SetCaption(prefijo + std::to_string(f.ClaveIncidencia));
  lblDescripcionIncidencia->SetCaption(prefijo + f.DescripcionIncidencia);
  lblDescripcionIncidenciaCorta->SetCaption(prefijo + f.DescripcionIncidenciaCorta);
  lblTipo->SetCaption(prefijo + TipoJustifica(f.Tipo));
  lblConGoceDeSueldo->SetCaption(prefijo + (f.ConGoceDeSueldo != 0 ? "Si" : "No"));
  for (std::size_t i = 0; i < seMax.size(); ++i) seMax[i]->SetValue(f.Max[i]);
  // A day is ticked only when its flag is exactly 1, whereas the paid flag above counts any
  // non-zero value as yes.
  for (std::size_t i = 0; i < cbDias.size(); ++i) cbDias[i]->SetChecked(f.Dias[i] == 1);
  employees::ShowColours(*pnlDescripcionCorta, f.colores);
}

// Afterwards Clave() returns 0, the value for no incidence shown. With limites false the limit
// numbers and day boxes keep their last values.
void PanelIncidencia::Limpia(bool limites) {
  clave_ = 0;
  for (ui::Label* l : {lblClaveIncidencia, lblDescripcionIncidencia, lblDescripcionIncidenciaCorta, lblTipo,
                       lblConGoceDeSueldo})
    l->SetCaption("");
  employees::ShowColours(*pnlDescripcionCorta, {});
  if (!limites) return;
  for (ui::NumberEdit* e : seMax) e->SetValue(0);
  for (ui::CheckBox* c : cbDias) c->SetChecked(false);
}

PaginasNomina::PaginasNomina(ui::PageControl& pages) {
  mmObservaciones = pages.AddPage("tsObservaciones", "Observaciones")->Add<ui::Memo>("mmObservaciones");
  auto* noi = pages.AddPage("tsDatosNOI", "DatosNOI");
  noi->Add<ui::Label>("lblPorCienFalta", "% Falta");
  sePorCienFalta = noi->Add<ui::NumberEdit>("sePorCienFalta");
  cbPagaEmpresa = noi->Add<ui::CheckBox>("cbPagaEmpresa", "Paga Empresa");
  noi->Add<ui::Label>("lblPorCienEmpresa", "%");
  sePorCienEmpresa = noi->Add<ui::NumberEdit>("sePorCienEmpresa");
  noi->Add<ui::Label>("lblPorCienIMSS", "% a pagar por el IMSS");
  sePorCienIMSS = noi->Add<ui::NumberEdit>("sePorCienIMSS");
  noi->Add<ui::Label>("lblCertificadoIMSS", "Certificado IMSS");
  edCertificadoIMSS = noi->Add<ui::Edit>("edCertificadoIMSS");
  edCertificadoIMSS->SetMaxLength(18);
  // Four decimals match the rounding that CuatroDecimales applies when the row is written.
  for (ui::NumberEdit* e : {sePorCienFalta, sePorCienEmpresa, sePorCienIMSS}) e->SetDecimals(4);
}

// Fills only the payroll fields and the remarks. The caller must set incidence key, employee, slot
// letter, date, login and Folio itself. Texts are copied as typed; EscribeIncidencia trims them.
void PaginasNomina::Llena(IncidenciaNueva& n) const {
  n.PorCienFalta = sePorCienFalta->Value();
  n.PagaEmpresa = cbPagaEmpresa->Checked() ? 1 : 0;
  n.PorCienEmpresa = sePorCienEmpresa->Value();
  n.CertificadoIMSS = edCertificadoIMSS->Text();
  n.PorCienIMSS = sePorCienIMSS->Value();
  n.Observaciones = mmObservaciones->Text();
}

}  // namespace marvek
