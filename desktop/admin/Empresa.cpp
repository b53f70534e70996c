/*
 * Loads the company row into a form, lets the user edit the unlocked fields and writes the row
 * back, recording the save in the audit trail. The constructor builds the controls and ends in
 * FormCreate, which reads the row through TraeEmpresa; btnGuardarClick passes the edited values to
 * UpdateEmpresa. The state works in two steps: the number in edClaveEstado is only a proposal
 * until TraeEstado finds it in the table and copies it to the caption of lblClaveEstado, which is
 * the key that gets saved. UpdateEmpresa also brings the program's running audit flag in line with
 * the checkbox.
 */
#include "Empresa.h"

#include "Bitacora.h"
#include "CataloguePickers.h"
#include "Marcas.h"
#include "MainState.h"
#include "ProgramImages.h"
#include "SqlCommand.h"
#include "Text.h"

namespace marvek::admin {
namespace {

constexpr const char* kTitle = "Marvek";

// The first characters of a text, trimmed, for a column of that width.
std::string Cut(const std::string& text, std::size_t characters) {
  // Cutting is done on code points, not bytes, so an accented letter is never split: "Peña" cut to
  // 3 gives "Peñ", although the ñ takes two bytes in UTF-8. A shorter text passes whole.
  const std::u32string chars = DecodeUtf8(Trim(text));
  return EncodeUtf8(std::u32string_view(chars).substr(0, characters));
}

// Gives the form "Jalisco (Jal.)", used both when the company is loaded and when a state is
// confirmed.
std::string StateName(const ui::Value& name, const ui::Value& shortName) {
  return ui::ValueText(name) + " (" + ui::ValueText(shortName) + ")";
}

}  // namespace

TfrmEmpresa::TfrmEmpresa(MainState& state) : ui::Form("TfrmEmpresa"), state_(state) {
  SetCaption("Empresa");
  SetDefaultCloseAction(ui::CloseAction::Free);
  ui::Panel* top = Add<ui::Panel>("pnlTop", ui::Layout::Row);
  btnGuardar = top->Add<ui::Button>("btnGuardar", "Guardar");
  btnGuardar->SetHint("Guardar");
  btnGuardar->SetImageIndex(imagen::kGuardar);
  btnMarcas = top->Add<ui::Button>("btnMarcas", "Marcas de Biométricos");
  btnMarcas->SetHint("Marcas de Biométricos");

  ui::GroupBox* datos = Add<ui::GroupBox>("gbEmpresa", "Empresa");
  edEmpresa = AddEdit(*datos, "edEmpresa", "Razón Social: ");
  edRFC = AddEdit(*datos, "edRFC", "RFC: ");
  edSolicitante = AddEdit(*datos, "edSolicitante", "Contacto: ");
  edTelefono = AddEdit(*datos, "edTelefono", "Teléfono:");
  edEMail = AddEdit(*datos, "edEMail", "eMail: ");
  // The RFC is left out on purpose of the loop's list, so it stays editable. The locked fields are
  // still bound in UpdateEmpresa, which writes their text back with the rest.
  for (ui::Edit* e : {edEmpresa, edSolicitante, edTelefono, edEMail}) e->SetReadOnly(true);
  cbBitacora = datos->Add<ui::CheckBox>("cbBitacora", "Acivar Bitácora: ");

  ui::GroupBox* direccion = Add<ui::GroupBox>("gbDireccion", "Dirección");
  edCalle = AddEdit(*direccion, "edCalle", "Calle: ");
  edNumeroExterior = AddEdit(*direccion, "edNumeroExterior", "No. Exterior: ");
  edNumeroInterior = AddEdit(*direccion, "edNumeroInterior", "No. Interior: ");
  edColonia = AddEdit(*direccion, "edColonia", "Colonia: ");
  edCP = AddEdit(*direccion, "edCP", "C.P.: ");
  edLocalidad = AddEdit(*direccion, "edLocalidad", "Localidad: ");
  edMunicipio = AddEdit(*direccion, "edMunicipio", "Municipio: ");
  edEntidad = AddEdit(*direccion, "edEntidad", "Entidad: ");
  edCiudad = AddEdit(*direccion, "edCiudad", "Ciudad: ");
  ui::Panel* estado = direccion->Add<ui::Panel>("pnlEstado", ui::Layout::Row);
  estado->Add<ui::Label>("lblEstadoTitulo", "Estado: ")->SetWidth(130);
  edClaveEstado = estado->Add<ui::NumberEdit>("edClaveEstado");
  edClaveEstado->SetWidth(70);
  btnSeleccionarEstado = estado->Add<ui::Button>("btnSeleccionarEstado", "...");
  btnSeleccionarEstado->SetHint("Seleccionar Estado");
  lblClaveEstado = estado->Add<ui::Label>("lblClaveEstado");
  lblClaveEstado->SetWidth(50);
  lblEstado = estado->Add<ui::Label>("lblEstado");
  lblEstado->SetStretch(true);
  Add<ui::Panel>("pnlRelleno")->SetStretch(true);
  pnlMensaje = Add<ui::Label>("pnlMensaje");

  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnMarcas->OnClick = [this] { btnMarcasClick(); };
  btnSeleccionarEstado->OnClick = [this] { btnSeleccionarEstadoClick(); };
  // Enter is what confirms a typed key. The focus stays on the field whether or not the state was
  // found, so another number can be tried at once.
  edClaveEstado->OnEnterKey = [this] {
    TraeEstado(static_cast<int>(edClaveEstado->IntValue()));
    SetActiveControl(edClaveEstado);
  };
  // The RFC is the first field of the form that accepts typing. FormCreate has to come last
  // because loading writes into the controls created above.
  SetActiveControl(edRFC);
  FormCreate();
}

// Builds one labelled line and returns its edit. The names derive from the edit's: "edRFC" sits in
// "pnledRFC" beside the label "lbledRFC". The fixed label width lines up the edits of a group.
ui::Edit* TfrmEmpresa::AddEdit(ui::Control& parent, const char* name, const char* caption) {
  ui::Panel* row = parent.Add<ui::Panel>(std::string("pnl") + name, ui::Layout::Row);
  row->Add<ui::Label>(std::string("lbl") + name, caption)->SetWidth(130);
  auto* edit = row->Add<ui::Edit>(name);
  edit->SetStretch(true);
  return edit;
}

void TfrmEmpresa::FormCreate() {
  TraeEmpresa();
  pnlMensaje->SetCaption("");
}

void TfrmEmpresa::TraeEmpresa() {
  if (!state_.ConnectDB()) return;
  try {
    // The columns are read by position below, so a change in this list must be repeated in the
    // indexes. The left join keeps the company row even when its state key has no match in
    // Estados.
    employees::SqlCommand query(
        "Select EM.RazonSocial, EM.RFC, EM.Solicitante, EM.Telefono1, EM.eMail, EM.Bitacora, EM.Calle, "
        "EM.NumeroExterior, EM.NumeroInterior, EM.Colonia, EM.CP, EM.Localidad, EM.Municipio, EM.Entidad, "
        "EM.Ciudad, EM.ClaveEstado, ES.Estado, ES.EstadoAbreviado From Empresa EM Left Join Estados ES On "
        "(EM.ClaveEstado = ES.ClaveEstado) Where ID = 1");
    const std::vector<employees::DbRow> rows = query.Rows(state_.Session());
    // Without a company row the controls keep what they had.
    if (rows.empty()) return;
    const employees::DbRow& r = rows.front();
    ui::Edit* const edits[] = {edEmpresa, edRFC, edSolicitante, edTelefono, edEMail};
    // Columns 0 to 4, in the order of the array.
    for (int i = 0; i < 5; ++i) edits[i]->SetText(ui::ValueText(r[i]));
    cbBitacora->SetChecked(ui::ValueToInt(r[5]) != 0);
    ui::Edit* const address[] = {edCalle,     edNumeroExterior, edNumeroInterior, edColonia, edCP,
                                 edLocalidad, edMunicipio,      edEntidad,        edCiudad};
    // The address starts at column 6, after the audit switch in 5: i = 0 reads Calle and i = 8
    // reads Ciudad from column 14.
    for (int i = 0; i < 9; ++i) address[i]->SetText(ui::ValueText(r[6 + i]));
    const long long estado = ui::ValueToInt(r[15]);
    // With no state name the caption stays blank instead of showing empty parentheses.
    lblEstado->SetCaption(ui::ValueText(r[16]).empty() ? "" : StateName(r[16], r[17]));
    // The stored key counts as confirmed, so saving without touching the state writes the same key
    // again.
    lblClaveEstado->SetCaption(std::to_string(estado));
    edClaveEstado->SetValue(static_cast<double>(estado));
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraStamp() + "|Empresa|Error" + e.what());
  }
}

