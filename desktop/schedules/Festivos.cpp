/*
 * Maintains the table of holidays, in which the date is the key. Official days generated for a
 * year, ticked entries of a fixed list and a single special day all go through Guarda, which
 * updates or inserts by date in one transaction. Only after the commit does PonEnLista bring the
 * same days into the grid, so the grid does not show days that were rolled back. Deleting follows
 * the same order, database first and grid second.
 */
#include "Festivos.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "Clock.h"
#include "CreateSchema.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "OfficialHolidays.h"
#include "Text.h"
#include "ToolkitGridExport.h"

namespace marvek {

namespace {

// Turns whole numbers into one type before they become a cell value, so an int such as a year
// needs no cast at the call.
ui::Value N(long long v) { return v; }

// Thrown inside a save so that the transaction rolls back after the statement's own log line.
struct EscrituraFallida : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace

// The three buttons store these numbers: 0 from "Generar", 1 from the ticked list and 2 from the
// special day. Another value found in the table shows as "?".
std::string TipoFestivoTexto(int tipo) {
  switch (tipo) {
    case 0:
      return "Oficial";
    case 1:
      return "No Oficial";
    case 2:
      return "Especial";
  }
  return "?";
}

TfraFestivos::TfraFestivos(MainState& state) : ui::Form("TfraFestivos"), state_(state) {
  SetCaption("Festivos");
  SetDefaultCloseAction(ui::CloseAction::Free);
  SetLayout(ui::Layout::Row);
  auto* pnlIzquierdo = Add<ui::Panel>("pnlIzquierdo");
  // Wide enough for the whole of the "No Oficiales" list, its descriptions included.
  pnlIzquierdo->SetWidth(470);
  auto* gbEspeciales = pnlIzquierdo->Add<ui::GroupBox>("gbEspeciales", "Especiales");
  gbEspeciales->Add<ui::Label>("lblFecha", "Fecha");
  dtFecha = gbEspeciales->Add<ui::DateEdit>("dtFecha");
  gbEspeciales->Add<ui::Label>("lblDescripcion", "Descripción");
  edDescripcion = gbEspeciales->Add<ui::Edit>("edDescripcion");
  edDescripcion->SetMaxLength(100);
  btnEspeciales = gbEspeciales->Add<ui::Button>("btnEspeciales", "Añadir");
  auto* gbOficiales = pnlIzquierdo->Add<ui::GroupBox>("gbOficiales", "Oficiales", ui::Layout::Row);
  gbOficiales->Add<ui::Label>("lblYearOficiales", "Año");
  seYearOficiales = gbOficiales->Add<ui::NumberEdit>("seYearOficiales");
  seYearOficiales->SetRange(1900, 9999);
  btnOficiales = gbOficiales->Add<ui::Button>("btnOficiales", "Generar");
  auto* gbNoOficiales = pnlIzquierdo->Add<ui::GroupBox>("gbNoOficiales", "No Oficiales");
  auto* pnlYear = gbNoOficiales->Add<ui::Panel>("pnlYearNoOficiales", ui::Layout::Row);
  pnlYear->Add<ui::Label>("lblYearNoOficiales", "Año");
  seYearNoOficiales = pnlYear->Add<ui::NumberEdit>("seYearNoOficiales");
  seYearNoOficiales->SetRange(1900, 9999);
  cbSel = pnlYear->Add<ui::CheckBox>("cbSel", "Sel");
  cxNoOficiales = gbNoOficiales->Add<ui::Grid>("cxNoOficiales");
  cxNoOficiales->SetStretch(true);
  cxNoOficiales->SetHeight(260);
  cxNoOficiales->SetSortable(false);
  cxNoOficiales->AddColumn({"Sel", "Sel", 40, true, false, ui::ColumnKind::Tick});
  cxNoOficiales->AddColumn({"Fecha", "Fecha", 90, true, false, ui::ColumnKind::Date});
  cxNoOficiales->AddColumn({"Dia", "Día", 60});
  cxNoOficiales->AddColumn({"DescripcionFestivo", "Descripción", 200});
  btnNoOficiales = gbNoOficiales->Add<ui::Button>("btnNoOficiales", "Añadir");
  gbNoOficiales->SetStretch(true);

  auto* pnlDerecho = Add<ui::Panel>("pnlDerecho");
  pnlDerecho->SetStretch(true);
  cxFestivos = pnlDerecho->Add<ui::GroupedGrid>("cxFestivos");
  cxFestivos->SetStretch(true);
  // PonEnLista builds its rows in this same order of five values, so a column added or moved here
  // has to change there too.
  cxFestivos->AddColumn({"Year", "Año", 60, true, false, ui::ColumnKind::Number});
  cxFestivos->AddColumn({"Fecha", "Fecha", 90, true, false, ui::ColumnKind::Date});
  cxFestivos->AddColumn({"Dia", "Día", 60});
  cxFestivos->AddColumn({"DescripcionFestivo", "Descripción", 260});
  cxFestivos->AddColumn({"Tipo", "Tipo", 100});
  cxFestivos->SetGroupColumns({fcYear});
  pmFestivos = Add<ui::Menu>("pmFestivos");
  mnuSuprimir = pmFestivos->AddItem("mnuSuprimir", "Suprimir");
  cxFestivos->SetContextMenu(pmFestivos);
  auto* pnlExporta = pnlDerecho->Add<ui::Panel>("pnlExporta", ui::Layout::Row);
  btnExportaExcel = pnlExporta->Add<ui::Button>("btnExportaExcel", "Exporta Excel");
  btnExportaHTML = pnlExporta->Add<ui::Button>("btnExportaHTML", "Exporta HTML");
  btnExportaTXT = pnlExporta->Add<ui::Button>("btnExportaTXT", "Exporta TXT");
  btnExportaXML = pnlExporta->Add<ui::Button>("btnExportaXML", "Exporta XML");

  // Captured by value in the handlers, since this local is gone by the time a button is clicked.
  const std::string titulo = "Marvek Días Festivos";
  btnExportaExcel->OnClick = [this, titulo] { ExportaGridExcel(*cxFestivos, titulo); };
  btnExportaHTML->OnClick = [this, titulo] { ExportaGridHTML(*cxFestivos, titulo); };
  btnExportaTXT->OnClick = [this, titulo] { ExportaGridTXT(*cxFestivos, titulo); };
  btnExportaXML->OnClick = [this, titulo] { ExportaGridXML(*cxFestivos, titulo); };
  btnOficiales->OnClick = [this] { btnOficialesClick(); };
  btnNoOficiales->OnClick = [this] { btnNoOficialesClick(); };
  btnEspeciales->OnClick = [this] { btnEspecialesClick(); };
  mnuSuprimir->OnClick = [this] { mnuSuprimirClick(); };
  cbSel->OnChange = [this] { cbSelClick(); };
  // The one place that fills the non-official list. The handlers are therefore attached before
  // FormCreate sets the year.
  seYearNoOficiales->OnChange = [this] { GeneraNoOficiales(static_cast<int>(seYearNoOficiales->IntValue())); };
  // The Sel column is not editable, so a click on it is turned into a change of the tick here.
  // Clicks on other columns do nothing.
  cxNoOficiales->OnCellClick = [this](int, int column) {
    if (column != ncSel || cxNoOficiales->RowCount() == 0) return;
    // Falls back to the first row when none has the focus; the empty grid was ruled out just
    // above.
    const int row = std::max(0, cxNoOficiales->FocusedRow());
    cxNoOficiales->SetCell(row, ncSel, !std::get<bool>(cxNoOficiales->Cell(row, ncSel)));
  };
  FormCreate();
}

void TfraFestivos::FormCreate() {
  dtFecha->SetDate(ToUiDate(Today()));
  edDescripcion->SetText("");
  // Without a connection the stored list stays empty, but the date and the years are still set,
  // and Guarda tries to connect again when something is saved.
  if (state_.ConnectDB()) OpenData();
  seYearOficiales->SetValue(Today().Year());
  seYearNoOficiales->SetValue(Today().Year());
}

namespace {

std::string DiaTexto(const DateTime& d) {
  static const char* const dias[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
  // DayOfTheWeek counts from 1 for Monday to 7 for Sunday, so Monday takes entry 0, "lunes", and
  // Sunday entry 6, "domingo".
  return dias[d.DayOfTheWeek() - 1];
}

}  // namespace

// Reads the rows into memory first and then refills the grid through PonEnLista, which keeps one
// row per date: if a date came twice, the later text would stand.
bool TfraFestivos::OpenData() {
  std::vector<Festivo> rows;
  const bool ok = Lectura(state_, "Festivos", "Error al leer la tabla de Festivos", [&] {
    soci::rowset<soci::row> rs = state_.Session().prepare
                                 << "Select Fecha, DescripcionFestivo, Tipo From Festivos Order By Fecha";
    for (const soci::row& r : rs) rows.push_back({DateAt(r, 0), TextAt(r, 1), IntAt(r, 2)});
  });
  cxFestivos->ClearRows();
  for (const Festivo& f : rows) PonEnLista(f);
  cxFestivos->CollapseAll();
  // Tests ok as well, so a failed read is not announced as an empty calendar.
  if (ok && rows.empty()) InfoBox("El Calendario de Vacaciones no ha sido registrado");
  return ok;
}

// Puts one holiday in the grid, keyed by its date. A date already listed keeps its row and gets
// the new description and type; the year and weekday follow from the date and need no change.
void TfraFestivos::PonEnLista(const Festivo& f) {
  const ui::Date fecha = ToUiDate(f.fecha);
  if (const int row = cxFestivos->FindRow(fcFecha, fecha); row >= 0) {
    cxFestivos->SetCell(row, fcDescripcion, f.descripcion);
    cxFestivos->SetCell(row, fcTipo, TipoFestivoTexto(f.tipo));
    return;
  }
  // Kept in date order.
  std::vector<std::vector<ui::Value>> rows;
  // A new date means copying the rows out, inserting before the first later date and filling the
  // grid again. With 1 January and 5 May listed, 5 February lands between them; a date later than
  // the rest goes to the end.
  for (int r = 0; r < cxFestivos->RowCount(); ++r) rows.push_back(cxFestivos->Row(r));
  std::vector<ui::Value> nueva{N(f.fecha.Year()), fecha, DiaTexto(f.fecha), f.descripcion, TipoFestivoTexto(f.tipo)};
  auto at =
      std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return std::get<ui::Date>(row[fcFecha]) > fecha; });
  rows.insert(at, std::move(nueva));
  cxFestivos->ClearRows();
  for (auto& row : rows) cxFestivos->AddRow(std::move(row));
}

// Rebuilds the list of non-official days for a year, each one ticked, so ticks changed by the user
// are lost when the year changes. If a date cannot be built, the error is logged and the rows
// added so far remain.
void TfraFestivos::GeneraNoOficiales(int year) {
  struct Dia {
    int mes, dia;
    const char* descripcion;
  };
  static const Dia dias[] = {{1, 6, "Día de Reyes"},
                             {2, 2, "Día de la Candelaria"},
                             {2, 14, "Día del amor y la amistad"},
                             {2, 24, "Día de la bandera"},
                             {3, 18, "Expropiación Petrolera"},
                             {4, 30, "Día del niño"},
                             {5, 5, "Batalla de Puebla"},
                             {5, 10, "Día de la Madre"},
                             {5, 15, "Día del Maestro"},
                             {6, 0, "Día del Padre"},
                             {10, 12, "Descubrimiento de América"},
                             {11, 1, "Día de Muertos"},
                             {11, 2, "Día de Muertos"},
                             {12, 12, "Día de la Virgen de Guadalupe"}};
  cxNoOficiales->ClearRows();
  try {
    for (const Dia& d : dias) {
      // Day 0 marks the one entry without a fixed date, Father's Day: the third Sunday of June,
      // weekday 7 being Sunday. For 2024 that is 16 June.
      const DateTime fecha = d.dia == 0 ? NthWeekdayOfMonth(year, 6, 7, 3) : DateTime::FromParts(year, d.mes, d.dia);
      cxNoOficiales->AddRow({true, ToUiDate(fecha), DiaTexto(fecha), std::string(d.descripcion)});
    }
  } catch (const std::exception& e) {
    RegistraError("Festivos", "Error al intentar generar el Calendario de Festivos no Oficiales", e.what());
  }
}

void TfraFestivos::cbSelClick() {
  for (int row = 0; row < cxNoOficiales->RowCount(); ++row) cxNoOficiales->SetCell(row, ncSel, cbSel->Checked());
}

// Saves the days together or not at all. The result has one flag per day, in the order given, true
// where the date was already stored; it is empty when nothing was saved, either for lack of a
// connection or after an error. An empty list still succeeds and returns a vector without flags.
std::optional<std::vector<bool>> TfraFestivos::Guarda(const std::vector<Festivo>& dias) {
  if (!state_.Connected() && !state_.ConnectDB()) return std::nullopt;
  std::vector<bool> existian;
  soci::session& db = state_.Session();
  // Runs one write and logs its failure under the message for that step. Rethrowing as
  // EscrituraFallida lets the outer handler tell that the log entry exists already, so the same
  // error is not recorded twice.
  const auto paso = [](const char* mensaje, const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      RegistraError("Festivos", mensaje, schema::ErrorText(e));
      throw EscrituraFallida(mensaje);
    }
  };
  try {
    db.commit();  // a fresh snapshot for the existence tests
    // Rolls back when it goes out of scope without a commit, which is how an exception from one
    // day undoes the days before it.
    soci::transaction tr(db);
    for (const Festivo& f : dias) {
      // The time of day is dropped, so that the comparison by equality finds the stored date.
      std::tm fecha = f.fecha.DatePart().ToTm();
      int existe = 0;
      try {
        db << "Select Count(*) as Existe From Festivos Where Fecha = :Fecha", soci::use(fecha, "Fecha"),
            soci::into(existe);
      } catch (const std::exception& e) {
        RegistraError("Festivos", "Error al leer la tabla Festivos", schema::ErrorText(e));
        existe = 0;  // the date counts as new
      }
      // Added for new dates too, which keeps the flags aligned with dias.
      existian.push_back(existe >= 1);
      // Saving a date again replaces its description and type: a special day on 5 May takes the
      // place of "Batalla de Puebla" instead of standing beside it.
      if (existe >= 1)
        paso("Error al modificar el Calendario de Festivos en la DB", [&] {
          db << "Update Festivos Set DescripcionFestivo = :Descripcion, Tipo = :Tipo Where Fecha = :Fecha",
              soci::use(f.descripcion, "Descripcion"), soci::use(f.tipo, "Tipo"), soci::use(fecha, "Fecha");
        });
      else
        paso("Error al actualizar el Calendario de Festivos en la DB", [&] {
          db << "Insert Into Festivos (Fecha, DescripcionFestivo, Tipo) Values (:Fecha, :Descripcion, :Tipo)",
              soci::use(fecha, "Fecha"), soci::use(f.descripcion, "Descripcion"), soci::use(f.tipo, "Tipo");
        });
    }
    tr.commit();
  } catch (const EscrituraFallida&) {
    ErrorBox("No se guardaron los festivos, consulte la bitácora");
    return std::nullopt;
  } catch (const std::exception& e) {
    // Failures outside the single writes end here, the commit among them, and have not been logged
    // yet.
    RegistraError("Festivos", "Error al actualizar el Calendario de Festivos en la DB", schema::ErrorText(e));
    ErrorBox("No se guardaron los festivos, consulte la bitácora");
    return std::nullopt;
  }
  for (const Festivo& f : dias) PonEnLista(f);
  return existian;
}

