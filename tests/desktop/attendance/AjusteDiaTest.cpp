// The day adjustment window, driven headless on the engine's seeded
// database: loading a day, moving punches between slots, applying and
// undoing, the checks of an edited day and typed punches.
#include <gtest/gtest.h>

#include "AjusteDia.h"
#include "FeedingFixture.h"

using namespace marvek;
using namespace marvek::test;

namespace {

constexpr int kEmpleado = 1;

// Drives the window against one employee with one plan. Tests edit the window's own rows first,
// then call Aplica and read the stored day back with Dia, so the two states can be compared at
// each stage.
class AjusteDiaTest : public FeedingTest {
 protected:
  AjusteDiaTest() {
    // The default shift runs from 09:00 to 18:00, as the generated punches below confirm.
    horario_ = CreaHorario(Turno{});
    plan_ = CreaPlan(horario_, T("2024-03-04"), 7);
    Empleado e;
    e.Clave = kEmpleado;
    e.Plan = plan_;
    CreaEmpleado(e);
  }

  // Does the opener's part: origin and concept are set first because they end up in the audit
  // lines, then the day and its punches are loaded, and the window is shown last. The caller owns
  // the window.
  std::unique_ptr<TfrmAjusteDia> Abre(const std::string& dia) {
    auto w = std::make_unique<TfrmAjusteDia>(state_);
    w->sOrigenAjuste = "Control de Asistencia: ";
    w->ClaveConcepto = 9;
    w->dtFecha->SetDate(ToUiDate(T(dia)));
    w->TraeDia(kEmpleado, w->TraePlan(kEmpleado), T(dia));
    w->OpenDataChecadas();
    w->Show();
    return w;
  }
  void Aplica(TfrmAjusteDia& w) {
    // The Yes is queued before the handler runs, because the confirmation is asked during the
    // call.
    ui.AnswerMessages({ui::Answer::Yes});
    w.btnAplicarCambiosDeHorarioClick();
  }
  // Gives the stored punch types in the order Checadas returns them: 1 for the entry, 3 for the
  // exit and 0 for a punch that fills no slot.
  std::vector<int> Tipos() {
    std::vector<int> t;
    for (const auto& c : Checadas(kEmpleado)) t.push_back(c.TipoChecada);
    return t;
  }

  int horario_ = 0, plan_ = 0;
};

}  // namespace

TEST_F(AjusteDiaTest, LoadsTheDayWithItsPunchesAndSlots) {
  Registra(kEmpleado, "2024-03-04 08:55");
  Registra(kEmpleado, "2024-03-04 18:05");
  auto w = Abre("2024-03-04");
  ASSERT_EQ(w->cdsHorarios.size(), 1u);
  const THorario& h = w->cdsHorarios[0].h;
  EXPECT_EQ(h.Tipo, "Normal");
  EXPECT_EQ(h.ClaveHorario, horario_);
  EXPECT_EQ(h.Entrada.Format("HH:mm"), "09:00");
  EXPECT_EQ(h.RegistroEntrada, T("2024-03-04 08:55"));
  // 'S' marks a slot filled by a punch and 'N' an empty one; an empty slot holds FechaVacia() as
  // its registered time.
  EXPECT_EQ(h.StatusSalida, 'S');
  EXPECT_EQ(h.StatusEntradaComida, 'N');
  EXPECT_EQ(h.RegistroEntradaComida, FechaVacia());
  EXPECT_EQ(w->cdsHorarios[0].SalidaDia, "El Mismo Día");
  ASSERT_EQ(w->cds.size(), 2u);
  EXPECT_EQ(w->cds[1].Status, "Activo");
  EXPECT_EQ(w->cxChecadas->RowCount(), 2);
  EXPECT_TRUE(w->pnlHorariosYChecadas->Visible());
  EXPECT_EQ(w->lblChecada[0]->Caption(), "08:55");
  EXPECT_TRUE(w->cbGenerarAsistencia->Visible());
}

