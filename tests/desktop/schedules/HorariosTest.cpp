// The schedule window and its picker, driven headless on a seeded copy of the test database.
#include <gtest/gtest.h>

#include "Horarios.h"
#include "HorariosTabla.h"
#include "ModuleFixture.h"
#include "ScheduleRows.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Exercises the schedule window from entry to storage: the exit time it derives, the checks made
// on saving, what each type stores, loading, deletion and failed inserts. Most tests begin with
// Nuevo, which fills a plain shift on top of the window's own proposals, change a few editors and
// click save, then compare the record read by Stored with what was typed. The key label decides
// how a save works: with a loaded key it updates that schedule, otherwise it inserts under the key
// in the field.
class HorariosTest : public ModuleTest {
 protected:
  std::unique_ptr<TfraHorarios> Ventana() {
    auto w = std::make_unique<TfraHorarios>(state_);
    w->Show();
    return w;
  }
  // "Nuevo" with a description and a shift length; the window's proposals otherwise.
  void Nuevo(TfraHorarios& w, const std::string& descripcion, int horas, int minutos = 0) {
    ui.Click(*w.btnNuevo);
    // The type is chosen explicitly because the window may show another one, and the shift length
    // belongs to the normal type.
    ui.Choose(*w.cbTipo, 0);
    ui.Type(*w.edDescripcionHorario, descripcion);
    ui.Type(*w.edHorasTurno, horas);
    ui.Type(*w.edMinutosTurno, minutos);
  }
  // Gives an empty optional when the key has no row, which the tests use to prove that nothing was
  // written or that a delete worked.
  std::optional<Horario> Stored(int clave) {
    Db().commit();
    return LeeHorario(Db(), clave);
  }
  // Works out the key the window should propose: one above the highest stored, or 1 in an empty
  // table thanks to Coalesce.
  int Siguiente() { return Count("Select Coalesce(Max(ClaveHorario), 0) + 1 From Horarios"); }
};

}  // namespace

TEST_F(HorariosTest, ANightShiftIsStoredWithItsExitTheNextMorningAndListed) {
  auto w = Ventana();
  const int clave = Siguiente();
  Nuevo(*w, "Nocturno", 8);
  EXPECT_EQ(w->edClaveHorario->IntValue(), clave);
  EXPECT_EQ(MainStatus(), "Editando nuevo registro");
  // Setting the entry moves the exit by the shift length: 22:00 plus 8 hours passes midnight and
  // gives 06:00.
  w->dtEntrada->SetTime({22, 0, 0});
  EXPECT_EQ(w->dtSalida->Time(), (ui::Time{6, 0, 0}));
  ui.Type(*w->edHorasComida, 0);
  ui.Type(*w->edMinutosComida, 0);
  ui.Click(*w->btnGuardar);
  // front() is evaluated only if the check fails, when the list has at least one message, so the
  // empty list of a passing run is no problem.
  EXPECT_TRUE(ui.MessageTexts().empty()) << ui.MessageTexts().front();
  const auto h = Stored(clave);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->Salida.Format("HH:mm"), "06:00");
  // 8 hours times 60, with no lunch to consider.
  EXPECT_EQ(h->MinutosPorTrabajar, 480);
  EXPECT_EQ(h->MinutosParaComida, 0);  // no lunch: equal times
  EXPECT_EQ(h->EntradaComida, h->SalidaComida);
  // The test does not touch these margins, so 90 and 240 are the minutes proposed for a new
  // schedule.
  EXPECT_EQ(h->EntradaAntes, 90);
  EXPECT_EQ(h->SalidaDespues, 240);
  EXPECT_EQ(h->Registros, 2);  // "Nuevo" keeps the list as the first schedule (Registros 0) left it
  EXPECT_EQ(MainStatus(), "Se actualizarón los datos");
  EXPECT_EQ(w->lblClaveHorario->Caption(), std::to_string(clave));
  // After saving, the list has the new schedule in it and the focus on its row.
  const int row = w->gcHorarios->FocusedRow();
  EXPECT_EQ(ui::ValueToInt(w->gcHorarios->Cell(row, 0)), clave);
  EXPECT_EQ(Audit().back(), "11|");
}

