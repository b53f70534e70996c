/*
 * Runs the manual punch download for the ticked terminals and shows what it stored. InitDatos
 * makes download_ once there is a database connection, and a click on the read button does nothing
 * more than check the dates while it is missing. A run reserves an ID, passes it to
 * download_->LeeAttLogs for each ticked row and adds up the new and refused punches. However the
 * loop ends, whether finished, cancelled or broken off by an exception, EndRun closes the run row,
 * lists the run's punches and enables the button again. Messages are processed during the run,
 * which is how a click on the cancel button gets through to set bCancelar.
 */
#include "LecturaDeRegistros.h"

#include "Bitacora.h"
#include "ModuleWindow.h"
#include "Clock.h"
#include "PushStamp.h"
#include "ZkDb.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Lectura de Registros Manual";
constexpr int kConceptoLectura = 41;

}  // namespace

// The controls come first, then their handlers, and InitDatos last, because loading the terminals
// already uses gcTerminales and cbADMS.
TfrmLecturaDeRegistros::TfrmLecturaDeRegistros(ZkHost host)
    : ui::Form("TfrmLecturaDeRegistros"), host_(std::move(host)) {
  SetCaption("Lectura de Registros");
  SetWidth(1000);
  SetHeight(700);
  ui::Panel* top = Add<ui::Panel>("pnlTop", ui::Layout::Row);
  top->Add<ui::Label>("lblFechaINI", "Registros del");
  dtFechaINI = top->Add<ui::DateEdit>("dtFechaINI");
  top->Add<ui::Label>("lblFechaFIN", "al");
  dtFechaFIN = top->Add<ui::DateEdit>("dtFechaFIN");
  cbLeerTodos = top->Add<ui::CheckBox>("cbLeerTodos", "Leer todos los registros almacenados en cada terminal");
  cbLeerTodos->SetHint(
      "No recomendable si la terminal contiene miles de registros ya que la operación puede tardar horas");
  ui::Panel* gridBar = Add<ui::Panel>("pnlGridBar", ui::Layout::Row);
  cbSelTerminales = gridBar->Add<ui::CheckBox>("cbSelTerminales", "Sel");
  cbADMS = gridBar->Add<ui::CheckBox>("cbADMS", "Incluir Terminales ADMS");
  btnRefrescar = gridBar->Add<ui::Button>("btnRefrescar", "Refrescar");
  gcTerminales = Add<ui::Grid>("gcTerminales");
  gcTerminales->SetStretch(true);
  ui::Panel* buttons = Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnActualizarDB = buttons->Add<ui::Button>("btnActualizarDB", "Leer Registros");
  btnCancelar = buttons->Add<ui::Button>("btnCancelar", "Cancelar");
  pnlStatus = buttons->Add<ui::Label>("pnlStatus");
  gcChecadas = Add<ui::Grid>("gcChecadas");
  gcChecadas->SetStretch(true);

  cbSelTerminales->OnChange = [this] { SetAllMarks(); };
  cbADMS->OnChange = [this] { SetAllMarks(); };
  btnRefrescar->OnClick = [this] {
    if (!OpenDataTerminales())
      EscribeBitacora(BitacoraEvento({kModule, "Error al abrir la tabla de Terminales"}));
  };
  // Turns the mark over by hand, for clicks in the Sel column only; a row below 0 is no terminal
  // and is ignored.
  gcTerminales->OnCellClick = [this](int row, int column) {
    if (column == kSel && row >= 0)
      gcTerminales->SetCell(row, kSel, !std::get<bool>(gcTerminales->Cell(row, kSel)));
  };
  btnActualizarDB->OnClick = [this] { btnActualizarDBClick(); };
  btnCancelar->OnClick = [this] { btnCancelarClick(); };

  // FormCreate
  bCancelar = false;
  const DateTime now = Now();
  dtFechaFIN->SetDate(DateOf(now));
  // 168 hours back is 7 days, so on the 20th the proposed range starts on the 13th.
  dtFechaINI->SetDate(DateOf(now.AddHours(-168)));
  InitDatos();
}

TfrmLecturaDeRegistros::~TfrmLecturaDeRegistros() = default;

// Without a connection it leaves download_ null and the terminal grid empty.
void TfrmLecturaDeRegistros::InitDatos() {
  if (!host_.state.ConnectDB()) return;
  // The first hook holds its own copy of host_. The second captures this, which is fine for as
  // long as the window owns download_ and does not hand it on.
  PunchDownload::Hooks hooks{[h = host_] { return h.NewSdk(); }, [this](const std::string& t) { pnlStatus->SetCaption(t); },
                             [] { ui::ProcessMessages(); }};
  download_ = std::make_unique<PunchDownload>(host_.state.Session(), std::move(hooks));
  if (!OpenDataTerminales())
    EscribeBitacora(BitacoraEvento({kModule, "Error al abrir la tabla de Terminales"}));
}