TEST_F(AjusteDiaTest, AnEmployeeOutsideTheOperatorsScopeIsNeitherShownNorWritten) {
  Registra(kEmpleado, "2024-03-04 08:55");
  // Moves the employee to department 2 while the operator is limited to department 1. The commit
  // ends the test's transaction before the window reads.
  Sql() << "update Empleados set ClaveDepartamento = 2 where ClaveEmpleado = 1";
  Sql().commit();
  state_.gClaveDepartamento = 1;
  auto w = Abre("2024-03-04");
  ASSERT_FALSE(ui.MessageTexts().empty());
  EXPECT_NE(ui.MessageTexts().back().find("Departamento 1"), std::string::npos) << ui.MessageTexts().back();
  EXPECT_TRUE(w->cdsHorarios.empty());
  EXPECT_TRUE(w->cds.empty());
  EXPECT_EQ(w->cxChecadas->RowCount(), 0);
  // With nothing loaded, a typed time must not create a punch either: the count stays at the one
  // seeded above.
  w->dtHora->SetTime({18, 0, 0});
  w->btnGenerarRegistroClick();
  EXPECT_EQ(Checadas(kEmpleado).size(), 1u);
  // Inside the scope the same day loads.
  state_.gClaveDepartamento = 2;
  auto inside = Abre("2024-03-04");
  EXPECT_EQ(inside->cds.size(), 1u);
}

TEST_F(AjusteDiaTest, AnAdjustmentIsAppliedAndTheOriginalPlanUndoesIt) {
  Registra(kEmpleado, "2024-03-04 08:55");
  Registra(kEmpleado, "2024-03-04 18:05");
  auto w = Abre("2024-03-04");
  // The exit punch leaves its slot; the day keeps only the entry.
  w->QuitaSlot(1);
  // Taking a punch out of its slot changes only the window's rows; the database follows with
  // Aplica.
  EXPECT_EQ(w->cds[1].DescripcionTipoChecada, "No Válida");
  EXPECT_EQ(w->cdsHorarios[0].h.StatusSalida, 'N');
  Aplica(*w);
  DiaLeido d = Dia(kEmpleado, T("2024-03-04"));
  EXPECT_EQ(d.Modificado, 1);
  // One letter per slot, with the entry first and the exit last. Both punches give SNNS; without
  // the exit it is SNNN, and without the entry NNNS.
  EXPECT_EQ(d.Status, "SNNN");
  EXPECT_EQ(d.RegistroEntrada, T("2024-03-04 08:55"));
  EXPECT_EQ(Tipos(), (std::vector<int>{1, 0}));
  EXPECT_EQ(w->cdsHorarios[0].h.StatusSalida, 'N') << "the window shows the stored day";
  const auto audit = Audit();
  ASSERT_FALSE(audit.empty());
  // Concept, origin and action in one line. The doubled colon arises because the origin text
  // already ends in one.
  EXPECT_EQ(audit.back(), "9|Control de Asistencia: :  Cambió Horario");

  // Assigning the punch back to the exit and applying fills the slot again.
  w->cxChecadasSel->SetFocusedRow(1);
  // AsignaSlot takes the punch from the focused row, so row 1 (18:05) has to be focused first.
  // Slot 1 is the exit here, as it was for QuitaSlot.
  w->AsignaSlot(1);
  Aplica(*w);
  d = Dia(kEmpleado, T("2024-03-04"));
  EXPECT_EQ(d.Status, "SNNS");
  EXPECT_EQ(d.RegistroSalida, T("2024-03-04 18:05"));
  EXPECT_EQ(Tipos(), (std::vector<int>{1, 3}));

  // Undo: the engine rebuilds the day from the plan with every active punch.
  w->QuitaSlot(0);
  Aplica(*w);
  EXPECT_EQ(Dia(kEmpleado, T("2024-03-04")).Status, "NNNS");
  w->btnTraePlanOriginalClick();
  d = Dia(kEmpleado, T("2024-03-04"));
  // Back to 0: a day rebuilt from the plan no longer counts as adjusted by hand, and the entry
  // removed above is in its slot again.
  EXPECT_EQ(d.Modificado, 0);
  EXPECT_EQ(d.Status, "SNNS");
  EXPECT_EQ(Tipos(), (std::vector<int>{1, 3}));
  EXPECT_EQ(w->cdsHorarios.size(), 1u);
}

