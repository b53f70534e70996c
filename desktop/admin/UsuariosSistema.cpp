/*
 * Runs the window that creates, loads, changes and deletes system users, keeping two things in
 * step: the row in UsuariosSistema and the login on the database server. The constructor builds
 * the data page, then the rights pages from the shared tables, wires the buttons and starts with a
 * blank user. TraeUsuario loads a row into the fields; lblLogin then holds its login, and saving
 * and deleting take a non-empty lblLogin to mean a loaded user. Saving validates first, then
 * writes login and row in an order that depends on whether the row exists, and grants the role
 * last.
 */
#include "UsuariosSistema.h"

#include "Bitacora.h"
#include "EditButtons.h"
#include "CataloguePickers.h"
#include "Installation.h"
#include "LocationLookup.h"
#include "MainMarvek.h"
#include "MainState.h"
#include "ProgramImages.h"
#include "RightsBoxes.h"
#include "ServerLogins.h"
#include "SqlCommand.h"
#include "Text.h"
#include "TextCipher.h"

namespace marvek::admin {
namespace {

constexpr const char* kModule = "Usuarios del Sistema";
constexpr const char* kTitle = "Marvek";
// Position of cbUsuarios in RightBoxes; it mirrors cbGestionaUsuarios.
constexpr int kUsuariosRight = 55;

// The four scope keys: catalogue, picker, texts.
struct ScopeKind {
  const employees::LocationKind& location;
  const char* picker;
  const char* notFound;
  const char* keyZero;
};

// The order is department, position, branch, cost centre. The index is the kind given to
// TraeUbicacion, and the group arrays and the key columns read by TraeUsuario follow the same
// order, so they must change together.
const ScopeKind kScopes[] = {
    {employees::kDepartamento, "TfrmSeleccionarDepartamentos", "La clave de departamento ", "Seleccione un Departamento"},
    {employees::kPuesto, "TfrmSeleccionarPuestos", "La clave de puesto ", "Seleccione un Puesto"},
    {employees::kSucursal, "TfrmSeleccionarSucursales", "La clave de sucursal ", "Seleccione una Sucursal"},
    {employees::kCentroDeCosto, "TfrmSeleccionarCentrosDeCosto", "La clave del centro de costo ",
     "Seleccione un Centro de Costo"},
};

void Info(const std::string& text) { ui::MessageInformation(text, kTitle); }
void Fail(const std::string& text) { ui::MessageError(text, kTitle); }

}  // namespace

TfrmUsuariosSistema::TfrmUsuariosSistema(MainState& state) : ui::Form("TfrmUsuariosSistema"), state_(state) {
  SetCaption("Usuarios");
  SetDefaultCloseAction(ui::CloseAction::Free);
  ui::Panel* top = Add<ui::Panel>("pnlTop", ui::Layout::Row);
  const EditButtons edit = AddEditButtons(*top);
  btnNuevo = edit.btnNuevo;
  btnGuardar = edit.btnGuardar;
  btnSuprimir = edit.btnSuprimir;
  top->Add<ui::Label>("lblLoginTitulo", "Login: ");
  edLogin = top->Add<ui::Edit>("edLogin");
  // Same limit as kMaxLogin, beyond which CheckLogin refuses the login.
  edLogin->SetMaxLength(20);
  edLogin->SetWidth(160);
  lblLogin = top->Add<ui::Label>("lblLogin");
  lblLogin->SetWidth(160);
  btnSeleccionarUsuarios = top->Add<ui::Button>("btnSeleccionarUsuarios", "Seleccionar Usuarios");
  btnSeleccionarUsuarios->SetHint("Seleccionar Usuarios");

  pcUsuarios = Add<ui::PageControl>("pcUsuarios");
  pcUsuarios->SetStretch(true);
  // The "ts" names are what BuildRightsPages searches for, so the pages must exist before it runs.
  for (const char* tab : UserTabs()) pcUsuarios->AddPage("ts" + std::string(tab), tab);
  BuildDataPage(pcUsuarios->Page(0));
  BuildRightsPages();
  pnlMensaje = Add<ui::Label>("pnlMensaje");

  btnNuevo->OnClick = [this] { btnNuevoClick(); };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  btnSeleccionarUsuarios->OnClick = [this] { btnSeleccionarUsuariosClick(); };
  // Comes last because Nuevo, called from here, touches the edits, key groups and rights boxes
  // built above.
  FormCreate();
}

void TfrmUsuariosSistema::BuildDataPage(ui::TabSheet& page) {
  auto addEdit = [&page](const char* name, const char* caption) {
    ui::Panel* row = page.Add<ui::Panel>(std::string("pnl") + name, ui::Layout::Row);
    row->Add<ui::Label>(std::string("lbl") + name, caption)->SetWidth(130);
    auto* edit = row->Add<ui::Edit>(name);
    edit->SetWidth(260);
    return edit;
  };
  edNombre = addEdit("edNombre", "Nombre: ");
  edApellidoPaterno = addEdit("edApellidoPaterno", "A. Paterno: ");
  edApellidoMaterno = addEdit("edApellidoMaterno", "A. Materno: ");
  edPasswordA = addEdit("edPasswordA", "Password: ");
  edPasswordB = addEdit("edPasswordB", "Confirmar: ");
  // Zero on the first pass and one on the second, which names the buttons imgVePasswordA and
  // imgVePasswordB in step with their fields.
  int i = 0;
  for (ui::Edit* edit : {edPasswordA, edPasswordB}) {
    edit->SetPassword(true);
    ui::Button* eye = edit->Parent()->Add<ui::Button>(i++ ? "imgVePasswordB" : "imgVePasswordA");
    eye->SetHint("Ver Password");
    eye->SetImageIndex(imagen::kVerPassword);
    // Shows what was typed only while the button is held down.
    eye->OnMouseDown = [edit] { edit->SetPassword(false); };
    eye->OnMouseUp = [edit] { edit->SetPassword(true); };
    (eye->Name() == "imgVePasswordA" ? imgVePasswordA : imgVePasswordB) = eye;
  }
  cbGestionaUsuarios = page.Add<ui::CheckBox>("cbGestionaUsuarios", "Gestiona Usuarios");
  // The box stays hidden and is driven through right 55 on the rights pages; WriteRow still stores
  // its state as Nivel.
  cbGestionaUsuarios->SetVisible(false);
  gbRestringirMarvek = page.Add<ui::GroupBox>("gbRestringirMarvek", "Solo podrá ver a los Empleados de:");
  gbRestringirMarvek->SetVisible(false);
  using employees::AddConfirmedKeyGroup;
  departamento = AddConfirmedKeyGroup(*gbRestringirMarvek, "Departamento: ", "edClaveDepartamento",
                                      "sbSeleccionaDepartamento", "Seleccionar Departamento",
                                      "lblClaveDepartamento", "lblDescripcionDepartamento");
  puesto = AddConfirmedKeyGroup(*gbRestringirMarvek, "Puesto: ", "edClavePuesto", "sbSeleccionaPuesto",
                                "Seleccionar Puesto", "lblClavePuesto", "lblDescripcionPuesto");
  sucursal = AddConfirmedKeyGroup(*gbRestringirMarvek, "Sucursal: ", "edClaveSucursal", "sbSeleccionaSucursal",
                                  "Seleccionar Sucursal", "lblClaveSucursal", "lblDescripcionSucursal");
  centroDeCosto = AddConfirmedKeyGroup(*gbRestringirMarvek, "Centro de Costo: ", "edClaveCentroDeCosto",
                                       "sbSeleccionaCentroDeCosto", "Seleccionar Centro de Costo",
                                       "lblClaveCentroDeCosto", "lblDescripcionCentroDeCosto");
  employees::ConfirmedKeyGroup* groups[] = {&departamento, &puesto, &sucursal, &centroDeCosto};
  // The handlers copy k but refer to g, which is safe to keep after the loop because the groups
  // are members of the form.
  for (int k = 0; k < 4; ++k) {
    employees::ConfirmedKeyGroup& g = *groups[k];
    g.OnLookup([this, k](int key) { return TraeUbicacion(k, key); });
    g.sbSelecciona->OnClick = [this, k, &g] { OpenScopePicker(kScopes[k].picker, *g.sbSelecciona); };
  }
  // Copies the state to right 55. The boxes it reaches do not exist until BuildRightsPages has
  // run, so nothing may change this box earlier.
  cbGestionaUsuarios->OnChange = [this] {
    // Done before the guard, so the scope group also follows a change that came from right 55.
    gbRestringirMarvek->SetVisible(cbGestionaUsuarios->Checked());
    if (coupling_) return;
    // While the flag is set, the partner's own handler returns at once; without it the two boxes
    // would keep calling each other's handlers.
    coupling_ = true;
    RightBox(kUsuariosRight).SetChecked(cbGestionaUsuarios->Checked());
    coupling_ = false;
  };
}

// Creates the check boxes in table order and appends them to rights_, which makes index i of
// rights_ character i of the rights string.
void TfrmUsuariosSistema::BuildRightsPages() {
  // The type needs the admin:: prefix because inside the class RightBox means the member function.
  for (const admin::RightBox& box : RightBoxes()) {
    // The tab in the table must be one of UserTabs, since the page found here is used straight
    // away.
    ui::TabSheet* page = dynamic_cast<ui::TabSheet*>(pcUsuarios->Find(std::string("ts") + box.tab));
    ui::Panel* row = page->Add<ui::Panel>(std::string("pnl") + box.name, ui::Layout::Row);
    ui::CheckBox* check = row->Add<ui::CheckBox>(box.name, box.caption);
    if (box.hasIcon) {
      // Skips the "cb" prefix: cbEmpleados gets the button imgEmpleados.
      ui::Button* icon = row->Add<ui::Button>(std::string("img") + (box.name + 2));
      icon->SetHint(box.caption);
      icon->SetImageIndex(imagen::kAceptar);
      icon->OnClick = [check] { check->SetChecked(!check->Checked()); };
    }
    rights_.push_back(check);
  }
  for (const RightGroupButton& group : RightGroupButtons()) {
    ui::TabSheet* page = dynamic_cast<ui::TabSheet*>(pcUsuarios->Find(std::string("ts") + group.tab));
    ui::Button* button = page->Add<ui::Button>(group.name, group.caption);
    button->SetHint(group.caption);
    // The reference to group outlives the loop because it points into the static table.
    button->OnClick = [this, &group] {
      for (int p : group.positions) RightBox(p).SetChecked(!RightBox(p).Checked());
    };
  }
  // The other direction of the coupling: checking right 55 checks cbGestionaUsuarios, whose
  // handler then shows the scope group and stops at the guard.
  RightBox(kUsuariosRight).OnChange = [this] {
    if (coupling_) return;
    coupling_ = true;
    cbGestionaUsuarios->SetChecked(RightBox(kUsuariosRight).Checked());
    coupling_ = false;
  };
}

void TfrmUsuariosSistema::FormCreate() {
  const TfrmMainMarvek* main = TfrmMainMarvek::Instance();
  // The last page is Expedientes. Without a main window, or with its btnModulo hidden, the page is
  // hidden, yet its boxes remain in rights_ and are still saved.
  pcUsuarios->Page(static_cast<int>(UserTabs().size()) - 1).SetVisible(main && main->btnModulo->Visible());
  pcUsuarios->SetActivePageIndex(0);
  // The result is not needed here: saving and deleting connect again and stop if that fails.
  state_.ConnectDB();
  Nuevo();
}

// Blanking lblLogin is what turns the form back to a new user, because btnGuardarClick and
// btnSuprimirClick read the loaded login from there.
void TfrmUsuariosSistema::Nuevo() {
  pnlMensaje->SetCaption("");
  lblLogin->SetCaption("");
  for (ui::Edit* e : {edNombre, edApellidoPaterno, edApellidoMaterno, edPasswordA, edPasswordB}) e->SetText("");
  for (employees::ConfirmedKeyGroup* g : {&departamento, &puesto, &sucursal, &centroDeCosto}) {
    g->edClave->SetValue(0);
    g->Clear();
  }
  // A new user starts with every right checked, including 55, so the scope group is shown as well.
  InitOpciones(true);
}

void TfrmUsuariosSistema::InitOpciones(bool value) {
  for (ui::CheckBox* box : rights_) box->SetChecked(value);
}

std::string TfrmUsuariosSistema::EncodeMarveks() const {
  std::vector<bool> checked;
  for (const ui::CheckBox* box : rights_) checked.push_back(box->Checked());
  return EncodeRights(checked);
}

// Clears the boxes first, then checks those the string grants, so nothing of the previously shown
// user remains.
void TfrmUsuariosSistema::DecodeMarveks(const std::string& marveks) {
  InitOpciones(false);
  const std::vector<bool> checked = DecodeRights(marveks);
  for (std::size_t i = 0; i < checked.size(); ++i)
    if (checked[i]) rights_[i]->SetChecked(true);
}

// Returns false when the login has no row or when reading fails; the failure is logged. The picker
// passes its chosen login here.
bool TfrmUsuariosSistema::TraeUsuario(const std::string& login) {
  try {
    employees::SqlCommand query(
        "Select Nombre, ApellidoPaterno, ApellidoMaterno, Nivel, Marveks, ClaveDepartamento, ClavePuesto, "
        "ClaveSucursal, ClaveCentroDeCosto From UsuariosSistema Where Lower(Login) = :Login");
    // Both sides are in lower case, so the login is found however it was typed.
    query.Bind("Login", ToLowerAscii(Trim(login)));
    const std::vector<employees::DbRow> rows = query.Rows(state_.Session());
    // Leaves before any field is touched, so the user on screen stays as it was.
    if (rows.empty()) return false;
    const employees::DbRow& r = rows.front();
    pnlMensaje->SetCaption("");
    lblLogin->SetCaption(Trim(login));
    edLogin->SetText("");
    edNombre->SetText(ui::ValueText(r[0]));
    edApellidoPaterno->SetText(ui::ValueText(r[1]));
    edApellidoMaterno->SetText(ui::ValueText(r[2]));
    // The server keeps the password; an empty field leaves it as it is.
    edPasswordA->SetText("");
    edPasswordB->SetText("");
    const std::string marveks = Trim(ui::ValueText(r[4]));
    // A shorter text is not decoded: the operator is told and the boxes are left unchecked, so no
    // right is shown that was not read.
    if (marveks.size() > 79) {
      DecodeMarveks(DescifraTexto(marveks, CurrentInstallation().rightsPassphrase));
    } else {
      Info("Error al recuperar los marveks");
      InitOpciones(false);
    }
    // Runs after the rights are decoded, so if Nivel and right 55 disagree, Nivel wins and the
    // coupling carries it to the box.
    cbGestionaUsuarios->SetChecked(ui::ValueToInt(r[3]) != 0);
    employees::ConfirmedKeyGroup* groups[] = {&departamento, &puesto, &sucursal, &centroDeCosto};
    for (int k = 0; k < 4; ++k) {
      // Columns 5 to 8 are the four scope keys in the order of kScopes; k = 2 reads column 7, the
      // branch.
      const int key = static_cast<int>(ui::ValueToInt(r[5 + k]));
      groups[k]->edClave->SetValue(key);
      // Zero means no restriction of that kind is stored. Calling TraeUbicacion with it would show
      // the request to select one.
      if (key > 0) {
        TraeUbicacion(k, key);
      } else {
        groups[k]->Clear();
      }
    }
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraStamp() + "|Usuarios del Sistema|Error" + e.what());
    return false;
  }
}