// Confirms a state key: only a key found in Estados reaches lblClaveEstado, and with it the next
// save. Returns false for zero, an unknown key or a failed query, each with its message or log
// entry.
bool TfrmEmpresa::TraeEstado(int key) {
  if (key == 0) {
    ui::MessageInformation("La clave no puede ser cero", kTitle);
    return false;
  }
  try {
    employees::SqlCommand query("Select Estado, EstadoAbreviado From Estados Where ClaveEstado = :Clave");
    query.Bind("Clave", key);
    const std::vector<employees::DbRow> rows = query.Rows(state_.Session());
    if (rows.empty()) {
      lblEstado->SetCaption("");
      ui::MessageInformation("La clave del Estado " + std::to_string(key) + " no ha sido registrada", kTitle);
      return false;
    }
    lblEstado->SetCaption(StateName(rows.front()[0], rows.front()[1]));
    lblClaveEstado->SetCaption(std::to_string(key));
    edClaveEstado->SetValue(key);
    return true;
  } catch (const std::exception& e) {
    RegistraError("Empresa", "Error al leer la tabla Estados", e.what());
    return false;
  }
}

void TfrmEmpresa::btnGuardarClick() {
  // Clears the result of an earlier save, so an old success text does not stand beside a new
  // error.
  pnlMensaje->SetCaption("");
  if (UpdateEmpresa()) {
    pnlMensaje->SetCaption("Se actualizarón los datos");
  } else {
    ui::MessageError("Error al actualizar la empresa, consulte la bitácora", kTitle);
  }
}