// Builds the grid anew, so marks and statuses from before are lost. The ADMS box counts at the
// moment of loading: unticked, only terminals with ADMS = 0 are listed.
bool TfrmLecturaDeRegistros::OpenDataTerminales() {
  gcTerminales->Clear();
  gcTerminales->AddColumn({.name = "Sel", .caption = "Sel", .width = 40, .kind = ui::ColumnKind::Tick});
  gcTerminales->AddColumn({.name = "Status", .caption = "Status", .width = 60});
  static const char* kCaptions[] = {"Estación", "Descripción", "IP ", "Puerto", "Modelo ", "Serial ", "ADMS ", "Stamp "};
  static const char* kNames[] = {"Estacion", "Descripcion", "IP", "Port", "Modelo", "Serial", "ADMS", "Stamp"};
  // Sel and Status take positions 0 and 1, so the selected columns start at 2: Estacion 2,
  // Descripcion 3, IP 4, Port 5. kEstacion, kIP and kPuerto rely on this order, and a column put
  // in before Port would make the run connect with the wrong values.
  for (int i = 0; i < 8; ++i) gcTerminales->AddColumn({.name = kNames[i], .caption = kCaptions[i]});
  try {
    const std::string sql = std::string(
                                "select Estacion, Descripcion, IP, Port, Modelo, Serial, "
                                "case when ADMS = 0 then 'No' else 'Si' end as ADMS, Stamp from Terminales ") +
                            (cbADMS->Checked() ? "" : "where ADMS = 0 ") + "order by Estacion";
    const Rows rows = Select(host_.state.Session(), sql);
    for (const auto& values : rows.values) {
      // Two cells go before the selected values, an empty mark and an empty status, to match the
      // two columns added first.
      std::vector<ui::Value> row = {false, std::string()};
      row.insert(row.end(), values.begin(), values.end());
      gcTerminales->AddRow(std::move(row));
    }
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla", e.what()));
    return false;
  }
}

void TfrmLecturaDeRegistros::SetAllMarks() {
  for (int row = 0; row < gcTerminales->RowCount(); ++row) gcTerminales->SetCell(row, kSel, cbSelTerminales->Checked());
}

// Lists exactly the punches stored under one run ID. The left joins keep a punch even when its
// user, type, verification or program has no row in the other table.
bool TfrmLecturaDeRegistros::OpenDataChecadas(int idProgramaDia) {
  gcChecadas->Clear();
  try {
    const Rows rows = Select(host_.state.Session(),
                             "select c.ID, u.Nombre, c.Fecha, tc.DescripcionTipoChecada as TipoChecada, "
                             "tv.DescripcionVerificacion as TipoVerificacion, c.WorkCode, c.Serial, c.Modelo, c.IP, "
                             "c.ID_Programa, c.ID_ProgramaDia, p.TipoProceso, tp.DescripcionTipoProceso "
                             "from Checadas c left join UsuariosTerminal u on u.ID = c.ID "
                             "left join TipoChecada tc on tc.TipoChecada = c.TipoChecada "
                             "left join TipoVerificacion tv on tv.Verificacion = c.Verificacion "
                             "left join Programas p on p.ID_Programa = c.ID_Programa "
                             "left join TipoProceso tp on tp.TipoProceso = p.TipoProceso "
                             "where c.ID_ProgramaDia = :ID_ProgramaDia order by c.Modelo, c.ID, c.Fecha",
                             idProgramaDia);
    static const char* kCaptions[] = {"ID", "Nombre", "Fecha", "Tipo Checada", "Tipo Verificación", "WorkCode",
                                      "Serial", "Modelo", "IP", "ID Programa", "ID ProgramaDia", "Tipo Proceso",
                                      "Descripción Tipo Proceso"};
    // A column takes the name the query gives it and falls back on the caption if the query
    // returned fewer columns than there are captions.
    for (int i = 0; i < 13; ++i)
      gcChecadas->AddColumn({.name = rows.names.size() > static_cast<std::size_t>(i) ? rows.names[i] : kCaptions[i],
                             .caption = kCaptions[i]});
    for (const auto& values : rows.values) gcChecadas->AddRow(values);
    gcChecadas->FitColumns();
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla", e.what()));
    return false;
  }
}

