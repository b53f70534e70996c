/*
 * Lets an operator write, store, run, export and print SQL queries of their own. Stored queries
 * are read and written through the application's session, while a typed query runs in the
 * background under the query login and hands its outcome back to the window. ClaveConsulta and
 * bNuevo together decide whether a save inserts or updates, and resultado_ keeps the last run's
 * rows for the grid and the printed report. enCurso_ holds the run in course, so at most one
 * exists at a time. A report needs a finished run with rows and a chosen design file.
 */
#include "ConsultasPersonalizadas.h"

#include <soci/soci.h>

#include <filesystem>

#include "Bitacora.h"
#include "BotonesExporta.h"
#include "Clock.h"
#include "DesignFile.h"
#include "ModuleWindow.h"
#include "MainState.h"
#include "QueryLogin.h"
#include "ReportDesign.h"
#include "ReportEngine.h"
#include "ReportFrame.h"
#include "SqlCommand.h"
#include "Text.h"
#include "Tools.h"
#include "ToolkitGridExport.h"
#include "VistaPreviaReporte.h"

namespace marvek::reports {
namespace {

constexpr const char* kModulo = "Consultas Personalizadas";
constexpr const char* kTituloExportes = "Marvek Consultas Personalizadas";
const std::string kBreak2 = "\r\r";

void Mensaje(const std::string& text) { ui::ShowMessage(text); }

void ErrorDeDatos(const std::string& error) { Mensaje("Error al actualizar los datos " + kBreak2 + error); }

// Prefers SOCI's bare server message, because what() of a soci_error may also carry the statement
// and its parameters as context.
std::string TextoDeError(const std::exception& e) {
  if (const auto* soci = dynamic_cast<const soci::soci_error*>(&e)) return soci->get_error_message();
  return e.what();
}

// Matches anywhere in the text, also inside longer words, and needs both arguments already in
// lower case.
bool Contiene(const std::string& lower, const char* word) { return lower.find(word) != std::string::npos; }

// One write of the window in its own transaction; a failure is rolled back, logged and shown.
bool Escribe(soci::session& db, const std::function<void()>& work) {
  try {
    // Ends whatever transaction earlier reads left open, so that the work starts in a fresh one
    // and sees what others have committed. A failure here reaches the same catch as one in the
    // work itself.
    db.commit();
    db.begin();
    work();
    db.commit();
    return true;
  } catch (const std::exception& e) {
    // The rollback may throw too, for example when the connection is lost. Its error is swallowed
    // so that the first one, which explains the failure, is what gets logged and shown.
    try {
      db.rollback();
    } catch (const std::exception&) {
      // Nothing was left to roll back.
    }
    RegistraError(kModulo, "Error al actualizar los datos", TextoDeError(e));
    ErrorDeDatos(TextoDeError(e));
    return false;
  }
}

}  // namespace

// Builds the controls, wires them to the handlers, and then applies the operator's rights and
// loads the table list. It ends with a blank new record whose key is 0; the real key is worked out
// when it is saved.
TfrmConsultasPersonalizadas::TfrmConsultasPersonalizadas(MainState& state)
    : ui::Form("TfrmConsultasPersonalizadas"), state_(state) {
  SetCaption("Conmsultas Personalizadas");
  SetDefaultCloseAction(ui::CloseAction::Free);
  auto* top = Add<ui::Panel>("pnlTop", ui::Layout::Row);
  btnNuevo = top->Add<ui::Button>("btnNuevo");
  btnNuevo->SetHint("Nuevo (Ctrl+U)");
  btnGuardar = top->Add<ui::Button>("btnGuardar");
  btnGuardar->SetHint("Guardar (Ctrl+G)");
  btnSuprimir = top->Add<ui::Button>("btnSuprimir");
  btnSuprimir->SetHint("Suprimir (Ctrl+Supr)");
  top->Add<ui::Label>("lblClave", "Clave:");
  lblClaveConsulta = top->Add<ui::Label>("lblClaveConsulta", "");
  top->Add<ui::Label>("lblDescripcion", "Descripción");
  edDescripcionConsulta = top->Add<ui::Edit>("edDescripcionConsulta");
  edDescripcionConsulta->SetMaxLength(100);
  edDescripcionConsulta->SetStretch(true);
  sbSeleccionaConsultas = top->Add<ui::Button>("sbSeleccionaConsultas");
  sbSeleccionaConsultas->SetHint("Seleccionar Consultas");
  bbEjecutar = top->Add<ui::Button>("bbEjecutar");
  bbEjecutar->SetHint("Ejecutar Consulta");
  btnCancelar = top->Add<ui::Button>("btnCancelar", "Cancelar");
  btnCancelar->SetEnabled(false);

  auto* middle = Add<ui::Panel>("pnlSQL", ui::Layout::Row);
  pnlEstructura = middle->Add<ui::Panel>("pnlEstructura", ui::Layout::Column);
  lbTablas = pnlEstructura->Add<ui::ListBox>("lbTablas");
  lbTablas->SetStretch(true);
  btnSeleccionaTablasYCampos = pnlEstructura->Add<ui::Button>("btnSeleccionaTablasYCampos");
  btnSeleccionaTablasYCampos->SetHint("Generar Consulta");
  mmSQL = middle->Add<ui::Memo>("mmSQL");
  mmSQL->SetStretch(true);
  pmSQL = Add<ui::Menu>("pmSQL");
  pmSQL->AddItem("mnuAbrir", "Abrir...")->OnClick = [this] { mnuAbrirClick(); };
  pmSQL->AddItem("mnuGuardarComo", "Guardar como...")->OnClick = [this] { mnuGuardarComoClick(); };
  mmSQL->SetContextMenu(pmSQL);

  cxGridConsulta = Add<ui::Grid>("cxGridConsulta");
  cxGridConsulta->SetStretch(true);
  auto* bottom = Add<ui::Panel>("pnlBottom", ui::Layout::Row);
  const BotonesExporta exporta = AgregaBotonesExporta(*bottom, false);
  btnExportaXML = exporta.xml;
  btnExportaTXT = exporta.txt;
  btnExportaHTML = exporta.html;
  btnImprimir = bottom->Add<ui::Button>("btnImprimir", "Imprimir");
  pmImprimir = Add<ui::Menu>("pmImprimir");
  pmImprimir->AddItem("mnuImprimir", "Imprimir")->OnClick = [this] { mnuImprimirClick(); };
  btnImprimir->SetDropDown(pmImprimir);
  btnSeleccionarArchivo = bottom->Add<ui::Button>("btnSeleccionarArchivo");
  btnSeleccionarArchivo->SetHint("Seleccionar Archivo");
  lblReportFile = bottom->Add<ui::Label>("lblReportFile", "");

  btnNuevo->OnClick = [this] { btnNuevoClick(); };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  // The keys their hints name.
  ui::AddButtonKeys(*this, "actNuevo", "Ctrl+U", *btnNuevo);
  ui::AddButtonKeys(*this, "actGuardar", "Ctrl+G", *btnGuardar);
  ui::AddButtonKeys(*this, "actSuprimir", "Ctrl+Del", *btnSuprimir);
  sbSeleccionaConsultas->OnClick = [this] { sbSeleccionaConsultasClick(); };
  bbEjecutar->OnClick = [this] { bbEjecutarClick(); };
  btnCancelar->OnClick = [this] {
    // enCurso_ is looked up at the click, since it is null between runs. The buttons are not
    // switched here: that happens in TerminaConsulta, once the run has really ended.
    if (enCurso_) enCurso_->Cancela();
  };
  btnSeleccionaTablasYCampos->OnClick = [this] { btnSeleccionaTablasYCamposClick(); };
  btnSeleccionarArchivo->OnClick = [this] { btnSeleccionarArchivoClick(); };
  btnExportaXML->OnClick = [this] { btnExportaXMLClick(); };
  btnExportaTXT->OnClick = [this] { btnExportaTXTClick(); };
  btnExportaHTML->OnClick = [this] { btnExportaHTMLClick(); };

  // FormCreate.
  if (!PuedeEscribir()) {
    // Without the right, a stored query can still be opened and read, but its text cannot be typed
    // over and the table list is hidden. The handlers that run, generate or load text check the
    // right again themselves.
    mmSQL->SetReadOnly(true);
    pnlEstructura->SetVisible(false);
  }
  // Tries to connect only when there is no connection yet; without one the table list stays empty.
  if (state_.Connected() || state_.ConnectDB()) TraeEstructura();
  bNuevo = true;
  Nuevo();
}

bool TfrmConsultasPersonalizadas::PuedeEscribir() const { return state_.TraeMarvek(kDerechoConsultas); }

// Blanks the record's fields only. bNuevo, the grid and resultado_ stay as they were, so a caller
// that starts a new record must set bNuevo itself.
void TfrmConsultasPersonalizadas::Nuevo() {
  ClaveConsulta = 0;
  lblClaveConsulta->SetCaption("");
  edDescripcionConsulta->SetText("");
  lblReportFile->SetCaption("");
  mmSQL->SetText("");
}

// Gives the next free key, not the last one used: with 41 as the highest stored key it returns 42.
int TfrmConsultasPersonalizadas::UltimaClave() {
  employees::SqlCommand query("Select Max(ClaveConsulta) as UltimaClave From Consultas");
  const auto rows = query.Rows(state_.Session());
  if (rows.empty()) return 0;
  return static_cast<int>(ui::ValueToInt(rows[0][0])) + 1;
}

bool TfrmConsultasPersonalizadas::ExisteClaveConsulta(int claveConsulta) {
  employees::SqlCommand query("Select Count(*) as Existe From Consultas Where ClaveConsulta = :ClaveConsulta");
  query.Bind("ClaveConsulta", claveConsulta);
  return query.Scalar(state_.Session()) > 0;
}

bool TfrmConsultasPersonalizadas::ExisteConsulta(int claveConsulta) { return ExisteClaveConsulta(claveConsulta); }

void TfrmConsultasPersonalizadas::TraeEstructura() {
  std::vector<std::string> tablas;
  Lectura(state_, kModulo, "Error al leer la estructura", [&] {
    // rdb$relations holds views as well as tables, so both are listed. A null system flag counts
    // as 0, the mark of a user's own relation, and Trim removes the padding of the fixed-width
    // name.
    employees::SqlCommand query(
        "Select Trim(rdb$relation_name) From rdb$relations Where Coalesce(rdb$system_flag, 0) = 0 Order By 1");
    for (const employees::DbRow& row : query.Rows(state_.Session())) {
      const std::string name = ui::ValueText(row[0]);
      // btnSeleccionaTablasYCamposClick puts quotes around a name without doubling any inside it,
      // so names that contain a quote are left out.
      if (name.find('"') == std::string::npos) tablas.push_back(name);
    }
  });
  lbTablas->SetItems(std::move(tablas));
}

// Clears the window first, so key 0 or a record that is gone leaves it blank with ClaveConsulta at
// 0. bNuevo is not touched; the result tells the caller whether a record was loaded.
bool TfrmConsultasPersonalizadas::TraeConsulta(int claveConsulta) {
  Nuevo();
  if (claveConsulta == 0) return false;
  bool found = false;
  Lectura(state_, kModulo, "Error al leer la tabla Consultas", [&] {
    soci::session& db = state_.Session();
    std::string descripcion, archivo;
    // ReportFile and SQL may be null, and SOCI throws on a null column read without an indicator.
    // Either null ends up as an empty text.
    soci::indicator ia = soci::i_ok, is = soci::i_ok;
    soci::blob sql(db);
    soci::statement st =
        (db.prepare << "Select DescripcionConsulta, ReportFile, SQL From Consultas Where ClaveConsulta=:ClaveConsulta ",
         soci::into(descripcion), soci::into(archivo, ia), soci::into(sql, is), soci::use(claveConsulta, "ClaveConsulta"));
    st.execute();
    if (!st.fetch()) return;
    found = true;
    std::string texto;
    if (is == soci::i_ok && sql.get_len() > 0) {
      texto.resize(sql.get_len());
      sql.read(0, texto.data(), texto.size());
    }
    // The window is filled only after the blob has been read whole, so an error before this point
    // leaves it blank instead of half loaded.
    ClaveConsulta = claveConsulta;
    lblClaveConsulta->SetCaption(std::to_string(ClaveConsulta));
    edDescripcionConsulta->SetText(descripcion);
    lblReportFile->SetCaption(ia == soci::i_ok ? archivo : "");
    mmSQL->SetText(texto);
  });
  if (!found) Mensaje("Esta Consulta no ha sido registrada");
  return found;
}

void TfrmConsultasPersonalizadas::btnNuevoClick() {
  Nuevo();
  bNuevo = true;
  // This key is only a preview for the label. btnGuardarClick takes a new one inside its own
  // transaction, as another operator may have used this one by then.
  Lectura(state_, kModulo, "Error al leer la tabla Consultas", [&] { ClaveConsulta = UltimaClave(); });
  lblClaveConsulta->SetCaption(std::to_string(ClaveConsulta));
}

void TfrmConsultasPersonalizadas::btnGuardarClick() {
  // An open record can lose its key when TraeConsulta finds nothing: the key drops to 0 while
  // bNuevo stays false, and there is then no row to update.
  if (!bNuevo && ClaveConsulta == 0) return Mensaje("Seleccione el Registro que desea Modificar");
  if (Trim(edDescripcionConsulta->Text()).empty()) return Mensaje("Falta la descripción de la Consulta");
  if (!state_.ConnectDB()) return;
  soci::session& db = state_.Session();
  bool existe = true;
  // Only a check that succeeded and found no row stops the save. If the check itself fails, existe
  // does not count and the write goes on to succeed or report its own error.
  if (!bNuevo && Lectura(state_, kModulo, "Error al leer la tabla Consultas",
                         [&] { existe = ExisteClaveConsulta(ClaveConsulta); }) && !existe)
    return Mensaje("La Consulta ha sido suprimido por otro medio");
  const bool nuevo = bNuevo;
  int clave = ClaveConsulta;
  const bool ok = Escribe(db, [&] {
    // The key is worked out again here: if the label shows 42 and someone else has stored 42
    // meanwhile, this record becomes 43. It stays in a local until the commit, so a failed save
    // leaves ClaveConsulta as it was.
    if (nuevo) clave = UltimaClave();
    // The text goes into its blob as written.
    const std::string texto = mmSQL->Text(), descripcion = edDescripcionConsulta->Text(),
                      archivo = lblReportFile->Caption(), login = state_.gLogin;
    soci::blob sql(db);
    if (!texto.empty()) sql.write(0, texto.data(), texto.size());
    std::tm fecha = Now().ToTm();
    // Both statements use the same six parameter names, so one list of bindings serves either;
    // they are matched by name, not by position. SOCI refers to the bound variables until the
    // statement runs at the end of this expression, which is why the control texts were put in
    // locals first.
    db << (nuevo ? "Insert Into Consultas (ClaveConsulta,DescripcionConsulta,UserName,SQL,ReportFile,Fecha) Values "
                   "(:ClaveConsulta,:DescripcionConsulta,:UserName,:SQL,:ReportFile,:Fecha) "
                 : "Update Consultas Set DescripcionConsulta=:DescripcionConsulta,UserName=:UserName, SQL=:SQL,"
                   "ReportFile=:ReportFile,Fecha=:Fecha Where ClaveConsulta=:ClaveConsulta "),
        soci::use(clave, "ClaveConsulta"), soci::use(descripcion, "DescripcionConsulta"), soci::use(login, "UserName"),
        soci::use(sql, "SQL"), soci::use(archivo, "ReportFile"), soci::use(fecha, "Fecha");
  });
  if (!ok) return;
  ClaveConsulta = clave;
  lblClaveConsulta->SetCaption(std::to_string(ClaveConsulta));
  Mensaje(nuevo ? "El registro ha sido Añadido" : "El registro ha sido Modificado");
  // From here on the record exists, so the next save updates it instead of inserting a second one.
  bNuevo = false;
}

void TfrmConsultasPersonalizadas::btnSuprimirClick() {
  if (ClaveConsulta == 0) return Mensaje("Seleccione el Registro que desea Suprimir");
  if (!state_.ConnectDB()) return;
  bool existe = true;
  // As in the save, only a successful check that finds no row ends here, before the operator is
  // asked anything.
  if (Lectura(state_, kModulo, "Error al leer la tabla Consultas", [&] { existe = ExisteConsulta(ClaveConsulta); }) &&
      !existe)
    return Mensaje("La consulta ha sido suprimida por otro medio");
  if (!AskYesNoNo("¿Desea suprimir este registro de la DB?", ui::MessageKind::Information)) return;
  soci::session& db = state_.Session();
  const int clave = ClaveConsulta;
  if (!Escribe(db, [&] {
        employees::SqlCommand command("Delete From Consultas Where ClaveConsulta=:ClaveConsulta ");
        command.Bind("ClaveConsulta", clave);
        command.Execute(db);
      }))
    return;
  Mensaje("El registro ha sido Suprimido");
  // The window goes back to a blank record, and bNuevo must follow: with key 0 and bNuevo false
  // the next save would be refused.
  Nuevo();
  bNuevo = true;
}

void TfrmConsultasPersonalizadas::sbSeleccionaConsultasClick() {
  if (!state_.ConnectDB()) return;
  employees::OpenPicker(std::make_unique<TfrmSeleccionarConsultas>(state_), "ConsultasPersonalizadas", *this,
                        sbSeleccionaConsultas);
  if (ClaveConsulta > 0) bNuevo = false;
}

// A quick check of words before any connection is made; a text that passes can still be refused
// later and come back to TerminaConsulta as ConsultaNoPermitida. The words are matched as
// substrings, so a column called fecha_update also stops the query.
bool TfrmConsultasPersonalizadas::RevisaTexto(const std::string& text) const {
  const std::string lower = ToLowerAscii(text);
  if (Trim(text).empty() || !Contiene(lower, "select")) {
    Mensaje("Escriba un comando SQL válido. Ejemplo: Select * From Empleados");
    return false;
  }
  for (const char* word : {"insert", "select into", "update", "delete", "create"})
    if (Contiene(lower, word)) {
      Mensaje("Este comando no esta permitido");
      return false;
    }
  return true;
}

void TfrmConsultasPersonalizadas::bbEjecutarClick() {
  // A run in course keeps its place until TerminaConsulta releases it.
  if (enCurso_) return;
  if (!PuedeEscribir()) return Mensaje("No tiene permiso para ejecutar consultas");
  const std::string text = mmSQL->Text();
  if (!RevisaTexto(text)) return;
  // The old rows go before anything can fail, so after an error or a cancelled run neither the
  // grid nor a report can show them as the new query's.
  resultado_ = {};
  cxGridConsulta->Clear();
  ConnectionParams params;
  try {
    // Done before the run is created, because finding the login needs the window's own session and
    // a missing password throws. Either failure ends here with no run started.
    params = ConexionDeConsulta(state_.Params(), schema::QueryLogin(state_.Session()));
  } catch (const std::exception& e) {
    RegistraError(kModulo, "Error al ejecutar la consulta", e.what());
    return ErrorDeDatos(e.what());
  }
  // enCurso_ owns the run and also marks the window as busy. The callback holds a bare this, so it
  // must not be called once the window is gone.
  enCurso_ = std::make_unique<ConsultaEnSegundoPlano>(params, text, LeeLimitesConsulta(),
                                                      [this](DesenlaceConsulta d) { TerminaConsulta(std::move(d)); });
  MuestraEjecutando(true);
}

void TfrmConsultasPersonalizadas::MuestraEjecutando(bool ejecutando) {
  bbEjecutar->SetEnabled(!ejecutando);
  btnCancelar->SetEnabled(ejecutando);
}

// Takes the outcome by value because the next step destroys the run that delivered it. The run is
// released and the buttons restored before any message, so each way out leaves the window ready
// for another query.
void TfrmConsultasPersonalizadas::TerminaConsulta(DesenlaceConsulta desenlace) {
  enCurso_.reset();
  MuestraEjecutando(false);
  try {
    // Rethrown so that its type picks the answer. The two specific types must be caught before
    // std::exception, their common base, which would otherwise take them all.
    if (desenlace.error) std::rethrow_exception(desenlace.error);
  } catch (const ConsultaNoPermitida& e) {
    return Mensaje(e.what());
  } catch (const ConsultaInterrumpida& e) {
    RegistraError(kModulo, "Consulta detenida", e.what());
    return Mensaje(e.what());
  } catch (const std::exception& e) {
    return ErrorDeDatos(e.what());
  }
  resultado_ = std::move(desenlace.consulta.resultado);
  // Returns before the grid is built, so a query without rows shows no column headings either.
  if (resultado_.filas.empty()) return Mensaje("Su consulta no tiene resultados");
  MuestraResultado();
  if (desenlace.consulta.recortada)
    Mensaje("Se muestran los primeros " + std::to_string(resultado_.filas.size()) + " registros");
}

// Expects a grid already emptied by bbEjecutarClick, since columns are added to those present, and
// at least one row, since the first one gets the focus.
void TfrmConsultasPersonalizadas::MuestraResultado() {
  for (std::size_t i = 0; i < resultado_.columnas.size(); ++i) {
    ui::Column c;
    // Captions can repeat, as in a join that selects Nombre from two tables, so columns are named
    // by position: col0 and col1 under the same heading.
    c.name = "col" + std::to_string(i);
    c.caption = resultado_.columnas[i];
    cxGridConsulta->AddColumn(c);
  }
  // resultado_ keeps its rows after this, because printing reads them from there and not from the
  // grid.
  cxGridConsulta->SetRows(resultado_.filas);
  cxGridConsulta->FitColumns();
  cxGridConsulta->SetFocusedRow(0);
}

void TfrmConsultasPersonalizadas::btnSeleccionaTablasYCamposClick() {
  if (!PuedeEscribir()) return;
  const std::string tabla = lbTablas->Text();
  // Without a chosen table there is nothing to generate.
  if (tabla.empty()) return;
  // A name stored with lower-case letters is found only when quoted.
  const bool quoted = tabla != ToUpperAscii(tabla);
  // EMPLEADOS gives Select First 100 * From EMPLEADOS, while a table stored as Empleados differs
  // from its upper-case form and is written "Empleados". The text in the editor is replaced, not
  // added to.
  mmSQL->SetText("Select First 100 * From " + (quoted ? "\"" + tabla + "\"" : tabla));
}

void TfrmConsultasPersonalizadas::btnSeleccionarArchivoClick() {
  // Cleared before the dialog opens, so cancelling it is the way to remove the design from a
  // query. The label is the only place the path is kept: saving and printing both read it from
  // there.
  lblReportFile->SetCaption("");
  // The folder is joined without a separator, so gAppPath has to end with one.
  const auto file = ui::OpenFileDialog("", {{"*.fr4", {"*.fr4", "*.fr3"}}}, state_.gAppPath + "Reportes");
  if (file) lblReportFile->SetCaption(*file);
}

void TfrmConsultasPersonalizadas::btnExportaXMLClick() { ExportaGridXML(*cxGridConsulta, kTituloExportes); }
void TfrmConsultasPersonalizadas::btnExportaTXTClick() { ExportaGridTXT(*cxGridConsulta, kTituloExportes); }
void TfrmConsultasPersonalizadas::btnExportaHTMLClick() { ExportaGridHTML(*cxGridConsulta, kTituloExportes); }

report::ReportData TfrmConsultasPersonalizadas::DatosReporte() const {
  report::ReportData data;
  // A design has to refer to the rows and variables by the names given here, so renaming one
  // affects the design files too.
  data.Add(DataSetDe(resultado_, "frxDBDataset"));
  data.SetVariable("Empresa", state_.gRFC + " " + state_.gRazonSocial);
  data.SetVariable("Version", TraeVersion());
  // The file's name only: where the database lies on the server is not the operators' business.
  data.SetVariable("DataBaseName", std::filesystem::path(state_.gDataBase).filename().string());
  data.SetVariable("UserName", state_.gLogin);
  data.SetVariable("DescripcionConsulta", edDescripcionConsulta->Text());
  return data;
}

// Prints the rows of the last run without running the query again, even if the text has changed
// since. With key 0 it returns without a message; a key previewed by btnNuevoClick is enough,
// saved or not.
void TfrmConsultasPersonalizadas::mnuImprimirClick() {
  if (ClaveConsulta == 0) return;
  if (resultado_.filas.empty()) return Mensaje("No hay datos en la consulta");
  if (Trim(lblReportFile->Caption()).empty()) return Mensaje("¡No se ha definido un Reporte!");
  try {
    // A missing file, a malformed design or a failure while filling it all end in the catch below,
    // before any preview opens.
    auto design = std::make_shared<const report::ReportDesign>(report::ParseReportDesign(report::ReadDesignFile(lblReportFile->Caption())));
    TfrmVistaPreviaReporte preview(report::FillReport(design, DatosReporte()), edDescripcionConsulta->Text());
    preview.ShowModal();
  } catch (const std::exception& e) {
    RegistraError(kModulo, "Error al imprimir", e.what());
    ErrorBox(e.what());
  }
}

void TfrmConsultasPersonalizadas::mnuAbrirClick() {
  // Needed although the editor is read-only for these operators, because the menu stays available
  // to them and SetText is called from code.
  if (!PuedeEscribir()) return Mensaje("No tiene permiso para ejecutar consultas");
  const auto file = ui::OpenFileDialog("", {{"sql", {"*.sql"}}});
  if (!file || file->empty()) return Mensaje("Seleccione un archivo válido");
  try {
    // Only the text changes; key and description stay, so a later save stores the file's text in
    // the record that is open. If reading fails, the editor keeps what it had.
    mmSQL->SetText(report::ReadDesignFile(*file));
  } catch (const std::exception& e) {
    ErrorBox(e.what());
  }
}

// Needs no right, as it only writes out the text in the editor. Closing the dialog without a name
// gets the same message as an empty name.
void TfrmConsultasPersonalizadas::mnuGuardarComoClick() {
  const auto file = ui::SaveFileDialog("", {{"sql", {"*.sql"}}}, "", "*.sql");
  if (!file || file->empty()) return Mensaje("Seleccione un archivo válido");
  try {
    report::WriteDesignFile(*file, mmSQL->Text());
  } catch (const std::exception& e) {
    ErrorBox(e.what());
  }
}

}  // namespace marvek::reports