TEST_F(AjusteDiaTest, ARestDayIsStoredAndItsPunchesPlacedAnewByTheEngine) {
  Registra(kEmpleado, "2024-03-04 08:55");
  auto w = Abre("2024-03-04");
  // Choosing the rest type in the grid clears the scheduled times and tolerances at once, before
  // anything is applied.
  ASSERT_TRUE(ui.EditCell(*w->cxDias, 0, 1, std::string("Descanso")));
  EXPECT_EQ(w->cdsHorarios[0].h.Entrada, FechaVacia());
  EXPECT_EQ(w->cdsHorarios[0].h.EntradaAntes, 0);
  EXPECT_EQ(w->cdsHorarios[0].h.RegistroEntrada, T("2024-03-04 08:55")) << "registered times stay";
  EXPECT_FALSE(w->pnlHorariosYChecadas->Visible());
  Aplica(*w);
  const DiaLeido d = Dia(kEmpleado, T("2024-03-04"));
  // The rest day is stored as type 3.
  EXPECT_EQ(d.Tipo, 3);
  EXPECT_EQ(d.Modificado, 1);
  // Applying replaces the day, not the punches: the 08:55 record is still there.
  EXPECT_EQ(Checadas(kEmpleado).size(), 1u);
}

TEST_F(AjusteDiaTest, AFailedApplyKeepsTheDayAsItWas) {
  Registra(kEmpleado, "2024-03-04 08:55");
  Registra(kEmpleado, "2024-03-04 18:05");
  auto w = Abre("2024-03-04");
  w->QuitaSlot(1);
  // Set after the window has loaded, so the failure strikes the apply and not the opening of the
  // day.
  FailInserts("Asistencia");
  Aplica(*w);
  EXPECT_EQ(ui.MessageTexts().back(), "No se aplicaron los cambios, consulte la bitácora");
  const DiaLeido d = Dia(kEmpleado, T("2024-03-04"));
  EXPECT_EQ(d.Status, "SNNS") << "the deletion of the day was rolled back with the failed insert";
  EXPECT_EQ(d.Modificado, 0);
  EXPECT_EQ(Tipos(), (std::vector<int>{1, 3}));
  // Keeping the edit lets the operator try again without repeating it.
  EXPECT_EQ(w->cdsHorarios[0].h.StatusSalida, 'N') << "the window keeps the operator's edit";
}

TEST_F(AjusteDiaTest, EditedDaysAreChecked) {
  // Each case alters one valid day and names the expected message; ValidaHorarios is called
  // directly, without a window or stored data.
  struct Caso {
    const char* name;
    std::function<void(THorario&)> edit;
    const char* error;  // empty: passes
  };
  auto hora = [](int h, int m) { return HoraDelDia(h, m); };
  const std::vector<Caso> cases{
      {"entrada y salida a 3 minutos", [&](THorario& h) { h.Salida = hora(9, 3); },
       "El tiempo entre la entrada y la salida no es válido"},
      {"entrada y salida a 5 minutos", [&](THorario& h) { h.Salida = hora(9, 5); }, ""},
      {"comida de 3 horas y 1 minuto",
       [&](THorario& h) {
         // 13:00 to 16:01 is 181 minutes, one more than the three hours allowed.
         h.EntradaComida = hora(13, 0);
         h.SalidaComida = hora(16, 1);
       },
       "El tiempo entre comidas no puede ser mayor de 3 horas"},
      {"entrada justo al borde", [&](THorario& h) {
         // The entry is at 09:00 and EntradaAntes is 60, so 08:00 is the earliest valid punch: the
         // limit itself is included.
         h.StatusEntrada = 'S';
         h.RegistroEntrada = T("2024-03-04 08:00");
       },
       ""},
      {"entrada un minuto antes del borde",
       [&](THorario& h) {
         // 61 minutes before the entry. The message quotes the scheduled 09:00, not the 07:59 of
         // the punch.
         h.StatusEntrada = 'S';
         h.RegistroEntrada = T("2024-03-04 07:59");
       },
       "El registro de entrada 04/03/2024 09:00:00 no es válido"},
      {"salida nocturna al día siguiente",
       [&](THorario& h) {
         // An exit earlier than the entry belongs to the next day. The punch at 06:10 on the 5th
         // is ten minutes after the 06:00 exit and within the 15 allowed.
         h.Entrada = hora(22, 0);
         h.Salida = hora(6, 0);
         h.SalidaDespues = 15;
         h.StatusSalida = 'S';
         h.RegistroSalida = T("2024-03-05 06:10");
       },
       ""},
  };
  for (const Caso& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh row for each case, so that no edit carries over to the next one.
    FilaAjuste f;
    f.h.Tipo = "Normal";
    f.h.Entrada = hora(9, 0);
    f.h.Salida = hora(18, 0);
    f.h.EntradaComida = hora(14, 0);
    f.h.SalidaComida = hora(15, 0);
    f.h.EntradaAntes = 60;
    c.edit(f.h);
    const auto error = ValidaHorarios({f}, T("2024-03-04"));
    // A valid day returns no value, which value_or turns into the table's empty text.
    EXPECT_EQ(error.value_or(""), c.error);
  }

  // A refused day stores nothing.
  Registra(kEmpleado, "2024-03-04 08:55");
  auto w = Abre("2024-03-04");
  // Column 3 is the exit; 09:03 against the 09:00 entry repeats the first case, this time through
  // the window.
  ASSERT_TRUE(ui.EditCell(*w->cxDias, 0, 3, ui::Time{9, 3, 0}));
  Aplica(*w);
  EXPECT_EQ(ui.MessageTexts().back(), "El tiempo entre la entrada y la salida no es válido");
  EXPECT_EQ(Dia(kEmpleado, T("2024-03-04")).Modificado, 0);
}

