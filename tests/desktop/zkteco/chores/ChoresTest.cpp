// The terminal chores on the batch grid against emulated terminals: the
// information read into its columns, the memory clean-up that clears a punch
// log only when every punch in it is stored, the communication keys stored
// only for the terminals that took them, and the operation logs stored once.
// Each case also meets a terminal that refuses the key, one nobody answers
// for and one that refuses the value.
#include <gtest/gtest.h>

#include "ClavesTerminales.h"
#include "Informacion.h"
#include "Logs.h"
#include "Mantenimiento.h"
#include "TerminalKey.h"
#include "ZkProtocol.h"
#include "ZktecoFixture.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::zkteco;

namespace {

// An emulated terminal with empty logs.
zkem::emulator::TerminalState Fresh(const std::string& address, bool colour) {
  auto s = Emulated(address, colour);
  s.opLog.clear();
  return s;
}

class ChoresTest : public ZktecoTest {
protected:
  static std::string StatusOf(const TerminalBatch& batch, int estacion) {
    const int row = batch.gcTerminales->FindRow(TerminalBatch::kEstacion, static_cast<long long>(estacion));
    return row < 0 ? "?" : ui::ValueText(batch.gcTerminales->Cell(row, TerminalBatch::kStatus));
  }
  static std::string CellOf(const TerminalBatch& batch, int estacion, const std::string& column) {
    const int row = batch.gcTerminales->FindRow(TerminalBatch::kEstacion, static_cast<long long>(estacion));
    return ui::ValueText(batch.gcTerminales->Cell(row, batch.TraeNumColumn(column)));
  }
  void TickAll(TerminalBatch& batch) { ui.Toggle(*batch.cbSelTerminales); }
  // A terminal protected by a key the registry does not hold, and one nobody answers for.
  void AddUnreachable(int locked, int silent) {
    auto s = Fresh("127.0.61.90", false);
    s.commKey = 4321;
    AddTerminal(locked, s, "1234");
    Register(silent, "127.0.61.91", 1);
  }
  void StoreChecada(int id, const DateTime& fecha) {
    const std::tm t = fecha.ToTm();
    Sql() << "insert into Checadas (NumChecada, ID, Fecha) values ((select coalesce(max(NumChecada), 0) + 1 from "
             "Checadas), :id, :f)",
        soci::use(id), soci::use(t);
    Sql().commit();
  }
  // The operation logs of every registered terminal read into table Logs, as the log window does.
  void ReadOperationLogs() {
    auto logs = Shown(std::make_unique<TfrmLogs>(host));
    TickAll(logs->batch);
    ui.Click(*logs->btnActualizarDB);
  }
  static zkem::OpLogRecord Op(int admin, int operation, int p1, const DateTime& t) {
    zkem::OpLogRecord r;
    r.admin = admin;
    r.operation = operation;
    r.params1 = p1;
    r.time = {t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(), t.Second()};
    return r;
  }
};

TEST_F(ChoresTest, InformationFillsItsColumnsAndShowsWhyATerminalFailed) {
  auto tft = Fresh("127.0.61.2", true);
  tft.punches.push_back(Punch(1, T("2024-06-10 09:00")));
  tft.opLog.push_back(Op(1, 4, 0, T("2024-06-10 09:00")));
  tft.opLog.push_back(Op(1, 5, 0, T("2024-06-10 09:01")));
  AddTerminal(1, tft);
  auto bw = Fresh("127.0.61.3", false);
  bw.algorithm = 9;
  AddTerminal(2, bw);
  AddUnreachable(3, 4);

  auto frm = Shown(std::make_unique<TfrmInformacion>(host));
  ui.Click(*frm->btnRefresh);
  EXPECT_EQ(frm->batch.pnlStatus->Caption(), "Proceso concluido. No se seleccionaron terminales");
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 51"), 0);

  TickAll(frm->batch);
  ui.Click(*frm->btnRefresh);
  const TerminalBatch& b = frm->batch;
  EXPECT_EQ(StatusOf(b, 1), "OK");
  EXPECT_EQ(StatusOf(b, 2), "OK");
  EXPECT_EQ(StatusOf(b, 3), "Terminal Protegida por password");
  EXPECT_EQ(StatusOf(b, 4), "Sin conexión");
  EXPECT_EQ(b.pnlStatus->Caption(), "Proceso concluido");
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 51"), 1);
  EXPECT_EQ(CellOf(b, 1, "Modelo"), "EMU-TFT");
  EXPECT_EQ(CellOf(b, 1, "Serial"), "EMUTFT0001");
  EXPECT_EQ(Text("select Modelo from Terminales where Estacion = 1"), "M");  // the grid only
  EXPECT_EQ(CellOf(b, 1, "verAlgoritmo"), "10");
  EXPECT_EQ(CellOf(b, 2, "VerAlgoritmo"), "9");
  EXPECT_EQ(CellOf(b, 1, "Checadas"), "1");
  EXPECT_EQ(CellOf(b, 1, "Logs"), "2");
  EXPECT_EQ(CellOf(b, 1, "CapRostros"), "400");
  EXPECT_EQ(CellOf(b, 2, "CapRostros"), "0");
  EXPECT_EQ(CellOf(b, 1, "Firmware"), "Ver 6.60 Apr 28 2017");
  EXPECT_EQ(b.TraeNumColumn("NoSuchColumn"), -1);
}

TEST_F(ChoresTest, CleanUpClearsAPunchLogOnlyWhenEveryPunchIsStored) {
  auto stored = Fresh("127.0.61.10", true);
  // The second punch of 09:00 was never stored on its own: the minute's punch stands for it.
  stored.punches = {Punch(1, T("2024-06-10 09:00:15")), Punch(1, T("2024-06-10 09:00:50")),
                    Punch(1, T("2024-06-10 18:00:40")), Punch(0, T("2024-06-10 10:00"))};
  stored.opLog.push_back(Op(1, 4, 0, T("2024-06-10 09:00")));
  AddTerminal(1, stored);
  auto missing = Fresh("127.0.61.11", false);
  missing.punches = {Punch(1, T("2024-06-11 09:00")), Punch(2, T("2024-06-11 09:05"))};
  missing.opLog.push_back(Op(1, 4, 0, T("2024-06-10 09:00")));
  AddTerminal(2, missing);
  auto refusing = Fresh("127.0.61.12", false);
  refusing.opLog.push_back(Op(1, 4, 0, T("2024-06-10 09:00")));
  refusing.faults.refusedCommands.insert(zkem::cmd::kClearOpLog);
  AddTerminal(3, refusing);
  auto dropping = Fresh("127.0.61.13", true);
  for (int i = 0; i < 20; ++i) dropping.punches.push_back(Punch(1, T("2024-06-12 09:00").AddSeconds(i)));
  dropping.faults.dropDuringLogRead = true;
  AddTerminal(4, dropping);
  AddUnreachable(5, 6);
  StoreChecada(1, T("2024-06-10 09:00:15"));
  StoreChecada(1, T("2024-06-10 18:00:40"));
  StoreChecada(1, T("2024-06-11 09:00"));
  for (int i = 0; i < 20; ++i) StoreChecada(1, T("2024-06-12 09:00").AddSeconds(i));
  ReadOperationLogs();

  auto frm = Shown(std::make_unique<TfrmMantenimiento>(host));
  TickAll(frm->batch);
  ui.Click(*frm->btnActualizarTerminales);
  EXPECT_EQ(ui.MessageTexts().back(), "Seleccione una opción: Suprimir Registros o Suprimir Logs");
  ui.Toggle(*frm->cbSuprimirChecadas);
  ui.Toggle(*frm->cbSuprimirLogs);
  ui.ClearMessages();
  ui.Click(*frm->btnActualizarTerminales);  // the question's default is No
  ASSERT_EQ(ui.Messages().size(), 1u);
  const std::string question = ui.Messages()[0].request.text;
  EXPECT_EQ(question.substr(0, question.find('\n')),
            "Los registros de asistencia y registros de configuración de las terminales seleccionadas serán suprimidos");
  EXPECT_NE(question.find("1 Terminal 1 (127.0.61.10)"), std::string::npos);
  EXPECT_TRUE(question.ends_with("\n\r¿Desea continuar?"));
  EXPECT_EQ(terminals[1]->Snapshot().punches.size(), 4u);
  EXPECT_EQ(StatusOf(frm->batch, 1), "");

  // The punch of user 0 can never be stored: the operator is told before it goes.
  ui.ClearMessages();
  ui.AnswerMessages({ui::Answer::Yes, ui::Answer::Yes});
  ui.Click(*frm->btnActualizarTerminales);
  ASSERT_EQ(ui.Messages().size(), 2u);
  EXPECT_EQ(ui.Messages()[1].request.text.substr(0, ui.Messages()[1].request.text.find('\n')),
            "La terminal 1 (127.0.61.10) tiene 1 checadas sin usuario o ilegibles que no pueden guardarse en la base "
            "de datos y se perderán al suprimir.");
  EXPECT_EQ(StatusOf(frm->batch, 1), "OK. Checadas verificadas: 3");
  EXPECT_TRUE(terminals[1]->Snapshot().punches.empty());
  EXPECT_TRUE(terminals[1]->Snapshot().opLog.empty());
  EXPECT_GT(terminals[1]->Snapshot().refreshCount, 0);
  // One punch of terminal 2 never reached the database: its log stays, its operation log goes.
  EXPECT_EQ(StatusOf(frm->batch, 2), "Error");
  EXPECT_EQ(terminals[2]->Snapshot().punches.size(), 2u);
  EXPECT_TRUE(terminals[2]->Snapshot().opLog.empty());
  EXPECT_EQ(StatusOf(frm->batch, 3), "Error");
  EXPECT_EQ(terminals[3]->Snapshot().opLog.size(), 1u);
  // Gone in the middle of the read: nothing verified, nothing cleared.
  EXPECT_EQ(StatusOf(frm->batch, 4), "Error");
  EXPECT_EQ(terminals[4]->Snapshot().punches.size(), 20u);
  EXPECT_EQ(StatusOf(frm->batch, 5), "Terminal Protegida por password");
  EXPECT_EQ(StatusOf(frm->batch, 6), "Sin conexión");
  EXPECT_EQ(Cuenta("from Checadas"), 23);
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 49"), 1);
  for (const auto& [estacion, emu] : terminals)
    if (estacion != 4) { EXPECT_TRUE(emu->Snapshot().deviceEnabled) << estacion; }
}

TEST_F(ChoresTest, CleanUpKeepsWhatWasNeverStoredUnlessTheOperatorAcceptsTheLoss) {
  // Operation log never read into the database: refused, as an undownloaded punch is.
  auto unread = Fresh("127.0.61.14", false);
  unread.opLog.push_back(Op(1, 4, 0, T("2024-06-10 09:00")));
  AddTerminal(1, unread);
  // An undecodable punch and one of user 0 beside a stored punch.
  auto lossy = Fresh("127.0.61.15", true);
  lossy.punches = {Punch(1, T("2024-06-10 09:00")), Punch(1, T("2024-06-10 10:00")), Punch(0, T("2024-06-10 11:00"))};
  lossy.faults.badRecord = 1;
  AddTerminal(2, lossy);
  StoreChecada(1, T("2024-06-10 09:00"));

  auto frm = Shown(std::make_unique<TfrmMantenimiento>(host));
  TickAll(frm->batch);
  ui.Toggle(*frm->cbSuprimirChecadas);
  ui.Toggle(*frm->cbSuprimirLogs);
  ui.AnswerMessages({ui::Answer::Yes, ui::Answer::No});  // the run, then No to losing terminal 2's records
  ui.Click(*frm->btnActualizarTerminales);
  EXPECT_EQ(StatusOf(frm->batch, 1), "Error");
  EXPECT_EQ(terminals[1]->Snapshot().opLog.size(), 1u);
  ASSERT_EQ(ui.Messages().size(), 2u);
  EXPECT_NE(ui.Messages()[1].request.text.find("La terminal 2 (127.0.61.15) tiene 2 checadas sin usuario o ilegibles"),
            std::string::npos);
  EXPECT_EQ(StatusOf(frm->batch, 2), "Error");
  EXPECT_EQ(terminals[2]->Snapshot().punches.size(), 3u);

  ReadOperationLogs();
  ui.ClearMessages();
  ui.AnswerMessages({ui::Answer::Yes, ui::Answer::Yes});
  ui.Click(*frm->btnActualizarTerminales);
  EXPECT_EQ(StatusOf(frm->batch, 1), "OK. Checadas verificadas: 0");
  EXPECT_TRUE(terminals[1]->Snapshot().opLog.empty());
  EXPECT_EQ(StatusOf(frm->batch, 2), "OK. Checadas verificadas: 1");
  EXPECT_TRUE(terminals[2]->Snapshot().punches.empty());
}

TEST_F(ChoresTest, KeysAreStoredOnlyForTheTerminalsThatTookThem) {
  AddTerminal(1, Fresh("127.0.61.20", true));
  auto refusing = Fresh("127.0.61.21", false);
  refusing.faults.refusedOptions.insert("COMKey");
  AddTerminal(2, refusing, "77");
  terminals[2]->With([](auto& s) { s.commKey = 77; });
  AddUnreachable(3, 4);

  auto frm = Shown(std::make_unique<TfrmClavesTerminales>(host));
  TickAll(frm->batch);
  ui.Type(*frm->edPassword, "   ");
  ui.Click(*frm->btnActualizarTerminales);
  EXPECT_EQ(ui.MessageTexts().back(), "No hay un password");
  ui.Type(*frm->edPassword, "2468");
  ui.Click(*frm->btnActualizarTerminales);  // answered No
  EXPECT_EQ(frm->batch.pnlStatus->Caption(), "");
  EXPECT_EQ(terminals[1]->Snapshot().commKey, 0u);

  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*frm->btnActualizarTerminales);
  EXPECT_EQ(StatusOf(frm->batch, 1), "OK");
  EXPECT_EQ(terminals[1]->Snapshot().commKey, 2468u);
  EXPECT_GT(terminals[1]->Snapshot().refreshCount, 0);
  EXPECT_EQ(TraePassword(Sql(), 1, "test"), "2468");
  EXPECT_EQ(StatusOf(frm->batch, 2), "Error");
  EXPECT_EQ(terminals[2]->Snapshot().commKey, 77u);
  EXPECT_EQ(TraePassword(Sql(), 2, "test"), "77");
  EXPECT_EQ(StatusOf(frm->batch, 3), "Terminal Protegida por password");
  EXPECT_EQ(TraePassword(Sql(), 3, "test"), "1234");
  EXPECT_EQ(StatusOf(frm->batch, 4), "Sin conexión");
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 50"), 1);

