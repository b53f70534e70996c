/*
 * Runs the synchronisation as four steps in a fixed order: clock, time zones, groups, users. A
 * step is a Step value given to RunStep, which loads the terminal list, calls the step's routine
 * for one terminal after another, counts the results and reports them. The routines work through
 * CZKEM and signal refused items through itemRefused_, which RunStep folds into the result.
 * Everything runs inside the button's click handler, so the ProcessMessages calls in the reporting
 * methods are what let a click on Cancelar set bCancelar.
 */
#include "Sincronizar.h"

#include <soci/soci.h>

#include <filesystem>

#include "AppPath.h"
#include "Bitacora.h"
#include "HelpPage.h"
#include "Text.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Sincronizar";
constexpr int kConceptoSincronizar = 56;  // "Propagó Usuarios a Terminales"

// The constant 0 stands in the place of ClaveZA, so both selects have the same seven columns and
// ReadTerminals can read them by the same indexes.
const char* const kTerminalsSql =
    "select Estacion, Descripcion, IP, Port, Modelo, Serial, 0 from Terminales "
    "where IP not like '%USB%' order by Estacion";
// A terminal in several zones comes once per zone; one in no zone once with zone 0.
const char* const kTerminalZonesSql =
    "select t.Estacion, t.Descripcion, t.IP, t.Port, t.Modelo, t.Serial, coalesce(z.ClaveZA, 0) "
    "from Terminales t left join ZonasTerminal z on z.Estacion = t.Estacion "
    "where t.IP not like '%USB%' order by t.Estacion, z.ClaveZA";

// SOCI throws when a null is read as a string, so a null column becomes empty text here.
std::string TextOf(const soci::row& row, std::size_t i) {
  return row.get_indicator(i) == soci::i_null ? std::string() : row.get<std::string>(i);
}

}  // namespace

TfrmSincronizar::TfrmSincronizar(ZkHost host) : ui::Form("TfrmSincronizar"), host_(std::move(host)) {
  SetCaption("Sincronizar");
  SetWidth(900);
  SetHeight(600);
  ui::Panel* bar = Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnSincronizar = bar->Add<ui::Button>("btnSincronizar", "Iniciar Sincronización");
  btnSincronizar->SetHint("Sincronizar");
  btnSincronizar->OnClick = [this] { btnSincronizarClick(); };
  btnCancelar = bar->Add<ui::Button>("btnCancelar", "Cancelar");
  btnCancelar->SetEnabled(false);
  // The click just raises the flag. RunStep looks at it before the next terminal, so the terminal
  // being written is finished first.
  btnCancelar->OnClick = [this] { bCancelar = true; };
  pbTerminales = bar->Add<ui::ProgressBar>("pbTerminales");
  lblProgreso = bar->Add<ui::Label>("lblProgreso", "");
  pcSincronizar = Add<ui::PageControl>("pcSincronizar");
  pcSincronizar->SetStretch(true);
  tsStatus = pcSincronizar->AddPage("tsStatus", "Status");
  mmStatus = tsStatus->Add<ui::Memo>("mmStatus");
  mmStatus->SetReadOnly(true);
  mmStatus->SetStretch(true);
  tsInfo = pcSincronizar->AddPage("tsInfo", "Como Sincronizar las Terminales ZKTeco y Marvek");
  rvInfo = tsInfo->Add<ui::HtmlView>("rvInfo");
  rvInfo->SetStretch(true);
  // Has to come last, since it uses the pages and the HTML view created above.
  FormCreate();
}

TfrmSincronizar::~TfrmSincronizar() = default;

void TfrmSincronizar::FormCreate() {
  pcSincronizar->SetActivePageIndex(0);
  // Looked up beside the executable, not in whatever folder the program was started from.
  const std::string file = AppPath() + kSyncGuideName;
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) rvInfo->Navigate(file);
  else ui::ShowMessage("No se pudo cargar el archivo " + file);
}