// Saves the official days of the chosen year as type 0 and logs once for the whole set, unlike the
// non-official button, which logs once per day.
void TfraFestivos::btnOficialesClick() {
  std::vector<Festivo> dias;
  for (const Holiday& h : OfficialHolidays(static_cast<int>(seYearOficiales->IntValue())))
    dias.push_back({h.date, h.description, 0});
  if (Guarda(dias)) state_.RegBitacora(22, "Oficiales");
}

void TfraFestivos::btnNoOficialesClick() {
  std::vector<Festivo> dias;
  for (int row = 0; row < cxNoOficiales->RowCount(); ++row)
    if (std::get<bool>(cxNoOficiales->Cell(row, ncSel)))
      dias.push_back({FromUiDate(std::get<ui::Date>(cxNoOficiales->Cell(row, ncFecha))),
                      ui::ValueText(cxNoOficiales->Cell(row, ncDescripcion)), 1});
  const auto existian = Guarda(dias);
  if (!existian) return;
  // With no row ticked the flags are empty, and nothing is logged.
  for (bool existia : *existian) state_.RegBitacora(22, existia ? "Acutalizó No Oficiales" : "Añadió No Oficiales");
}

void TfraFestivos::btnEspecialesClick() {
  // Trimming serves the test alone; the description is saved as typed.
  if (Trim(edDescripcion->Text()).empty()) return InfoBox("Falta la descripción");
  const auto existian = Guarda({{FromUiDate(dtFecha->Date()), edDescripcion->Text(), 2}});
  // Exactly one day was passed, so a successful save has exactly one flag and front() is valid.
  if (existian) state_.RegBitacora(22, existian->front() ? "Actualizó Especiales" : "Modificó Especiales");
}

// Deletes the focused holiday, or the first one when no row has the focus. The date read from the
// grid is the key for the delete.
void TfraFestivos::mnuSuprimirClick() {
  if (cxFestivos->RowCount() == 0) return;
  const int row = std::max(0, cxFestivos->FocusedRow());
  const std::tm fecha = FromUiDate(std::get<ui::Date>(cxFestivos->Cell(row, fcFecha))).ToTm();
  if (!EnTransaccion(state_.Session(), "Fecha", "Error al suprimir el Calendario de Fecha", [&] {
        state_.Session() << "Delete From Festivos Where Fecha = :Fecha", soci::use(fecha, "Fecha");
      }))
    return ErrorBox("No se suprimió el festivo, consulte la bitácora");
  // Reached only after the database delete succeeded, so a failure leaves the row in view.
  cxFestivos->DeleteRow(row);
}

}  // namespace marvek