// The one way out of a started run. The run row is marked Fallido only for a run broken off; a
// cancelled one gets Registrado just like a finished one, and the status label tells the two
// apart.
void TfrmLecturaDeRegistros::EndRun(int idProgramaDia, int total, const SinRegistrarPorMotivo& refused, RunEnd end) {
  // A cancelled or broken-off run keeps its row and audit event for what it stored.
  download_->Runs().UpdateProgramaDia(idProgramaDia, Now(),
                                      end == RunEnd::Fallido ? ProcesoStatus::Fallido : ProcesoStatus::Registrado);
  OpenDataChecadas(idProgramaDia);
  host_.state.RegBitacora(kConceptoLectura, "Registros: " + std::to_string(total));
  // With 12 new punches, 3 refused for lack of an employee and 1 for lack of a plan: "Total de
  // Registros Nuevos: 12. Sin registrar: 3 (empleado no registrado), 1 (sin plan de asistencia)".
  const std::string count = "Total de Registros Nuevos: " + std::to_string(total) + SinRegistrarText(refused);
  pnlStatus->SetCaption(end == RunEnd::Cancelado  ? "Proceso cancelado por el usuario. " + count
                        : end == RunEnd::Fallido ? "Proceso interrumpido por un error. " + count
                                                 : "Proceso concluido. " + count);
  btnActualizarDB->SetEnabled(true);
}

void TfrmLecturaDeRegistros::btnActualizarDBClick() {
  DownloadRange range;
  range.leerTodos = cbLeerTodos->Checked();
  if (!range.leerTodos) {
    xFechaINI = MomentOf(dtFechaINI->Date()).AddMs(1);
    xFechaFIN = MomentOf(dtFechaFIN->Date()).AddMs(DateTime::kMsPerDay - 1);
    // Leaves before a run ID is reserved, so a wrong range leaves no run row behind.
    if (!RangoDeFechasValido(xFechaINI, xFechaFIN, "Marvek Server")) return;
    range.from = xFechaINI;
    range.to = xFechaFIN;
  }
  if (!download_) return;
  pnlStatus->SetCaption("");
  bCancelar = false;
  ui::WaitCursor wait;
  pnlStatus->SetCaption("Leyendo Registros ...");
  ui::ProcessMessages();
  // Messages are processed while terminals are read; with the button enabled, a click could start
  // a second run inside this one.
  btnActualizarDB->SetEnabled(false);
  // Reserved before the first terminal because every read of the run stores its punches under this
  // ID, and EndRun lists them by it.
  const int idProgramaDia = download_->Runs().ReservaProgramaDia(Now());
  int total = 0;
  SinRegistrarPorMotivo refused;
  // Declared outside the try so that the handler knows which terminal was being read.
  int row = 0;
  try {
    for (; row < gcTerminales->RowCount(); ++row) {
      // The mark is looked at when the loop reaches the row, so a change made during the run still
      // counts for the rows further down.
      if (!std::get<bool>(gcTerminales->Cell(row, kSel))) continue;
      // A read under way is not broken off by this flag. If the operator cancels during the last
      // ticked terminal, no further check follows and the run ends as Concluido.
      if (bCancelar) return EndRun(idProgramaDia, total, refused, RunEnd::Cancelado);
      const std::string ip = ui::ValueText(gcTerminales->Cell(row, kIP));
      const int port = static_cast<int>(ui::ValueToInt(gcTerminales->Cell(row, kPuerto)));
      const int estacion = static_cast<int>(ui::ValueToInt(gcTerminales->Cell(row, kEstacion)));
      gcTerminales->SetCell(row, kStatus, std::string("Leyendo..."));
      pnlStatus->SetCaption("Leyendo de " + ip + "...");
      ui::ProcessMessages();
      const TerminalRead read = download_->LeeAttLogs(ip, port, estacion, idProgramaDia, range);
      // A read that ended in an error still counts here, since LeeAttLogs reports what the table
      // holds for it.
      total += read.nuevos;
      refused += read;
      gcTerminales->SetCell(row, kStatus, StatusText(read));
      ui::ProcessMessages();
    }
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraEvento({"Lectura de Registros Manual", "MarvekServer", e.what()}));
    // The row is checked again because the loop may have been left with row past the end of the
    // grid.
    if (row < gcTerminales->RowCount()) gcTerminales->SetCell(row, kStatus, std::string("Error"));
    // Closes the run before the message appears, so the run row, the list and the button do not
    // wait for the operator.
    EndRun(idProgramaDia, total, refused, RunEnd::Fallido);
    ui::MessageError(std::string("Error en la lectura de registros: ") + e.what(), "Marvek Server");
    return;
  }
  EndRun(idProgramaDia, total, refused, RunEnd::Concluido);
  bCancelar = false;
}

}  // namespace marvek::zkteco
