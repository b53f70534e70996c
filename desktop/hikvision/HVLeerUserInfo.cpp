/*
 * Shows a window that copies users with their fingerprints, faces and cards from one chosen
 * HIKVISION terminal into the database. The start button opens an HVJob; GetUsers writes the
 * device and the wanted numbers as request files and runs the helper; ReadUsers then adds or
 * updates employees and terminal users from users.dat. The biometric imports follow on the same
 * job, whose folder must live until they finish. The memo mmRango is the list of numbers to ask
 * for, filled by the range button or, if blank, by GetUsers.
 */
#include "HVLeerUserInfo.h"

#include "HVFiles.h"
#include "HVJob.h"
#include "HVTextos.h"
#include "HVUsuarios.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "PickerContract.h"
#include "SqlCommand.h"
#include "Text.h"

namespace marvek::hikvision {
namespace {

using employees::SqlCommand;

constexpr const char* kWarning = "Marvek ¡Advertencia!";

// True for an empty text as well, so the mask may be left empty.
bool DigitsOnly(const std::string& text) { return text.find_first_not_of("0123456789") == std::string::npos; }

}  // namespace

TfrmHVLeerUserInfo::TfrmHVLeerUserInfo(MainState& state) : ui::Form("TfrmHVLeerUserInfo"), state_(state) {
  SetCaption("HIKVISION. Leer datos e información biométrica");
  SetWidth(950);
  SetHeight(620);
  header = std::make_unique<TerminalHeader>(*this, "Usuario:");
  ui::Panel* range = Add<ui::Panel>("pnlRango", ui::Layout::Row);
  range->Add<ui::Label>("lblIDINI", "Leer emplados del  ");
  edIDINI = range->Add<ui::NumberEdit>("edIDINI", 1);
  edIDINI->SetDecimals(0);
  edIDINI->SetRange(1, 2147483647);
  range->Add<ui::Label>("lblIDFIN", "al");
  edIDFIN = range->Add<ui::NumberEdit>("edIDFIN", 100);
  edIDFIN->SetDecimals(0);
  edIDFIN->SetRange(1, 2147483647);
  range->Add<ui::Label>("lblMascara", "Máscara: ");
  edMascara = range->Add<ui::Edit>("edMascara", "00000000");
  edMascara->SetMaxLength(20);
  btnRango = range->Add<ui::Button>("btnRango", "Rango");
  btnLimpiar = range->Add<ui::Button>("btnLimpiar", "Limpiar");
  btnIniciar = range->Add<ui::Button>("btnIniciar", "Iniciar lectura");
  ui::Panel* body = Add<ui::Panel>("pnlCuerpo", ui::Layout::Row);
  body->SetStretch(true);
  gcUsuarios = body->Add<ui::Grid>("gcUsuarios");
  gcUsuarios->SetStretch(true);
  mmRango = body->Add<ui::Memo>("mmRango");
  mmRango->SetReadOnly(true);
  mmRango->SetWidth(160);
  pnlStatus = Add<ui::Label>("pnlStatus");
  edSegundos = Add<ui::NumberEdit>("edSegundos", kEsperaLectura);
  // The field is hidden, so the wait stays at its initial kEsperaLectura, yet GetUsers still takes
  // the value from here.
  edSegundos->SetVisible(false);

  // A mask with anything but digits is replaced: "00a0" becomes "00000000", and blanks alone
  // become an empty mask. Both replacements pass DigitsOnly, so a change event raised by SetText
  // itself goes no further.
  edMascara->OnChange = [this] {
    if (!DigitsOnly(edMascara->Text())) edMascara->SetText(Trim(edMascara->Text()).empty() ? "" : "00000000");
  };
  header->btnSeleccionaEstaciones->OnClick = [this] { SeleccionaEstacion(); };
  btnRango->OnClick = [this] { btnRangoClick(); };
  btnLimpiar->OnClick = [this] { mmRango->SetText(""); };
  btnIniciar->OnClick = [this] { btnIniciarClick(); };

  for (const char* c : {"ID", "Nombre", "Status"})
    gcUsuarios->AddColumn({.name = c, .caption = std::string(c) == "ID" ? "Clave" : std::string(c) == "Status" ? "Status " : c});
  header->Clear();
  // A default terminal is loaded at opening if its number is above zero and the database connects;
  // otherwise the header stays cleared until the operator picks one.
  if (const int estacion = LeeDefaultDeviceEnroll(); estacion > 0 && state_.ConnectDB()) TraeEstacion(estacion);
}

bool TfrmHVLeerUserInfo::TraeEstacion(int estacion) { return header->TraeEstacion(state_, estacion); }

void TfrmHVLeerUserInfo::SeleccionaEstacion() {
  employees::OpenPicker(std::make_unique<TfrmHVSeleccionarEstaciones>(state_), "HVLeerUserInfo", *this,
                        header->btnSeleccionaEstaciones);
}

void TfrmHVLeerUserInfo::btnRangoClick() {
  std::string lines;
  // The counter is a long long because the upper limit may be 2147483647, where an int would
  // overflow on the last increment. A start above the end gives an empty list.
  for (long long n = edIDINI->IntValue(); n <= edIDFIN->IntValue(); ++n)
    lines += (lines.empty() ? "" : "\n") + NumeroConMascara(edMascara->Text(), static_cast<int>(n));
  mmRango->SetText(lines);
}

bool TfrmHVLeerUserInfo::ExisteEmpleado(int clave) {
  return Leido(state_, "Leer User Info de HIKVISION", "Error al leer la tabla Empleados", false, [&] {
    SqlCommand q("Select Count(*) as Existe From Empleados Where ClaveEmpleado = :ClaveEmpleado ");
    return q.Bind("ClaveEmpleado", clave).Scalar(state_.Session()) > 0;
  });
}

// The terminal supplies just a number and a name, so the other columns get fixed blanks, zeros and
// 'F'. The full name goes into Nombre, with both surname columns left empty.
bool TfrmHVLeerUserInfo::InsertEmpleado(int id, const std::string& nombre) {
  return EnTransaccion(state_.Session(), "Leer User Info HIKVISION", "Error al actualizar al Empleado en la DB", [&] {
    SqlCommand insert(
        "Insert Into Empleados (Status, ClaveEmpleado, Referencia, SeguroSocial, TipoRelacion, RFC, CURP, Nombre, "
        "ApellidoPaterno, ApellidoMaterno, ClaveDepartamento, ClavePuesto, ClavePlan, Calle, Colonia, Municipio, "
        "TelefonoCasa, EMail, Sexo) Values (0, :ClaveEmpleado, '', '', 0, '', '', :Nombre, '', '', 0, 0, 0, '', '', "
        "'', '', '', 'F')");
    insert.Bind("ClaveEmpleado", id).Bind("Nombre", nombre).Execute(state_.Session());
  });
}

bool TfrmHVLeerUserInfo::GetUsers(HVJob& job) {
  const TerminalHV& t = *header->Terminal();
  if (Trim(t.ip).empty()) return ErrorBox("Falta la IP de la Terminal"), false;
  if (Trim(t.userName).empty()) return ErrorBox("Se requiere el Nombre del Administrador de la Terminal"), false;
  if (Trim(t.password).empty()) return ErrorBox("Se requiere el Password de la Terminal"), false;
  if (!job.AddDevice(DeviceOf(t))) return false;
  // A blank memo is filled from the two range fields with plain numbers: 1 to 3 gives "1", "2",
  // "3", without the mask that the range button applies. The memo is then the one source for the
  // requests below.
  if (Trim(mmRango->Text()).empty()) {
    std::string lines;
    for (long long n = edIDINI->IntValue(); n <= edIDFIN->IntValue(); ++n)
      lines += (lines.empty() ? "" : "\n") + std::to_string(n);
    mmRango->SetText(lines);
  }
  for (const std::string& line : Split(mmRango->Text(), '\n'))
    if (!Trim(line).empty()) job.AddRango(Trim(line));
  // No cancel flag is passed, so the wait ends with an answer or by running out of rounds.
  const JobEnd end = job.Run("getUsers", {}, TextosLectura(t.ip), static_cast<int>(edSegundos->IntValue()),
                             [this](const std::string& s) {
                               pnlStatus->SetCaption(s);
                               ui::ProcessMessages();
                             });
  if (end != JobEnd::Answered) return false;
  pnlStatus->SetCaption(job.Answer());
  return true;
}

void TfrmHVLeerUserInfo::ReadUsers(const std::string& archivo) {
  for (const std::string& line : LeeLineas(archivo)) {
    const auto answer = ParseUserAnswer(line);
    if (!answer) continue;
    UsuarioHV u = UsuarioDeRespuesta(*answer);
    u.nombre = Trim(answer->nombre);
    u.localUIRight = answer->rol == "admin" ? 1 : 0;
    // A start date before 2000 is not taken as a real one and gives way to the default start.
    if (u.fechaIni.Year() < 2000) u.fechaIni = InicioPorOmision();
    // The terminal's own verify mode wins; if it sent none, the mode is 2 when HacesRostro() is
    // true and 8 otherwise.
    u.verifyMode = !Trim(answer->verifyMode).empty() ? HVSetVerifyMode(Trim(answer->verifyMode))
                                                     : (header->HacesRostro() ? 2 : 8);
    // Asked before the insert and kept, because afterwards the employee exists in either case and
    // the grid could no longer tell "Nuevo" from "Actualizado".
    const bool existia = ExisteEmpleado(u.id);
    if (!existia) {
      // If the employee cannot be inserted, the user is skipped: no terminal user is written and
      // no row is shown.
      if (!InsertEmpleado(u.id, u.nombre)) continue;
      InsertUsuario(state_, u.id, u.nombre, u.password);
    }
    // Runs for new and known employees alike, since the insert above carries just number, name and
    // password. The row appears after this succeeds, so the grid lists completed users.
    if (!UpdateUsuario(state_, u)) continue;
    gcUsuarios->AddRow({static_cast<long long>(u.id), u.nombre, std::string(existia ? "Actualizado" : "Nuevo")});
  }
}

void TfrmHVLeerUserInfo::btnIniciarClick() {
  if (!header->Chosen()) return InfoBox("Seleccione una Terminal");
  if (Trim(header->lblIP->Caption()).empty()) return InfoBox("Seleccione una Terminal con IP válida");
  // Existing database records get overwritten, so No is the preselected answer.
  if (ui::AskYesNo("Se actualizaran los datos de la DB con los de la Terminal. ¿Continuar? ", kWarning, ui::Answer::No,
                   ui::MessageKind::Warning) != ui::Answer::Yes)
    return;
  btnIniciar->SetEnabled(false);
  gcUsuarios->ClearRows();
  {
    // The inner block ends the job, and with it the cleaning and release of the folder, before the
    // button is enabled for another run. If the folder was already held, the job's constructor has
    // told the operator, so nothing more is shown here.
    HVJob job;
    if (job.Held() && GetUsers(job)) {
      if (job.Exists("users.dat")) ReadUsers(job.PathOf("users.dat"));
      // These imports come after ReadUsers, so employees new to the database are already there
      // when their biometric data arrives. They run even when the helper left no users.dat.
      HVUpdateAllFP(state_, job);
      HVUpdateAllFaces(state_, job);
      HVUpdateAllCards(state_, job);
    }
  }
  btnIniciar->SetEnabled(true);
}

}  // namespace marvek::hikvision