bool TfrmEmpresa::UpdateEmpresa() {
  if (!state_.ConnectDB()) return false;
  // Read once, so the value stored in the row and the one that drives the audit flag below are the
  // same.
  const bool audit = cbBitacora->Checked();
  try {
    employees::SqlCommand update(
        "Update Empresa Set RazonSocial = :RazonSocial, RFC = :RFC, Solicitante = :Solicitante, "
        "Telefono1 = :Telefono, eMail = :eMail, Bitacora = :Bitacora, Calle = :Calle, "
        "NumeroExterior = :NumeroExterior, NumeroInterior = :NumeroInterior, Colonia = :Colonia, CP = :CP, "
        "Localidad = :Localidad, Municipio = :Municipio, Entidad = :Entidad, Ciudad = :Ciudad, "
        "ClaveEstado = :ClaveEstado, CURP = '' Where ID = 1");
    // The four read-only texts are trimmed and cut to the given number of characters; the other
    // texts are bound as typed. The state comes from the confirmed caption, so a number typed
    // without Enter is not saved.
    update.Bind("RazonSocial", Cut(edEmpresa->Text(), 98))
        .Bind("RFC", edRFC->Text())
        .Bind("Solicitante", Cut(edSolicitante->Text(), 118))
        .Bind("Telefono", Cut(edTelefono->Text(), 28))
        .Bind("eMail", Cut(edEMail->Text(), 248))
        .Bind("Bitacora", audit ? 1 : 0)
        .Bind("Calle", edCalle->Text())
        .Bind("NumeroExterior", edNumeroExterior->Text())
        .Bind("NumeroInterior", edNumeroInterior->Text())
        .Bind("Colonia", edColonia->Text())
        .Bind("CP", edCP->Text())
        .Bind("Localidad", edLocalidad->Text())
        .Bind("Municipio", edMunicipio->Text())
        .Bind("Entidad", edEntidad->Text())
        .Bind("Ciudad", edCiudad->Text())
        .Bind("ClaveEstado", employees::KeyOfText(lblClaveEstado->Caption()));
    // The audit flag changes only after this write: an exception leaves through the catch with
    // gBitacoraActiva untouched.
    update.Write(state_.Session());
  } catch (const std::exception& e) {
    RegistraError("Empresa", "Error al actualizar datos de la empresa", e.what());
    return false;
  }
  // The switch's events once the row holds it: turning it off is recorded while it is still on.
  if (audit) {
    state_.gBitacoraActiva = 1;
    state_.RegBitacora(69, "");
  } else {
    state_.RegBitacora(70, "");
    state_.gBitacoraActiva = 0;
  }
  // Follows in both cases, when gBitacoraActiva already has its new value.
  state_.RegBitacora(68, "");
  return true;
}

void TfrmEmpresa::btnSeleccionarEstadoClick() {
  // The form hands itself over as the opener, and its TraeEstado override is the way a chosen key
  // enters the form.
  employees::OpenPicker(employees::NewCataloguePicker(state_, "TfrmSeleccionarEstados"), "Empresa", *this);
}

void TfrmEmpresa::btnMarcasClick() {
  auto frmMarcas = std::make_unique<TfrmMarcas>();
  // Modal, so the restart notice appears only once the dialog has closed.
  frmMarcas->ShowModal();
  ui::MessageInformation("Para aplicar los cambios deberá reiniciar la aplicación", kTitle);
}

}  // namespace marvek::admin