TEST_F(AjusteDiaTest, GeneratedPunchesGoThroughTheEngine) {
  auto w = Abre("2024-03-05");
  // With the box ticked, one click registers a punch for all four slots at the plan's times;
  // unticked, it registers a single punch at the typed time.
  w->cbGenerarAsistencia->SetChecked(true);
  w->btnGenerarRegistroClick();
  DiaLeido d = Dia(kEmpleado, T("2024-03-05"));
  EXPECT_EQ(d.Status, "SSSS");
  EXPECT_EQ(d.RegistroEntrada, T("2024-03-05 09:00"));
  EXPECT_EQ(d.RegistroSalida, T("2024-03-05 18:00"));
  EXPECT_EQ(Checadas(kEmpleado).size(), 4u);
  EXPECT_EQ(w->cds.size(), 4u);
  EXPECT_EQ(Audit().back(), "9|Control de Asistencia: :  Registró Checadas");
  const auto serial = Checadas(kEmpleado).front().Serial;
  // Generated punches carry this text as their serial, which tells them from those of a device.
  EXPECT_EQ(serial, "Ajuste Dia");

  // Again: the existing times are listed, nothing is registered twice.
  w->btnGenerarRegistroClick();
  // Existing times are skipped and listed in the message box, so repeating the click is harmless
  // to the count.
  EXPECT_EQ(Checadas(kEmpleado).size(), 4u);
  EXPECT_NE(w->mmMensajes->Text().find("Registro o checada ya existe: 05/03/2024 09:00"), std::string::npos);

  // One punch at the typed time, and the same minute refused.
  w->cbGenerarAsistencia->SetChecked(false);
  w->dtFecha->SetDate(ToUiDate(T("2024-03-06")));
  w->dtHora->SetTime({8, 50, 0});
  w->btnGenerarRegistroClick();
  EXPECT_EQ(Dia(kEmpleado, T("2024-03-06")).RegistroEntrada, T("2024-03-06 08:50"));
  w->btnGenerarRegistroClick();
  EXPECT_EQ(ui.MessageTexts().back(), "Ya existe un registro igual");
  // Four generated on the 5th plus the one typed on the 6th; the refused repeat adds nothing.
  EXPECT_EQ(Checadas(kEmpleado).size(), 5u);
}

TEST_F(AjusteDiaTest, AnInactivePunchIsStoredAtOnceAndLeftOutByTheOriginalPlan) {
  Registra(kEmpleado, "2024-03-04 08:55");
  Registra(kEmpleado, "2024-03-04 18:05");
  auto w = Abre("2024-03-04");
  // No Aplica follows: editing the status cell writes to the database by itself, unlike the slot
  // changes.
  ASSERT_TRUE(ui.EditCell(*w->cxChecadasSel, 1, 3, std::string("Inactivo")));
  Sql().commit();
  int status = -1;
  // The commit above ends the test's transaction, so this select reads current data. Starting from
  // -1 keeps a missing row from passing for a stored status.
  Sql() << "select Status from Checadas where ID = 1 and Fecha = '2024-03-04 18:05:00'", soci::into(status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Audit().back(), "9|Control de Asistencia: :  Cambió Status Checada");
  w->btnTraePlanOriginalClick();
  // Both punches are still stored, but the rebuild ignores the inactive 18:05 one, so the exit
  // stays empty.
  EXPECT_EQ(Dia(kEmpleado, T("2024-03-04")).Status, "SNNN");
}
