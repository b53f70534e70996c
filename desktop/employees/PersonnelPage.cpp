/*
 * Runs the common part of a personnel page: loading an employee, saving, reporting, and noticing
 * unsaved edits. A picked key enters through TraeEmpleado, which checks existence and scope,
 * resets the page, lets the derived class fill it and then takes a snapshot of the controls.
 * Guardar repeats the checks, runs the derived class's statements in one transaction and takes a
 * new snapshot. The hidden label lblClaveEmpleado holds the loaded key that saving and reporting
 * start from. A derived class has to build its tabs and then call Inicia before the page is used.
 */
#include "PersonnelPage.h"

#include <soci/soci.h>

#include "ConfirmedKey.h"
#include "Bitacora.h"
#include "DesignSource.h"
#include "DesignRight.h"
#include "DesignerSession.h"
#include "DisenadorReporte.h"
#include "EmployeePhoto.h"
#include "FiltrarPorEmpleado.h"
#include "GridExport.h"
#include "GuiApplication.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "PersonnelReport.h"
#include "PickerContract.h"
#include "ReportRender.h"
#include "ReportStore.h"
#include "Scope.h"
#include "SeleccionarEmpleados.h"
#include "SqlCommand.h"

namespace marvek::employees {

// The info is copied, but its texts are plain pointers, so they must outlive the page. No virtual
// hook is called here, because the derived part does not exist yet during this constructor; Inicia
// does that work later.
PersonnelPage::PersonnelPage(MainState& state, const PersonnelPageInfo& info)
    : ui::Form(info.windowClass), state_(state), info_(info) {
  SetCaption(info.caption);
  SetWidth(900);
  SetHeight(620);
  ui::Panel* top = Add<ui::Panel>("pnlBarra", ui::Layout::Row);
  sbSeleccionaEmpleado = top->Add<ui::Button>("sbSeleccionaEmpleado", "...");
  sbSeleccionaEmpleado->SetHint("Seleccionar Empleado");
  btnFiltrarPorEmpleado = top->Add<ui::Button>("btnFiltrarPorEmpleado", "Buscar");
  btnFiltrarPorEmpleado->SetHint("Filtrar por Empleado");
  btnGuardar = top->Add<ui::Button>("btnGuardar", "Guardar");
  btnImprimir = top->Add<ui::Button>("btnImprimir", "Imprimir");
  btnImprimir->SetHint("Reportes de Asistencia");
  mnuReporte = top->Add<ui::Menu>("mnuReporte");
  mnuImprimir = mnuReporte->AddItem("mnuImprimir", "Imprimir");
  mnuDisenar = mnuReporte->AddItem("mnuDisenar", "Diseñar");
  mnuOriginal = mnuReporte->AddItem("mnuOriginal", "Original");
  btnImprimir->SetDropDown(mnuReporte);
  lblClaveYNombre = top->Add<ui::Label>("lblClaveYNombre");
  lblClaveYNombre->SetStretch(true);
  lblClaveEmpleado = top->Add<ui::Label>("lblClaveEmpleado");
  lblClaveEmpleado->SetVisible(false);
  pcPaginas = Add<ui::PageControl>("pcPaginas");
  pcPaginas->SetStretch(true);
  ui::TabSheet* fotos = pcPaginas->AddPage("tsFotos", "Fotos");
  fotos->SetLayout(ui::Layout::Row);
  ui::Panel* thumbs = fotos->Add<ui::Panel>("pnlFotos");
  // The loop runs over the addresses of the members so that it can fill them, and the comparison
  // of addresses gives the number in the control's name.
  for (ui::Image** image : {&imgFoto1, &imgFoto2, &imgFoto3}) {
    const std::string name = "imgFoto" + std::to_string(image == &imgFoto1 ? 1 : image == &imgFoto2 ? 2 : 3);
    *image = thumbs->Add<ui::Image>(name);
    (*image)->SetWidth(100);
    (*image)->SetHeight(110);
  }
  ui::Panel* active = fotos->Add<ui::Panel>("pnlFotoActiva");
  lblFotoActiva = active->Add<ui::Label>("lblFotoActiva", "Foto 1");
  imgFotoActiva = active->Add<ui::Image>("imgFotoActiva");
  imgFotoActiva->SetWidth(300);
  imgFotoActiva->SetHeight(340);
  if (info.thumbnailClicks) {
    int n = 1;
    for (ui::Image* image : {imgFoto1, imgFoto2, imgFoto3}) {
      // The number is captured by value before it is incremented, so each thumbnail keeps its own
      // caption. An empty thumbnail ignores the click and the large photo stays.
      image->OnClick = [this, image, n] {
        if (image->Empty()) return;
        imgFotoActiva->SetData(image->Data());
        lblFotoActiva->SetCaption("Foto " + std::to_string(n));
      };
      ++n;
    }
  }
  sbSeleccionaEmpleado->OnClick = [this] { sbSeleccionaEmpleadoClick(); };
  btnFiltrarPorEmpleado->OnClick = [this] { btnFiltrarPorEmpleadoClick(); };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnImprimir->OnClick = [this] { ui::PopupMenuBelow(*mnuReporte, *btnImprimir); };
  mnuImprimir->OnClick = [this] { mnuImprimirClick(); };
  mnuDisenar->OnClick = [this] { mnuDisenarClick(); };
  mnuOriginal->OnClick = [this] { mnuOriginalClick(); };
  // Closing asks the same question as changing employee, and a refusal keeps the window open.
  OnCloseQuery = [this] { return PuedeDejarEmpleado(); };
}

PersonnelPage::~PersonnelPage() = default;

ui::TabSheet* PersonnelPage::AddTab(const std::string& name, const std::string& caption) {
  return pcPaginas->AddPage(name, caption);
}

// To be called at the end of the derived constructor: Nuevo is virtual and touches controls of the
// tabs built there. The snapshot comes last so that the defaults do not count as edits. Page 0 is
// the photo tab, so the default argument of 1 opens the first tab added by the derived class.
void PersonnelPage::Inicia(int firstDataTab) {
  Nuevo();
  bNuevo = true;
  pcPaginas->SetActivePageIndex(firstDataTab);
  MarcaGuardado();
}

int PersonnelPage::ClaveCargada() const { return KeyOfText(lblClaveEmpleado->Caption()); }

// The result must be checked, since the work may have stopped halfway and left its output unset or
// partly filled.
bool PersonnelPage::Lee(const std::string& message, const std::function<void()>& work) {
  if (Lectura(state_, info_.module, message, work)) return true;
  ErrorBox(message);
  return false;
}

namespace {

// What a load or a save needs to know of the employee before touching the page's own rows.
struct EmployeeHeader {
  std::string nombre;
  EmployeeLocation location;
};

// The employee's name and location keys; none when the key names no employee. Throws on failure.
std::optional<EmployeeHeader> ReadHeader(soci::session& db, int clave) {
  SqlCommand query(
      "Select EM.Nombre, EM.ApellidoPaterno, EM.ApellidoMaterno, EM.ClaveDepartamento, EM.ClavePuesto, "
      "EM.ClaveSucursal, EM.ClaveCentroDeCosto From Empleados EM Left Join Estados ES ON "
      "(EM.ClaveEstado=ES.ClaveEstado) Where EM.ClaveEmpleado=:ClaveEmpleado ");
  query.Bind("ClaveEmpleado", clave);
  const std::vector<DbRow> rows = query.Rows(db);
  if (rows.empty()) return std::nullopt;
  const DbRow& r = rows.front();
  auto key = [&](std::size_t i) { return static_cast<int>(ui::ValueToInt(r[i])); };
  // The four keys fill EmployeeLocation by position, so the order of the select list and that of
  // the struct's fields have to change together.
  return EmployeeHeader{ui::ValueText(r[0]) + " " + ui::ValueText(r[1]) + " " + ui::ValueText(r[2]),
                        {key(3), key(4), key(5), key(6)}};
}

}  // namespace

// With no employee loaded, edits are dropped without a question, since Guardar would refuse to
// save them anyway. A yes discards nothing by itself: the page keeps its edits until the caller
// resets it.
bool PersonnelPage::PuedeDejarEmpleado() {
  if (ClaveCargada() == 0 || !Modificado()) return true;
  return AskYesNoNo("Los cambios de este Empleado no se han guardado. ¿Desea descartarlos?",
                    ui::MessageKind::Warning);
}

// The question about unsaved edits comes before any read. A failed header read or a scope refusal
// then leaves the previous employee and the edits on the page, whereas an unknown key blanks it.
bool PersonnelPage::TraeEmpleado(int k) {
  if (!PuedeDejarEmpleado()) return false;
  std::optional<EmployeeHeader> header;
  if (!Lee("Error al leer la tabla Empleados", [&] { header = ReadHeader(state_.Session(), k); })) return false;
  if (!header) {
    ui::ShowMessage("La clave de Empleado " + std::to_string(k) + " no ha sido registrada");
    Nuevo();
    bNuevo = true;
    lblClaveEmpleado->SetCaption("");
    lblClaveYNombre->SetCaption("");
    TraeFoto(0);
    MarcaGuardado();
    return false;
  }
  if (auto refusal = EmployeeScopeRefusal(OperatorScope::Of(state_), header->location)) {
    ui::ShowMessage(*refusal);
    return false;
  }
  // The reset comes before the rows are read, so a field that CargaPagina does not fill shows its
  // default and not the previous employee's value.
  Nuevo();
  bNuevo = false;
  lblClaveYNombre->SetCaption("  " + std::to_string(k) + " | " + header->nombre);
  lblClaveEmpleado->SetCaption(std::to_string(k));
  TraeFoto(k);
  const bool leida = Lee(std::string("Error al leer la tabla ") + info_.caption, [&] { CargaPagina(state_.Session(), k); });
  // A page whose rows could not be read is not left loaded: a save would replace the stored rows with blanks.
  if (!leida) {
    Nuevo();
    lblClaveEmpleado->SetCaption("");
    lblClaveYNombre->SetCaption("");
    TraeFoto(0);
  }
  // The snapshot is taken after both outcomes, once the controls have their final values; taken
  // earlier, the loaded values themselves would count as unsaved edits.
  MarcaGuardado();
  return leida;
}

// Key 0 just clears the photos. The result of the read is ignored and no error box is shown, so an
// employee still loads when the photos cannot be read.
void PersonnelPage::TraeFoto(int id) {
  ui::Image* thumbs[] = {imgFoto1, imgFoto2, imgFoto3};
  for (ui::Image* image : thumbs) image->Clear();
  imgFotoActiva->Clear();
  lblFotoActiva->SetCaption("Foto 1");
  if (id == 0) return;
  Lectura(state_, info_.module, "Error al leer la tabla UsuariosTerminal", [&] {
    // A format error is caught inside the read, so it is logged with the employee's key and not
    // treated as a failed read. It also ends the loop: if slot 2 fails, slot 1 stays shown and
    // slot 3 is not read.
    try {
      for (int slot = 1; slot <= 3; ++slot) {
        auto photo = ReadPhoto(state_.Session(), id, slot);
        if (!photo) continue;
        // The large image takes its data first, because the next line moves the photo away.
        if (slot == 1) imgFotoActiva->SetData(*photo);
        thumbs[slot - 1]->SetData(std::move(*photo));
      }
    } catch (const PhotoFormatError& e) {
      EscribeBitacora(BitacoraStamp() + "|" + info_.module + "|Formato de foto no soportado. Use JPG|ID: " +
                      std::to_string(id) + "|Error" + e.what());
    }
  });
}

// The return value and the flag answer different questions. False means the save must stop and the
// operator has been told why; true with the flag unset means the read worked but no such employee
// exists, and the caller has to report that.
bool PersonnelPage::ExisteClaveEmpleado(int clave, bool& existe) {
  std::optional<EmployeeHeader> header;
  if (!Lee("Error al leer la tabla Empleados", [&] { header = ReadHeader(state_.Session(), clave); })) return false;
  existe = header.has_value();
  if (!existe) return true;
  // The scope is checked again on the write: the employee may have moved meanwhile.
  if (auto refusal = EmployeeScopeRefusal(OperatorScope::Of(state_), header->location)) {
    ui::ShowMessage(*refusal);
    return false;
  }
  return true;
}

void PersonnelPage::btnGuardarClick() { Guardar(); }

// The checks run before the transaction opens, so a refusal leaves the database untouched. The
// audit event is written only after EnTransaccion has succeeded.
bool PersonnelPage::Guardar() {
  const int k = ClaveCargada();
  if (k == 0) {
    InfoBox("Seleccione el Registro que desea Modificar");
    return false;
  }
  bool existe = false;
  if (!ExisteClaveEmpleado(k, existe)) return false;
  if (!existe) {
    InfoBox("Necesita dar primero de alta al Empleado en Emplados");
    return false;
  }
  if (!AntesDeGuardar()) return false;
  if (!EnTransaccion(state_.Session(), info_.module, "Error al modificar al Empleado en la DB",
                     [&] { GuardaPagina(state_.Session(), k); })) {
    ErrorBox("Error al actualizar los datos");
    return false;
  }
  state_.RegBitacora(info_.auditConcept, "Empleado: " + std::to_string(k));
  // The hook runs before the snapshot, so whatever it changes in the controls counts as saved.
  DespuesDeGuardar();
  MarcaGuardado();
  InfoBox("El registro ha sido Actualizado");
  return true;
}

void PersonnelPage::sbSeleccionaEmpleadoClick() {
  // The page passes itself as the opener, and the picker hands the chosen key back through
  // TraeEmpleado, where all checks are made.
  OpenPicker(std::make_unique<TfrmSeleccionarEmpleados>(state_), info_.opcion, *this, sbSeleccionaEmpleado);
}

void PersonnelPage::btnFiltrarPorEmpleadoClick() {
  OpenPicker(std::make_unique<TfrmFiltrarPorEmpleado>(state_), info_.opcion, *this);
}

void PersonnelPage::AgregaConjunto(report::ReportData& data, const std::string& name,
                                   const std::vector<ReportColumn>& columns, const std::string& fromAndWhere,
                                   int clave, const std::string& module) {
  // The field names are collected first because the empty data set added after a failure needs the
  // same columns as a filled one.
  std::vector<std::string> fields;
  for (const auto& column : columns) fields.push_back(column.second);
  if (!reporteFallo_) {
    try {
      data.Add(QueryDataSet(state_.Session(), name, columns, fromAndWhere, clave));
      // soci_error derives from std::exception, so its handler has to stand first or it would
      // never be reached.
      return;
    } catch (const soci::soci_error& e) {
      RegistraError(module.empty() ? info_.module : module, "Error al preparar el Reporte", e.what());
    } catch (const std::exception& e) {
      RegistraError(module.empty() ? info_.module : module, "Error al leer la tabla Empleados", e.what());
    }
    // One failure turns off the reads of all later sets of this report. The rollback ends a
    // transaction the failed read may have left open, so that later work on the session can start
    // afresh.
    reporteFallo_ = true;
    try {
      state_.Session().rollback();
    } catch (const std::exception&) {
      // Nothing was open.
    }
  }
  // Skipped after a failure: the designs still find the data set, empty.
  data.Add(report::DataSet(name, fields));
}

// Gives no value only when no employee is loaded. A failed read still yields a report, with the
// failed set and the later ones empty.
std::optional<report::ReportData> PersonnelPage::Reporte() {
  const int k = ClaveCargada();
  if (k == 0) {
    ui::ShowMessage("Seleccione un Empleado");
    return std::nullopt;
  }
  report::ReportData data;
  SetReportVariables(state_, data);
  // The flag outlives a single report, so without this reset one failure would leave every later
  // report empty.
  reporteFallo_ = false;
  std::vector<ReportColumn> columns = EmployeeReportColumns();
  const std::vector<ReportColumn> extra = ColumnasReporte();
  columns.insert(columns.end(), extra.begin(), extra.end());
  // The employee's set goes first, with the page's extra columns after the common ones; the joins
  // from UnionesReporte must supply the tables those columns name.
  AgregaConjunto(data, kDatasetDatosPersonales, columns, EmployeeReportFrom(UnionesReporte()), k);
  if (!reporteFallo_) {
    try {
      AddEmployeePhoto(state_.Session(), k, data);
    } catch (const std::exception& e) {
      RegistraError(info_.module, "Error al preparar el Reporte", e.what());
      reporteFallo_ = true;
    }
  }
  // Called after a failure too: AgregaConjunto then adds each list set without rows, and the
  // design still finds it by name.
  DatosReporte(k, data);
  return data;
}

// Without a loaded employee Reporte has already shown its message, so this just returns false.
// Errors from preparing or rendering are logged and shown here.
bool PersonnelPage::ReportePdf(const std::string& path) {
  const auto data = Reporte();
  if (!data) return false;
  try {
    report::EnsureGuiApplication();
    report::RenderPdf(report::PrepareReport(state_.Session(), info_.reportKey, DisenoOriginal(), *data, info_.module),
                      path);
  } catch (const std::exception& e) {
    RegistraError(info_.module, "Error al imprimir el Reporte", e.what());
    ErrorBox(std::string("Error al imprimir el Reporte: ") + e.what());
    return false;
  }
  return true;
}

void PersonnelPage::mnuImprimirClick() {
  const std::string path = EmployeePrintFile(info_.caption, lblClaveEmpleado->Caption());
  if (!ReportePdf(path)) return;
  SetMainStatus(SavedFileText(path));
  ui::OpenDocument(path);
}

void PersonnelPage::mnuDisenarClick() {
  if (!PuedeCambiarDisenos(state_)) return;
  const auto data = Reporte();
  if (!data) return;
  report::EnsureGuiApplication();  // the live preview draws pages
  // The report data and the session are locals declared before the designer, so both outlive the
  // modal window that works on them.
  report::DesignerSession session(info_.reportKey, DisenoOriginal(), *data, info_.module);
  if (!Lee("Error al leer el Reporte", [&] { session.Load(state_.Session()); })) return;
  TfrmDisenadorReporte designer(session, state_.Session());
  designer.ShowModal();
}

// Needs the right to change designs but no loaded employee, as no report data is gathered.
void PersonnelPage::mnuOriginalClick() {
  if (!PuedeCambiarDisenos(state_)) return;
  report::ActualizaReporte(state_.Session(), info_.reportKey, "", [](const std::string& m) { ErrorBox(m); });
}

namespace {

// The values the operator can edit, in control order.
void AppendState(const ui::Control& control, std::string& out) {
  // The separator keeps neighbouring values apart: fields "ab" and "" would otherwise give the
  // same text as "a" and "b". It is added for empty values too, so each one keeps its place.
  auto add = [&out](const std::string& text) {
    out += text;
    out += '\x1f';
  };
  if (const auto* edit = dynamic_cast<const ui::Edit*>(&control)) add(edit->Text());
  else if (const auto* memo = dynamic_cast<const ui::Memo*>(&control)) add(memo->Text());
  else if (const auto* number = dynamic_cast<const ui::NumberEdit*>(&control)) add(std::to_string(number->Value()));
  else if (const auto* check = dynamic_cast<const ui::CheckBox*>(&control)) add(check->Checked() ? "1" : "0");
  else if (const auto* list = dynamic_cast<const ui::ItemList*>(&control)) add(std::to_string(list->ItemIndex()));
  else if (const auto* date = dynamic_cast<const ui::DateEdit*>(&control)) add(ui::ValueText(date->Date()));
  else if (const auto* time = dynamic_cast<const ui::TimeEdit*>(&control)) add(ui::ValueText(time->Time()));
  else if (const auto* grid = dynamic_cast<const ui::Grid*>(&control)) {
    // Every cell of every row is included, so adding, clearing or reordering rows shows up as a
    // change just as an edited cell does.
    for (int r = 0; r < grid->RowCount(); ++r)
      for (const ui::Value& v : grid->Row(r)) add(ui::ValueText(v));
  }
  for (const auto& child : control.Children()) AppendState(*child, out);
}

}  // namespace

// Starts at the page control, so the header's labels and buttons have no part in the comparison.
// An editable kind of control that AppendState does not know would change without being noticed.
std::string PersonnelPage::Estado() const {
  std::string out;
  AppendState(*pcPaginas, out);
  return out;
}

void PersonnelPage::MarcaGuardado() { guardado_ = Estado(); }

// Compares current values with the snapshot, so an edit that is typed and then undone by hand does
// not count as a change.
bool PersonnelPage::Modificado() const { return Estado() != guardado_; }

}  // namespace marvek::employees