// Writes to the memo and the text log, then processes messages so that the memo repaints and a
// waiting click is handled.
void TfrmSincronizar::AddLine(const std::string& text, bool spaced) {
  mmStatus->SetText(mmStatus->Text() + text + (spaced ? "\n\n" : "\n"));
  EscribeBitacora(BitacoraEvento({kModule, text}));
  ui::ProcessMessages();
}

// Goes to the memo alone. The result line that follows names the station again and is the one that
// reaches the log.
void TfrmSincronizar::AddHeader(const std::string& text) {
  mmStatus->SetText(mmStatus->Text() + text + "\n\n");
  ui::ProcessMessages();
}

void TfrmSincronizar::btnSincronizarClick() {
  // Messages are processed during a run, so this handler could be entered again while the first
  // call is still on the stack.
  if (running_) return;
  if (ui::AskYesNo("Esta Sincroniza las Zonas Horarias, Grupos, Zonas de Marvek y Perfil de Marvek de Usuarios,\n"
                   "¿Esta seguro continuar?",
                   "Marvek ¡Advertencia!", ui::Answer::No, ui::MessageKind::Warning) != ui::Answer::Yes)
    return;
  running_ = true;
  // Cleared for each run, otherwise a cancel from the previous one would stop this one after its
  // first step.
  bCancelar = false;
  updated_ = failed_ = usersWritten_ = 0;
  btnSincronizar->SetEnabled(false);
  btnCancelar->SetEnabled(true);
  ui::WaitCursor wait;
  AddLine("Iniciando sincronización...");
  bool ok = true;
  // Groups refer to time zones by number, and users refer to groups and time zones, so a step
  // comes after those it depends on.
  for (bool (TfrmSincronizar::*step)() :
       {&TfrmSincronizar::FechaHora, &TfrmSincronizar::ZonasHorarias, &TfrmSincronizar::Grupos,
        &TfrmSincronizar::Usuarios}) {
    // RunStep gives true when it is cancelled, so the flag is tested here as well to end the loop.
    // Terminals that fail do not clear ok; they are counted in failed_.
    ok = (this->*step)() && !bCancelar;
    if (!ok) break;
  }
  if (bCancelar) AddLine("Proceso cancelado por el usuario");
  AddLine(ok ? "Fin del Proceso" : "Fin del Proceso con Errores");
  RecordRun();
  lblProgreso->SetCaption("");
  btnCancelar->SetEnabled(false);
  btnSincronizar->SetEnabled(true);
  running_ = false;
}

// Called after cancelled and broken-off runs too. The counts are per terminal row and step, not
// per terminal: three terminals in one zone each, with no failures, give 12 updated.
void TfrmSincronizar::RecordRun() {
  host_.state.RegBitacora(kConceptoSincronizar, "Sincronizar: " + std::to_string(updated_) +
                                                    " actualizadas, " + std::to_string(failed_) + " con error, " +
                                                    std::to_string(usersWritten_) + " usuarios escritos");
}

// Loads the whole list before a terminal is contacted, which leaves the session free for the
// routines' own queries. Exceptions go to RunStep.
std::vector<SyncTerminal> TfrmSincronizar::ReadTerminals(bool byZone) {
  std::vector<SyncTerminal> list;
  soci::rowset<soci::row> rs = host_.state.Session().prepare << (byZone ? kTerminalZonesSql : kTerminalsSql);
  for (const soci::row& row : rs) {
    SyncTerminal t;
    t.estacion = row.get<int>(0);
    t.descripcion = TextOf(row, 1);
    t.ip = Trim(TextOf(row, 2));
    t.port = row.get<int>(3);
    t.modelo = TextOf(row, 4);
    t.serial = TextOf(row, 5);
    t.claveZA = row.get<int>(6);
    list.push_back(std::move(t));
  }
  return list;
}