// Runs one change per case on top of a valid 9 hour shift, so the message seen belongs to that
// change. Limits are tested on both sides where equality matters.
TEST_F(HorariosTest, TheChecksOfASaveRefuseInTheirOrder) {
  struct Caso {
    const char* name;
    // Applied after Nuevo, so a case only states how it differs from the valid schedule.
    std::function<void(TfraHorarios&)> set;
    std::string message;  // empty: accepted
  };
  // The day limit adds the margins to the shift. With the proposed 90 and 240 minutes, 16 hours
  // make 90 + 960 + 240 = 1290, within 1440, while 20 hours make 1530 and are refused.
  const std::vector<Caso> cases{
      {"16 horas caben en el dia", [this](TfraHorarios& w) { ui.Type(*w.edHorasTurno, 16); }, ""},
      {"20 horas no caben", [this](TfraHorarios& w) { ui.Type(*w.edHorasTurno, 20); },
       "Error en el número de horas por día,\nverifique que la suma de minutos antes,\nhorario y minutos después no "
       "exceda las 24 horas"},
      {"turno cero",
       [this](TfraHorarios& w) {
         ui.Type(*w.edHorasTurno, 0);
         ui.Type(*w.edMinutosTurno, 0);
       },
       "Error: El número de horas y minutos no puede ser cero"},
      {"limite de entrada igual al turno",
       [this](TfraHorarios& w) {
         ui.Type(*w.edHorasTurno, 2);
         // The entry limit has to stay below the shift: 2 hours are 120 minutes, so 120 is refused
         // and 119 in the next case is accepted.
         ui.Type(*w.edEntradaDespues, 120);
       },
       "Error: Ajuste el límite al Entrar"},
      {"limite de entrada uno menos",
       [this](TfraHorarios& w) {
         ui.Type(*w.edHorasTurno, 2);
         ui.Type(*w.edEntradaDespues, 119);
       },
       ""},
      {"tolerancia igual al turno",
       [this](TfraHorarios& w) {
         ui.Type(*w.edHorasTurno, 2);
         // Lowered to 60 so that the entry limit passes and the tolerance alone decides. Unlike
         // that limit, the tolerance may equal the shift: 120 is accepted and 121 refused.
         ui.Type(*w.edEntradaDespues, 60);
         ui.Type(*w.edTolerancia, 120);
       },
       ""},
      {"tolerancia excesiva",
       [this](TfraHorarios& w) {
         ui.Type(*w.edHorasTurno, 2);
         ui.Type(*w.edEntradaDespues, 60);
         ui.Type(*w.edTolerancia, 121);
       },
       "La tolerancia antes de Entrar es excesiva, le sugerimos ajustarla"},
      {"limite de comida",
       [this](TfraHorarios& w) {
         ui.Type(*w.edHorasComida, 1);
         // The lunch limit follows the rule of the entry limit: 60 minutes equal the 1 hour lunch
         // and are refused.
         ui.Type(*w.edEntradaComidaDespues, 60);
       },
       "Error: Ajuste el límite al Entrar de la Comida"},
      {"sin descripcion", [this](TfraHorarios& w) { ui.Type(*w.edDescripcionHorario, "   "); }, "Falta la descripción"},
      {"clave cero", [this](TfraHorarios& w) { ui.Type(*w.edClaveHorario, 0); },
       "Para registrar un nuevo Horario oprima el botón Nuevo"},
      {"clave negativa", [this](TfraHorarios& w) { ui.Type(*w.edClaveHorario, -1); },
       "La clave del Horario debe ser mayor que cero"},
      {"descanso con valores ocultos excesivos",
       [this](TfraHorarios& w) {
         // A rest schedule stores no shift, yet the 20 hours typed before changing the type still
         // count in the check.
         ui.Type(*w.edHorasTurno, 20);
         ui.Choose(*w.cbTipo, 3);
       },
       "Error en el número de horas por día,\nverifique que la suma de minutos antes,\nhorario y minutos después no "
       "exceda las 24 horas"},
  };
  for (const Caso& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window per case keeps the values of one case from reaching the next.
    auto w = Ventana();
    Nuevo(*w, "Prueba", 9);
    const int clave = static_cast<int>(w->edClaveHorario->IntValue());
    c.set(*w);
    // Cleared after the change and just before saving, so the list compared below holds messages
    // of the save alone.
    ui.ClearMessages();
    ui.Click(*w->btnGuardar);
    if (c.message.empty()) {
      EXPECT_TRUE(ui.MessageTexts().empty());
      EXPECT_TRUE(Stored(clave));
    } else {
      EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{c.message});
      EXPECT_FALSE(Stored(clave));
      // Stored looks up the proposed key, which the cases with key 0 and -1 have replaced in the
      // editor; this count covers those keys.
      EXPECT_EQ(Count("Select Count(*) From Horarios Where ClaveHorario < 1"), 0);
    }
  }
}