// Looks up the description of a scope key and confirms the key in its group; true only when it was
// confirmed. An unregistered key blanks the description and tells the operator, while a read error
// is only logged.
bool TfrmUsuariosSistema::TraeUbicacion(int kind, int key) {
  const ScopeKind& scope = kScopes[kind];
  employees::ConfirmedKeyGroup* groups[] = {&departamento, &puesto, &sucursal, &centroDeCosto};
  employees::ConfirmedKeyGroup& g = *groups[kind];
  if (key == 0) {
    Info(scope.keyZero);
    g.Clear();
    return false;
  }
  try {
    const std::optional<std::string> description = employees::ReadDescription(state_, scope.location, key);
    if (!description) {
      g.lblDescripcion->SetCaption("");
      Info(scope.notFound + std::to_string(key) + " no ha sido registrada");
      return false;
    }
    g.Confirm(key, " " + *description);
    return true;
  } catch (const std::exception& e) {
    RegistraError(kModule, std::string("Error al leer la tabla ") + scope.location.table, e.what());
    return false;
  }
}

// The numbers are indexes into kScopes.
bool TfrmUsuariosSistema::TraeDepartamento(int key) { return TraeUbicacion(0, key); }
bool TfrmUsuariosSistema::TraePuesto(int key) { return TraeUbicacion(1, key); }
bool TfrmUsuariosSistema::TraeSucursal(int key) { return TraeUbicacion(2, key); }
bool TfrmUsuariosSistema::TraeCentroDeCosto(int key) { return TraeUbicacion(3, key); }

