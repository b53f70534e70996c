// The clock and door windows: the signed adjustment of "setTime" for the
// ticked terminals, and a door opened only after the operator confirms it.
#include "HVRelojPuerta.h"

#include "HikvisionFixture.h"

using namespace marvek;
using namespace marvek::hikvision;
using namespace marvek::test;

// Runs three adjustments, each in a fresh window so that the sign button begins at plus and one
// click makes it minus. The sign is put before both numbers as text: 12 and 30 become -12 and -30,
// and a zero keeps it as -0. The fake numbers its starts across windows, so the counter goes on
// from case to case.
TEST_F(HikvisionTest, TheClockAdjustmentTravelsSignedToTheTickedTerminals) {
  AddTerminal(1, "127.0.0.41");
  AddTerminal(2, "127.0.0.42");
  struct Case {
    bool minus;
    int hours, minutes;
    const char* argv;
  } cases[] = {{true, 0, 0, "setTime\n-0\n-0\n"}, {false, 6, 30, "setTime\n6\n30\n"}, {true, 12, 30, "setTime\n-12\n-30\n"}};
  int start = 0;
  for (const Case& c : cases) {
    TfrmHVSincronizar w(state);
    w.Show();
    ui.ClickCell(*w.gcTerminales, 1, kSel);
    if (c.minus) ui.Click(*w.btnSumarRestar);
    ui.Type(*w.edHoras, c.hours);
    ui.Type(*w.edMinutos, c.minutes);
    ui.AnswerMessages({ui::Answer::Yes});
    ui.Click(*w.btnActualizarTerminales);
    ++start;
    EXPECT_EQ(Seen(start, "argv"), c.argv);
    EXPECT_EQ(Seen(start, "devices.dat"), "127.0.0.42\tadmin\tclave-admin\t8000\tyes\tyes\tyes\tyes\r\n");
    EXPECT_EQ(w.pnlStatus->Caption(), "Se actualizó la hora");
  }
}

// The question comes before the check for ticked terminals: No ends the click at once, and Yes
// with nothing ticked leads to the refusal. Neither path may start the helper.
TEST_F(HikvisionTest, TheClockIsSetOnlyWhenAskedAndTerminalsAreTicked) {
  AddTerminal(1, "127.0.0.41");
  TfrmHVSincronizar w(state);
  w.Show();
  ui.AnswerMessages({ui::Answer::No});
  ui.Click(*w.btnActualizarTerminales);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w.btnActualizarTerminales);
  EXPECT_EQ(ui.MessageTexts().back(), "No hay Terminales seleccionados");
  EXPECT_EQ(Starts(), 0);
}

TEST_F(HikvisionTest, ADoorOpensAfterTheOperatorConfirmsAndNotFromAnOldAnswer) {
  AddTerminal(1, "127.0.0.51");
  AddTerminal(2, "127.0.0.52");
  TfrmHVOpenDoor w(state);
  w.Show();
  ASSERT_EQ(w.gcTerminales->RowCount(), 2);
  ui.AnswerMessages({ui::Answer::No});
  // A click on the first cell of a row is itself the request to open that terminal's door; row 1
  // is 127.0.0.52.
  ui.ClickCell(*w.gcTerminales, 1, 0);
  EXPECT_EQ(Starts(), 0);

  Mode("never");
  ui.AnswerMessages({ui::Answer::Yes});
  ui.ClickCell(*w.gcTerminales, 1, 0);
  // The declined click waited for nothing, so these 60 rounds are the whole wait of the unanswered
  // request.
  EXPECT_EQ(rounds, 60);
  EXPECT_EQ(w.pnlStatus->Caption(), "Error al actualizar la terminal, consulte la bitacora");
  EXPECT_FALSE(TerminalHas("door"));
  // The grid must be usable again after a failed wait, or the operator could not make the second
  // attempt below.
  EXPECT_TRUE(w.gcTerminales->Enabled());

  Mode("now");
  ui.AnswerMessages({ui::Answer::Yes});
  ui.ClickCell(*w.gcTerminales, 1, 0);
  // The unanswered request was recorded as start 1, so the request that succeeds is start 2.
  EXPECT_EQ(Seen(2, "argv"), "openDoor\n");
  EXPECT_EQ(Seen(2, "devices.dat"), "127.0.0.52\tadmin\tclave-admin\t8000\tyes\tyes\tyes\tyes\r\n");
  EXPECT_EQ(w.pnlStatus->Caption(), "Puerta abierta");
  EXPECT_EQ(TerminalFile("door"), "open\n");
}