TEST_F(HorariosTest, OtherTypesStoreNoTimesButTheirOwnValues) {
  auto w = Ventana();
  const int clave = Siguiente();
  Nuevo(*w, "Abierto", 9);
  ui.Choose(*w->cbTipo, 1);
  EXPECT_TRUE(w->gbAbierto->Visible());
  EXPECT_FALSE(w->gbNormal->Visible());
  EXPECT_FALSE(w->cbSalidaAutomatica->Visible());
  ui.Type(*w->edEstanciaMinimaHoras, 1);
  ui.Type(*w->edEstanciaMinimaMinutos, 15);
  // The check box is hidden for this type, so it is set directly; the stored 1 below shows that
  // its value is saved all the same.
  w->cbSalidaAutomatica->SetChecked(true);
  ui.Click(*w->btnGuardar);
  auto h = Stored(clave);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->Tipo, 1);
  // The 9 hour shift from Nuevo is discarded, leaving both times at midnight and the margins at
  // zero.
  EXPECT_EQ(h->Entrada.Format("HH:mm"), "00:00");
  EXPECT_EQ(h->Salida.Format("HH:mm"), "00:00");
  EXPECT_EQ(h->EntradaAntes + h->SalidaDespues + h->Tolerancia + h->MinutosPorTrabajar, 0);
  // 1 hour and 15 minutes are stored as a single number of minutes.
  EXPECT_EQ(h->EstanciaMinima, 75);
  EXPECT_EQ(h->SalidaAutomatica, 1);

  // Control de Asistencia takes its own minimum stay and the number of punches; an update keeps the key.
  ui.Choose(*w->cbTipo, 2);
  // This type has its own pair of editors, so the result must be 40 and not the 75 left in the
  // pair of the open type.
  ui.Type(*w->edEstanciaMinimaHorasCA, 0);
  ui.Type(*w->edEstanciaMinimaMinutosCA, 40);
  // The list index is one less than the number of punches: index 1 is stored as 2.
  ui.Choose(*w->cbNumRegistros, 1);
  ui.Type(*w->edClaveHorario, clave + 50);  // the loaded key wins over the key field
  ui.Click(*w->btnGuardar);
  h = Stored(clave);
  EXPECT_EQ(h->EstanciaMinima, 40);
  EXPECT_EQ(h->Registros, 2);
  EXPECT_FALSE(Stored(clave + 50));
  EXPECT_EQ(Audit().back(), "12|Clave:" + std::to_string(clave));
}

TEST_F(HorariosTest, AStoredRegistrosZeroLoadsAsTwoPunches) {
  Db() << "Update Horarios Set Registros = 0 Where ClaveHorario = 2";
  Db().commit();
  auto w = Ventana();
  ui.Type(*w->edClaveHorario, 2);
  ui.PressEnter(*w->edClaveHorario);
  EXPECT_EQ(w->lblClaveHorario->Caption(), "2");
  EXPECT_EQ(w->edDescripcionHorario->Text(), "Oficina");
  EXPECT_EQ(w->cbNumRegistros->ItemIndex(), 1);
  EXPECT_EQ(w->edHorasTurno->IntValue(), 11);
  EXPECT_EQ(w->dtSalida->Time(), (ui::Time{19, 0, 0}));
  ui.Click(*w->btnGuardar);
  // Saving without touching the list writes the 2 it displayed, so the stored zero does not
  // survive a load and save.
  EXPECT_EQ(Stored(2)->Registros, 2);
}