  // The registry refuses the write: the terminal has the key, and the row says the database lacks it.
  Sql() << "create exception E_SIN_CLAVES 'sin claves'";
  Sql().commit();
  Sql() << "create trigger T_SIN_CLAVES for Terminales before update as begin exception E_SIN_CLAVES; end";
  Sql().commit();
  ui.Type(*frm->edPassword, "1357");
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*frm->btnActualizarTerminales);
  EXPECT_EQ(StatusOf(frm->batch, 1), "Error al guardar la clave en la DB");
  EXPECT_EQ(terminals[1]->Snapshot().commKey, 1357u);
  EXPECT_EQ(TraePassword(Sql(), 1, "test"), "2468");

  // A key that is not a number is refused before any terminal is touched.
  ui.Type(*frm->edPassword, "12a");
  ui.Click(*frm->btnActualizarTerminales);
  EXPECT_EQ(ui.MessageTexts().back(), "La clave debe ser un número");
  EXPECT_EQ(terminals[1]->Snapshot().commKey, 1357u);
}

TEST_F(ChoresTest, OperationLogsAreStoredOnceAndListedWithTheirDescriptions) {
  auto tft = Fresh("127.0.61.30", true);
  const DateTime t = T("2024-06-10 09:00");
  tft.opLog = {Op(1, 4, 0, t), Op(1, 4, 0, t), Op(1, 9, 25, t), Op(1, 9, 26, t), Op(2, 2, 0, t.AddMinutes(1)),
               Op(2, 40, 0, t.AddMinutes(2))};
  AddTerminal(1, tft);
  AddTerminal(2, Fresh("127.0.61.31", false));  // an empty operation log
  AddUnreachable(3, 4);

  // Another desktop has taken log number 1 and not yet stored its row: this one numbers after it.
  long long taken = 0;
  Sql() << "select gen_id(NumLog, 1) from rdb$database", soci::into(taken);
  Sql().commit();
  auto frm = Shown(std::make_unique<TfrmLogs>(host));
  ui.Click(*frm->btnActualizarDB);  // nothing ticked: the list is still refreshed and the run recorded
  EXPECT_EQ(frm->batch.pnlStatus->Caption(), "Proceso concluido");
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 52"), 1);

  TickAll(frm->batch);
  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(StatusOf(frm->batch, 1), "OK. Leidos: 6 Nuevos: 5");
  EXPECT_EQ(StatusOf(frm->batch, 2), "No hay registros por leer");
  EXPECT_EQ(StatusOf(frm->batch, 3), "Terminal Protegida por password");
  EXPECT_EQ(StatusOf(frm->batch, 4), "Sin conexión");
  EXPECT_EQ(Cuenta("from Logs where Estacion = 1 and Serial = 'EMUTFT0001' and Modelo = 'EMU-TFT'"), 5);
  EXPECT_EQ(Cuenta("from Logs where Operacion = 9 and ID_User = 26 and Param1 = 26"), 1);
  EXPECT_EQ(Cuenta("from Logs where NumLog = 1"), 0);
  EXPECT_EQ(Cuenta("from Logs where NumLog between 2 and 6"), 5);
  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(StatusOf(frm->batch, 1), "OK. Leidos: 6 Nuevos: 0");
  EXPECT_EQ(Cuenta("from Logs"), 5);

  ui::Grid& list = *frm->gcLogs;
  ASSERT_EQ(list.RowCount(), 5);
  const int operacion = list.ColumnIndex("Operacion"), descripcion = list.ColumnIndex("Descripcion");
  EXPECT_EQ(descripcion, operacion + 1);
  std::map<long long, std::string> descriptions;
  for (int row = 0; row < list.RowCount(); ++row)
    descriptions[ui::ValueToInt(list.Cell(row, operacion))] = ui::ValueText(list.Cell(row, descripcion));
  EXPECT_EQ(descriptions[4], "Enter menu");
  EXPECT_EQ(descriptions[9], "Delete a user");
  EXPECT_EQ(descriptions[2], "");
  EXPECT_EQ(descriptions[40], "");
}

TEST_F(ChoresTest, AnOperationLogRecordThatFailedToStoreIsCountedAndReadAgain) {
  auto tft = Fresh("127.0.61.40", true);
  tft.opLog = {Op(1, 4, 0, T("2024-06-10 09:00")), Op(1, 5, 0, T("2024-06-10 09:01"))};
  AddTerminal(1, tft);
  auto frm = Shown(std::make_unique<TfrmLogs>(host));
  TickAll(frm->batch);
  Sql() << "create exception E_SIN_LOGS 'sin logs'";
  Sql().commit();
  Sql() << "create trigger T_SIN_LOGS for Logs before insert as begin exception E_SIN_LOGS; end";
  Sql().commit();
  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(StatusOf(frm->batch, 1), "OK. Leidos: 2 Nuevos: 0 Fallidos: 2");
  Sql() << "drop trigger T_SIN_LOGS";
  Sql().commit();
  ui.Click(*frm->btnActualizarDB);  // the terminal still holds them: read again next time
  EXPECT_EQ(StatusOf(frm->batch, 1), "OK. Leidos: 2 Nuevos: 2");
}

}  // namespace