void TfrmUsuariosSistema::OpenScopePicker(const char* picker, ui::Control& button) {
  employees::OpenPicker(employees::NewCataloguePicker(state_, picker), "UsuariosSistema", *this, &button);
}

void TfrmUsuariosSistema::btnSeleccionarUsuariosClick() {
  employees::OpenPicker(std::make_unique<TfrmSeleccionarUsuariosSistema>(state_), "UsuariosSistema", *this,
                        btnSeleccionarUsuarios);
}

// A failed count is logged and also answers false.
bool TfrmUsuariosSistema::ExisteLogin(const std::string& login) {
  try {
    employees::SqlCommand query("Select count(*) From UsuariosSistema Where Login = :Login");
    query.Bind("Login", Trim(login));
    return query.Scalar(state_.Session()) > 0;
  } catch (const std::exception& e) {
    RegistraError(kModule, "", e.what());
    return false;
  }
}

void TfrmUsuariosSistema::btnNuevoClick() {
  Nuevo();
  // Set after Nuevo, which blanks the caption.
  pnlMensaje->SetCaption("Editando nuevo registro");
  SetActiveControl(edLogin);
}

// Checks everything before the first write. An existing row gets its password and then its data; a
// new one gets its server login and then its row. The role is granted at the end in both cases, so
// a user saved earlier without it receives it on the next save.
void TfrmUsuariosSistema::btnGuardarClick() {
  const std::string loaded = Trim(lblLogin->Caption());
  // A loaded login takes precedence over the edit, so typing another name there does not rename or
  // redirect the save.
  const std::string login = loaded.empty() ? Trim(edLogin->Text()) : loaded;
  const std::string password = Trim(edPasswordA->Text());
  const LoginCheck check = CheckLogin(login);
  if (check != LoginCheck::Ok && check != LoginCheck::Reserved) return Info(LoginCheckMessage(check));
  if (Trim(edNombre->Text()).empty()) return Info("Falta el Nombre del Usuario");
  // The scope keys are settled before any write because WriteRow stores what the groups hold.
  if (!employees::ConfirmPendingKeys({&departamento, &puesto, &sucursal, &centroDeCosto})) return;
  if (!state_.ConnectDB()) return;
  ServerLogins server(state_.Session());
  // Stays false when the look-up fails, and the save then asks for a password even for a loaded
  // user.
  bool serverKnows = false;
  try {
    serverKnows = server.Exists(login);
  } catch (const std::exception& e) {
    RegistraError(kModule, "", e.what());
  }
  // A loaded user whose server login exists keeps its password when none is typed.
  const bool keepsPassword = !loaded.empty() && serverKnows && password.empty() && Trim(edPasswordB->Text()).empty();
  // For example, a loaded user known to the server, with both password fields blank, passes; a new
  // user, or a loaded one whose server login is missing, must have a password typed.
  if (password.empty() && !keepsPassword) return Info("Falta el Password del Usuario");
  if (password != Trim(edPasswordB->Text())) return Info("El primer password no es igual al segundo");
  if (check == LoginCheck::Reserved) return Info(LoginCheckMessage(check));

  pnlMensaje->SetCaption("Actualizando datos...");
  // Lets the caption be painted before the database calls block the window.
  ui::ProcessMessages();
  const bool rowExists = ExisteLogin(login);
  if (rowExists) {
    // The password first: new rights never stand without the change they came with.
    if (!keepsPassword && !WriteServerLogin(login, password))
      return Fail("Error al añadir (Create) el usuario, consulte la bitácora");
    // If this fails, a password changed just before stays changed, since the server statement has
    // been committed.
    if (!WriteRow(login, true)) return Fail("Error al modificar el usuario, consulte la bitácora");
  } else {
    // The login first: a row without its server login would be a user who cannot sign in.
    if (!WriteServerLogin(login, password)) return Fail("Error al añadir (Create) el usuario, consulte la bitácora");
    if (!WriteRow(login, false)) {
      // Takes back only a login the server did not report before this save; one it already knew is
      // kept.
      if (!serverKnows) {
        try {
          server.Drop(login);
        } catch (const std::exception& e) {
          RegistraError(kModule, "Error al dropear al usuario", e.what());
        }
      }
      return Fail("Error al añadir el usuario, consulte la bitácora");
    }
  }
  // Login and row are already written here. A failure leaves them in place, and saving again
  // repeats the grant.
  try {
    server.GrantSuiteRole(login);
  } catch (const std::exception& e) {
    RegistraError(kModule, "Error al dar derechos", e.what());
    pnlMensaje->SetCaption("");
    return Fail("Error al dar derechos al usuario, consulte la bitácora");
  }
  pnlMensaje->SetCaption("Se actualizarón los datos");
}