// A schedule that a calendar day or a plan day names is not deleted: the
// refusal says where it is used and nothing is asked. One that nothing names
// is deleted after the question.
TEST_F(HorariosTest, DeletingRefusesASchedulThatCalendarsOrPlansUseAndAsksOtherwise) {
  // Named by a plan day and by no calendar, so its refusal should mention the plan alone.
  const int enPlan = NuevoHorario(Db(), "En plan", 0, 9, 0, 18, 0);
  Db() << "Insert Into PlanAsistenciaMaestro (ClavePlan, DescripcionPlan) Values (900, 'Plan')";
  Db() << "Insert Into PlanAsistenciaDetalle (ClavePlan, ID, Fecha, ClaveHorario, ClaveCalendario) "
          "Values (900, 1, '2024-07-01', :Horario, 0)",
      soci::use(enPlan, "Horario");
  Db().commit();
  const int diasDel2 = Count("Select Count(*) From CalendarioDetalle Where ClaveHorario = 2");
  const int planDel2 = Count("Select Count(*) From PlanAsistenciaDetalle Where ClaveHorario = 2");
  // Both counts must be positive, since the message lists only the uses that exist, as the second
  // case shows.
  ASSERT_GT(diasDel2, 0);
  ASSERT_GT(planDel2, 0);
  const struct {
    int clave;
    std::string refusal;
  } usados[] = {{2, "No se puede suprimir el Horario, lo usan: " + std::to_string(diasDel2) + " días de calendario, " +
                       std::to_string(planDel2) + " días de plan de asistencia"},
                {enPlan, "No se puede suprimir el Horario, lo usan: 1 días de plan de asistencia"}};
  auto w = Ventana();
  for (const auto& c : usados) {
    SCOPED_TRACE(c.clave);
    ui.ClearMessages();
    ui.Type(*w->edClaveHorario, c.clave);
    ui.PressEnter(*w->edClaveHorario);
    ui.Click(*w->btnSuprimir);
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{c.refusal});
    EXPECT_TRUE(Stored(c.clave));
  }

  const int libre = NuevoHorario(Db(), "Libre", 0, 7, 0, 15, 0);
  // Opened anew after the insert so that the list includes the free schedule; the row count taken
  // below relies on that.
  w = Ventana();
  ui.Type(*w->edClaveHorario, libre);
  ui.PressEnter(*w->edClaveHorario);
  const int rows = w->gcHorarios->RowCount();
  ui.AnswerMessages({ui::Answer::No});
  ui.Click(*w->btnSuprimir);
  EXPECT_TRUE(Stored(libre));
  // The question defaults to No, so confirming it without choosing keeps the schedule.
  EXPECT_EQ(ui.Messages().back().request.defaultAnswer, ui::Answer::No);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnSuprimir);
  EXPECT_FALSE(Stored(libre));
  EXPECT_EQ(w->gcHorarios->RowCount(), rows - 1);
  EXPECT_EQ(MainStatus(), "¡Se suprimió el Horario de la DB!");
  EXPECT_EQ(Audit().back(), "13|Clave:" + std::to_string(libre));
  ui.ClearMessages();
  // Puts back the key of the deleted schedule by hand, imitating a window that still shows one
  // removed in the meantime.
  w->lblClaveHorario->SetCaption(std::to_string(libre));
  ui.Click(*w->btnSuprimir);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"El Horario ya ha sido suprimido o no existe"});
}

TEST_F(HorariosTest, AFailedInsertIsShownAndLoggedAndWritesNothing) {
  auto w = Ventana();
  const int rows = w->gcHorarios->RowCount();
  FailInserts("Horarios");
  Nuevo(*w, "Falla", 8);
  const int clave = static_cast<int>(w->edClaveHorario->IntValue());
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Error al añadir el Horario, consulte la bitácora"});
  EXPECT_EQ(ui.Messages().back().request.kind, ui::MessageKind::Error);
  // The user gets a short text while the log keeps the details of the error.
  EXPECT_TRUE(LogHas("|Horarios|Error al actualizar el Horario en la DB|Error: |"));
  EXPECT_FALSE(Stored(clave));
  EXPECT_EQ(w->gcHorarios->RowCount(), rows);
  // With no key in the label, the failed schedule is not taken for a stored one.
  EXPECT_EQ(w->lblClaveHorario->Caption(), "");
}

TEST_F(HorariosTest, OpenLunchDisablesTheFixedLunchEditors) {
  auto w = Ventana();
  ui.Choose(*w->cbTipo, 0);
  // With an open lunch the fixed time and the margin before leaving have no use, whereas the lunch
  // length and the margin after it stay editable.
  ui.Toggle(*w->cbHorarioDeComidaAbierto);
  EXPECT_FALSE(w->dtEntradaComida->Enabled());
  EXPECT_FALSE(w->edSalidaComidaAntes->Enabled());
  EXPECT_TRUE(w->edSalidaComidaDespues->Enabled());
  EXPECT_TRUE(w->edHorasComida->Enabled());
  // A new record goes back to a fixed lunch, which enables the editor again.
  ui.Click(*w->btnNuevo);
  EXPECT_TRUE(w->dtEntradaComida->Enabled());
}