std::string TfrmSincronizar::ResultText(int code, const Step& step) const {
  switch (code) {
    case kSincActualizada: return " => Actualizada";
    case kSincProtegida: return " => Terminal protegida por password";
    // The wording differs per step; steps whose routine never gives this code leave the text
    // empty.
    case kSincSinControl: return step.unsupportedText;
    default: return " => Status: Error";
  }
}

// done is the number of terminals already finished, so with five terminals the first shows "0 de
// 5" and RunStep's closing call shows "5 de 5".
void TfrmSincronizar::ShowProgress(const Step& step, std::size_t done, std::size_t total) {
  pbTerminales->SetRange(0, static_cast<int>(total));
  pbTerminales->SetPosition(static_cast<int>(done));
  lblProgreso->SetCaption(Trim(step.lead) + ": " + std::to_string(done) + " de " + std::to_string(total));
  ui::ProcessMessages();
}

// False only when the list cannot be read or is empty, which ends the whole run. A terminal's
// failure is counted and the next one is tried.
bool TfrmSincronizar::RunStep(const Step& step) {
  std::vector<SyncTerminal> list;
  try {
    list = ReadTerminals(step.byZone);
  } catch (const std::exception& e) {
    AddLine(std::string("Error al leer la tabla Terminales|Error: |") + e.what());
    return false;
  }
  if (list.empty()) {
    AddLine(BitacoraStamp() + "|No hay Terminales Registradas");
    return false;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (bCancelar) return true;
    const SyncTerminal& t = list[i];
    ShowProgress(step, i, list.size());
    AddHeader("Estación: " + std::to_string(t.estacion) + " en  " + t.ip);
    // Reset per row, so a refusal on one terminal does not mark the next as failed.
    itemRefused_ = false;
    int code = step.routine(t);
    // Routines carry on after a refused item and still answer kSincActualizada; the flag turns
    // that into an error here. A terminal without access control counts as updated, since there is
    // nothing to write to it.
    if (code == kSincActualizada && itemRefused_) code = kSincError;
    (code == kSincActualizada || code == kSincSinControl ? updated_ : failed_)++;
    AddLine(step.lead + std::to_string(t.estacion) + ", Descripción: " + t.descripcion + ", Modelo: " + t.modelo +
            ", Serial: " + t.serial + ResultText(code, step));
    // Relies on the select's order by Estacion. Station 7 in zones 1 and 4 gives two neighbouring
    // rows, and only the second is followed by another station or the end of the list.
    const bool lastOfTerminal = i + 1 == list.size() || list[i + 1].estacion != t.estacion;
    if (step.byZone && lastOfTerminal) ListOutsiders(t);
  }
  ShowProgress(step, list.size(), list.size());
  return true;
}

bool TfrmSincronizar::FechaHora() {
  return RunStep({"Fecha y Hora a la Estación ",
                  [this](const SyncTerminal& t) { return EscribeFechaHora(t.estacion, t.ip, t.port); }, "", false});
}

bool TfrmSincronizar::ZonasHorarias() {
  return RunStep({"Zonas Horarias a la Estación ",
                  [this](const SyncTerminal& t) { return EscribeZH(t.estacion, t.ip, t.port); },
                  " => Esta terminal no soporta Zonas Horarias", false});
}

bool TfrmSincronizar::Grupos() {
  return RunStep({"Grupos a la Estación ",
                  [this](const SyncTerminal& t) { return EscribeGrupos(t.estacion, t.ip, t.port); },
                  " => Esta terminal no soporta Grupos de Marvek", false});
}

// The one step that runs by zone: the routine is called once per terminal and zone, and RunStep
// lists the outsiders after the terminal's last zone.
bool TfrmSincronizar::Usuarios() {
  return RunStep({"Usuarios a la Estación ",
                  [this](const SyncTerminal& t) { return EscribeTerminal(t.estacion, t.ip, t.claveZA, t.port); },
                  "", true});
}

}  // namespace marvek::zkteco