// Makes the server login carry this password, whether it has to be created or altered; false when
// both ways failed.
bool TfrmUsuariosSistema::WriteServerLogin(const std::string& login, const std::string& password) {
  ServerLogins server(state_.Session());
  bool exists = false;
  try {
    exists = server.Exists(login);
  } catch (const std::exception& e) {
    RegistraError(kModule, "", e.what());
  }
  const auto create = [&] {
    try {
      server.Create(login, password);
      return true;
    } catch (const ServerLoginError& e) {
      RegistraError("DBError, Usuarios del Sistema", "Error al crear al usuario", e.what());
    } catch (const std::exception& e) {
      RegistraError(kModule, "Error al crear al usuario", e.what());
    }
    return false;
  };
  const auto alter = [&] {
    try {
      server.SetPassword(login, password);
      return true;
    } catch (const std::exception& e) {
      RegistraError(kModule, "Error al crear al usuario (Alter)", e.what());
    }
    return false;
  };
  // The look-up only decides which statement goes first; the other runs if that one fails. If
  // Exists threw, exists is false, so a login that is there after all fails to be created and is
  // then altered. The first failure stays in the log even when the second attempt succeeds.
  return exists ? (alter() || create()) : (create() || alter());
}

// Writes the form's fields to the table, with an update or an insert as the caller found the row.
bool TfrmUsuariosSistema::WriteRow(const std::string& login, bool exists) {
  try {
    employees::SqlCommand command(
        exists ? "Update UsuariosSistema Set Password = :Password, Nombre = :Nombre, ApellidoPaterno = :Paterno, "
                 "ApellidoMaterno = :Materno, Nivel = :Nivel, Marveks = :Marveks, ClaveDepartamento = :Dep, "
                 "ClavePuesto = :Puesto, ClaveCentroDeCosto = :Centro, ClaveSucursal = :Sucursal "
                 "Where Login = :Login"
               : "Insert Into UsuariosSistema (Login, Password, Nombre, ApellidoPaterno, ApellidoMaterno, Nivel, "
                 "Marveks, ClaveDepartamento, ClavePuesto, ClaveCentroDeCosto, ClaveSucursal) Values (:Login, "
                 ":Password, :Nombre, :Paterno, :Materno, :Nivel, :Marveks, :Dep, :Puesto, :Centro, :Sucursal)");
    // Both statements use the same parameter names, so one set of values serves either, whatever
    // their order in the text. The rights are enciphered with the passphrase TraeUsuario deciphers
    // them with; changing one side alone would make stored rights unreadable.
    command.Bind("Login", login)
        .Bind("Password", std::string())  // the server checks passwords; no copy is kept here
        .Bind("Nombre", edNombre->Text())
        .Bind("Paterno", edApellidoPaterno->Text())
        .Bind("Materno", edApellidoMaterno->Text())
        .Bind("Nivel", cbGestionaUsuarios->Checked() ? 1 : 0)
        .Bind("Marveks", CifraTexto(EncodeMarveks(), CurrentInstallation().rightsPassphrase))
        .Bind("Dep", departamento.Key())
        .Bind("Puesto", puesto.Key())
        .Bind("Centro", centroDeCosto.Key())
        .Bind("Sucursal", sucursal.Key());
    command.Write(state_.Session());
  } catch (const std::exception& e) {
    RegistraError(kModule, "Error al crear al usuario", e.what());
    return false;
  }
  // Reached only after a successful write: 73 records a change, 72 a new user.
  state_.RegBitacora(exists ? 73 : 72, login);
  return true;
}

