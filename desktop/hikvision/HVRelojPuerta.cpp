/*
 * Runs two windows that each send one command to stored terminals: one sets clocks, the other
 * opens a door. Both constructors build the controls, load the grid and write a Bitacora line when
 * that fails. A command then takes the same path in both: confirm, make an HVJob, put the
 * terminals in it, run it with the hidden wait, and show progress and answer through ShowOn. The
 * clock window takes the ticked terminals, the door window a single row.
 */
#include "HVRelojPuerta.h"

#include "Bitacora.h"
#include "HVEstaciones.h"
#include "HVFiles.h"
#include "HVJob.h"
#include "HVTextos.h"
#include "MainState.h"
#include "ModuleWindow.h"

namespace marvek::hikvision {
namespace {

// Messages are processed at once because the job runs inside a click handler, and the label would
// otherwise repaint only after it ended. This also lets other clicks through during a job, which
// is why AbrirPuerta disables its grid.
void ShowOn(ui::Label& label, const std::string& text) {
  label.SetCaption(text);
  ui::ProcessMessages();
}

// The box stays hidden and serves as the place the job's wait is read from; each window passes its
// own constant.
ui::NumberEdit* HiddenWait(ui::Form& form, int seconds) {
  ui::NumberEdit* wait = form.Add<ui::NumberEdit>("edSegundos", seconds);
  wait->SetDecimals(0);
  wait->SetVisible(false);
  return wait;
}

}  // namespace

TfrmHVSincronizar::TfrmHVSincronizar(MainState& state) : ui::Form("TfrmHVSincronizar"), state_(state) {
  SetCaption("Hikvision. Sincronizar");
  SetWidth(900);
  SetHeight(500);
  ui::Panel* top = Add<ui::Panel>("pnlTop", ui::Layout::Row);
  cbSelTerminales = top->Add<ui::CheckBox>("cbSelTerminales", "Sel");
  top->Add<ui::Label>("lblHoras", "Ajuste Horas ");
  edHoras = top->Add<ui::NumberEdit>("edHoras");
  edHoras->SetDecimals(0);
  // The boxes hold no sign: they reach 12 hours and 30 minutes, and btnSumarRestar says whether
  // that is added or taken away.
  edHoras->SetRange(0, 12);
  btnSumarRestar = top->Add<ui::Button>("btnSumarRestar", "+");
  edMinutos = top->Add<ui::NumberEdit>("edMinutos");
  edMinutos->SetDecimals(0);
  edMinutos->SetRange(0, 30);
  top->Add<ui::Label>("lblMinutos", "minutos");
  btnActualizarTerminales = top->Add<ui::Button>("btnActualizarTerminales", "Iniciar");
  gcTerminales = Add<ui::Grid>("gcTerminales");
  gcTerminales->SetStretch(true);
  pnlStatus = Add<ui::Label>("pnlStatus");
  edSegundos = HiddenWait(*this, kEsperaEnroll);

  ConTickAlternable(*gcTerminales);
  cbSelTerminales->OnChange = [this] { MarcaTodas(*gcTerminales, cbSelTerminales->Checked()); };
  // The caption is the only record of the sign, and btnActualizarTerminalesClick reads it back, so
  // it must stay exactly "+" or "-".
  btnSumarRestar->OnClick = [this] { btnSumarRestar->SetCaption(btnSumarRestar->Caption() == "+" ? "-" : "+"); };
  // Minutes go in steps of 30.
  edMinutos->OnChange = [this] {
    // A typed 14 becomes 0 and 15 becomes 30. Since 0 and 30 pass untouched, the handler also
    // comes to rest if SetValue calls it again.
    const long long m = edMinutos->IntValue();
    if (m != 0 && m != 30) edMinutos->SetValue(m < 15 ? 0 : 30);
  };
  btnActualizarTerminales->OnClick = [this] { btnActualizarTerminalesClick(); };

  pnlStatus->SetCaption("");
  if (!state_.ConnectDB() || !OpenDataTerminales())
    EscribeBitacora(BitacoraStamp() + "|Hikvision Sincronizar|Error al abrir la tabla de HVTerminales");
}

bool TfrmHVSincronizar::OpenDataTerminales() { return CargaTerminales(state_, *gcTerminales, true, "Enroll"); }

void TfrmHVSincronizar::btnActualizarTerminalesClick() {
  if (!AskYesNoNo("¡ La Fecha y la Hora las terminales seleccionadas se actualizarán !\n¿Desea continuar?")) return;
  if (gcTerminales->RowCount() == 0) return InfoBox("No hay terminales en la DB");
  HVJob job;
  if (!job.Held()) return;
  // With nothing ticked the click ends here, before a command is run.
  if (GetAllDevices(state_, job, *gcTerminales) == 0) return InfoBox("No hay Terminales seleccionados");
  const bool negativo = btnSumarRestar->Caption() == "-";
  // With the button at "-", 2 hours and 30 minutes, AjusteHora gets true, 2 and 30 and makes the
  // arguments of the command from them.
  const JobEnd end = job.Run("setTime",
                             AjusteHora(negativo, static_cast<int>(edHoras->IntValue()),
                                        static_cast<int>(edMinutos->IntValue())),
                             TextosSeleccionadas(), static_cast<int>(edSegundos->IntValue()),
                             [this](const std::string& t) { ShowOn(*pnlStatus, t); });
  if (end == JobEnd::Answered) ShowOn(*pnlStatus, job.Answer());
}

TfrmHVOpenDoor::TfrmHVOpenDoor(MainState& state) : ui::Form("TfrmHVOpenDoor"), state_(state) {
  SetCaption("Hikvision. Abrir Puerta");
  SetWidth(900);
  SetHeight(450);
  gcTerminales = Add<ui::Grid>("gcTerminales");
  gcTerminales->SetStretch(true);
  pnlStatus = Add<ui::Label>("pnlStatus");
  edSegundos = HiddenWait(*this, kEsperaPuerta);
  gcTerminales->OnCellButtonClick = [this](int row, int) { AbrirPuerta(row); };

  pnlStatus->SetCaption("");
  if (!state_.ConnectDB() || !OpenDataTerminales())
    EscribeBitacora(BitacoraStamp() + "|Abrir Puertas|Error al abrir la tabla de Terminales HIKVISION");
}

// The button column goes in at 0 after the load and moves the loaded columns one place to the
// right, so they must be found by name, as AbrirPuerta does with Descripcion. It is added even
// when the load failed.
bool TfrmHVOpenDoor::OpenDataTerminales() {
  const bool ok = CargaTerminales(state_, *gcTerminales, false, "Abrir Puertas");
  gcTerminales->InsertColumn(0, {.name = "AbrirPuerta", .caption = "Abrir Puerta", .width = 90,
                                 .kind = ui::ColumnKind::Button});
  for (int row = 0; row < gcTerminales->RowCount(); ++row)
    gcTerminales->SetCell(row, 0, std::string("Abrir Puerta"));
  return ok;
}

void TfrmHVOpenDoor::AbrirPuerta(int row) {
  ui::ProcessMessages();
  if (gcTerminales->RowCount() == 0) return;
  // A negative row with row 3 focused means row 3; with no focus it means row 0, which exists
  // because an empty grid has already returned.
  if (row < 0) row = gcTerminales->FocusedRow() >= 0 ? gcTerminales->FocusedRow() : 0;
  const std::string descripcion =
      ui::ValueText(gcTerminales->Cell(row, gcTerminales->ColumnIndex("Descripcion")));
  // Opening a door lets someone in: it is asked for, never done on one stray click.
  if (!AskYesNoNo("Se abrirá la puerta de la terminal " + descripcion + "\n¿Desea continuar?",
                  ui::MessageKind::Warning))
    return;
  HVJob job;
  if (!job.Held()) return;
  GetDevice(state_, job, EstacionDeFila(*gcTerminales, row));
  // ShowOn processes messages while the job runs, so an enabled grid could start a second door job
  // inside this one.
  gcTerminales->SetEnabled(false);
  AbrePuerta(job);
  gcTerminales->SetEnabled(true);
}

// Expects a job that already holds its terminal, put there by AbrirPuerta.
void TfrmHVOpenDoor::AbrePuerta(HVJob& job) {
  const JobEnd end = job.Run("openDoor", {}, TextosConectando(false), static_cast<int>(edSegundos->IntValue()),
                             [this](const std::string& t) { ShowOn(*pnlStatus, t); });
  if (end == JobEnd::Answered) ShowOn(*pnlStatus, job.Answer());
}

}  // namespace marvek::hikvision