bool TfrmUsuariosSistema::DeleteRow(const std::string& login) {
  try {
    employees::SqlCommand command("Delete From UsuariosSistema Where Login = :Login");
    command.Bind("Login", login);
    command.Write(state_.Session());
  } catch (const std::exception& e) {
    RegistraError(kModule, "Error al suprimir al usuario", e.what());
    return false;
  }
  state_.RegBitacora(74, login);
  return true;
}

// Deletes the loaded user, not a login merely typed in edLogin. The row goes first and the server
// login second.
void TfrmUsuariosSistema::btnSuprimirClick() {
  const std::string login = Trim(lblLogin->Caption());
  if (login.empty()) return Info("Seleccione el Usuario que desea suprimir");
  if (!state_.ConnectDB()) return;
  // The row may have been deleted elsewhere since it was loaded.
  if (!ExisteLogin(login)) return Info("El Login ya ha sido suprimido o no existe");
  // No is the default answer, so pressing Enter by habit deletes nothing.
  if (ui::AskYesNo("¿Desea suprimir este Usuario?", kTitle, ui::Answer::No, ui::MessageKind::Information) !=
      ui::Answer::Yes)
    return;
  if (!DeleteRow(login)) return Fail("Error al suprimir el usuario, consulte la bitácora");
  try {
    ServerLogins(state_.Session()).Drop(login);
  } catch (const std::exception& e) {
    RegistraError(kModule, "Error al dropear al usuario", e.what());
    // The row is already gone although the server login remains, so the form is cleared here too.
    Nuevo();
    return Fail("Error al suprimir el usuario, consulte la bitácora");
  }
  Info("Usuario suprimido");
  Nuevo();
}

}  // namespace marvek::admin
