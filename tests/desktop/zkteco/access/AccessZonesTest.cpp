// The access zones: the catalogue, whose deletion takes the zone's
// memberships with it; the terminals and the users put into a zone and
// taken out of it, with the users' tasks queued for the zone's terminals in
// the same transaction (push terminals through the push server's queue),
// for an operator with and without a scope.
#include <gtest/gtest.h>

#include "AccessFixture.h"
#include "AsignarEmpleadosZA.h"
#include "AsignarTerminalesZA.h"
#include "ZonasMarvek.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::zkteco;

namespace {

using TaskList = std::vector<std::string>;

// Walks one window through a blank name, a good one, a second one and one that is too long, then
// deletes the first zone while both zones have members.
TEST_F(AccessTest, TheCatalogueKeepsNamesAsTypedAndADeletedZoneTakesItsMembersAlong) {
  auto w = Shown(std::make_unique<TfrmZonasMarvek>(host));
  // The cast holds only while this field is a plain edit box.
  auto& nombre = static_cast<ui::Edit&>(w->Field("DescripcionZonaMarvek"));
  EXPECT_EQ(w->gcLista->RowCount(), 0);
  ui.Click(*w->btnNuevo);
  EXPECT_EQ(w->edClave->IntValue(), 1);
  // A name of blanks alone is refused, but the form keeps the new zone open, so the next name is
  // saved without pressing the new button again.
  ui.Type(nombre, "   ");
  ui.Click(*w->btnGuardar);
  ui.Type(nombre, " Puerta Norte ");
  ui.Click(*w->btnGuardar);
  ui.Click(*w->btnNuevo);
  ui.Type(nombre, "Almacén");
  ui.Click(*w->btnGuardar);
  ui.Click(*w->btnNuevo);
  // This name passes the form's check and fails in the table, so it ends in the error message and
  // adds no zone.
  ui.Type(nombre, std::string(101, 'x'));
  ui.Click(*w->btnGuardar);
  // The whole list is compared, so the two successful saves must have shown no message.
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"Falta la descripción",
                                                         "Error al añadir la Zona de Marvek, consulte la bitácora"}));
  EXPECT_EQ(Text("select DescripcionZonaMarvek from ZonasMarvek where ClaveZA = 1"), " Puerta Norte ");
  EXPECT_EQ(Count("from ZonasMarvek"), 2);
  EXPECT_EQ(Count("from Bitacora"), 0);  // the zone catalogue records no audit events

  // Both zones share terminal 3 and employee 40. A deletion that went by terminal or employee
  // instead of by zone would also empty zone 2.
  Exec("insert into ZonasTerminal (ClaveZA, Estacion) values (1, 3)");
  Exec("insert into ZonasTerminal (ClaveZA, Estacion) values (2, 3)");
  Exec("insert into ZAUsuario (ClaveZA, ClaveEmpleado) values (1, 40)");
  Exec("insert into ZAUsuario (ClaveZA, ClaveEmpleado) values (2, 40)");
  ui.ClickCell(*w->gcLista, 0, 0);
  // Confirms that the click loaded zone 1 before anything is deleted.
  EXPECT_EQ(w->lblClave->Caption(), "1");
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnSuprimir);
  EXPECT_EQ(Count("from ZonasMarvek"), 1);
  EXPECT_EQ(Count("from ZonasTerminal where ClaveZA = 1") + Count("from ZAUsuario where ClaveZA = 1"), 0);
  // One terminal and one user of zone 2 remain, which makes two.
  EXPECT_EQ(Count("from ZonasTerminal where ClaveZA = 2") + Count("from ZAUsuario where ClaveZA = 2"), 2);
  EXPECT_EQ(w->gcLista->RowCount(), 1);
}

// Starts without zones, then moves terminals in and out of the second of two zones while the first
// keeps its own.
TEST_F(AccessTest, TerminalsGoIntoTheChosenZoneAndOutOfItLeavingUsbTerminalsOut) {
  Register(1, "127.0.73.1", 4370);
  Register(2, "127.0.73.2", 4370);
  Register(3, "USB", 0);
  {
    // Without zones there is no zone to write to.
    auto none = Shown(std::make_unique<TfrmAsignarTerminalesZA>(host));
    // Zero means that no zone is chosen; the put button must then write nothing, even with every
    // terminal ticked.
    EXPECT_EQ(none->zona.GetClaveZA(), 0);
    EXPECT_EQ(none->zona.gcOthers->RowCount(), 2);
    ui.Toggle(*none->zona.cbSelOthers);
    ui.Click(*none->zona.btnPoner);
    EXPECT_EQ(Count("from ZonasTerminal"), 0);
  }
  AddZone(4, "Acceso", {2});
  AddZone(6, "Laboratorio");
  auto w = Shown(std::make_unique<TfrmAsignarTerminalesZA>(host));
  // Each entry is the key and the name, and the window opens on the first one, whose single
  // terminal is shown next.
  ASSERT_EQ(w->zona.cbZonasMarvek->Items(), (std::vector<std::string>{"4 - Acceso", "6 - Laboratorio"}));
  EXPECT_EQ(w->zona.gcMembers->RowCount(), 1);
  ui.Choose(*w->zona.cbZonasMarvek, 1);
  // Terminal 2 is still offered although zone 4 has it, because only the chosen zone's members are
  // left out.
  EXPECT_EQ(w->zona.gcOthers->RowCount(), 2);
  ui.Toggle(*w->zona.cbSelOthers);
  ui.Click(*w->zona.btnPoner);
  EXPECT_EQ(Count("from ZonasTerminal where ClaveZA = 6"), 2);
  EXPECT_EQ(Count("from ZonasTerminal where ClaveZA = 4"), 1);  // a terminal may be in several zones
  EXPECT_EQ(w->zona.gcOthers->RowCount(), 0);
  EXPECT_EQ(w->zona.pnlStatus->Caption(), "Proceso concluido");
  EXPECT_EQ(Count("from Bitacora where ClaveConcepto = 48 and Referencia = 'Asignó 2 Terminales a la Zona de "
                  "Marvek 6'"),
            1);

  // The first member is terminal 1, as the counts after the removal confirm.
  ui.ClickCell(*w->zona.gcMembers, 0, 0);
  ui.Click(*w->zona.btnQuitar);
  EXPECT_EQ(Count("from ZonasTerminal where ClaveZA = 6"), 1);
  EXPECT_EQ(Count("from ZonasTerminal where ClaveZA = 6 and Estacion = 1"), 0);
  // Terminal 1 is offered again but its tick is not kept, so a second click cannot put it back by
  // accident.
  ui.Click(*w->zona.btnPoner);  // nothing ticked after the reload
  EXPECT_EQ(Count("from ZonasTerminal where ClaveZA = 6"), 1);
}

// Zone 5 with two network terminals and three employees who differ in department, fingers and
// terminal record, so the queued tasks can be told apart by employee.
class UserZonesTest : public AccessTest {
protected:
  UserZonesTest() {
    Register(1, "127.0.73.11", 4370);
    Register(2, "127.0.73.12", 4370);
    AddZone(5, "Oficinas", {1, 2});
    // Employee 501 has fingers 0 and 5, each of which needs a task of its own on each terminal.
    AddEmployee(501, 1, {0, 5});
    AddEmployee(502, 2);
    AddEmployee(503, 1, {}, false);  // no terminal user record: the user's task alone
  }
  // The scope is set before the window is built, because the lists are loaded under it. It stays
  // in force until the next call.
  std::unique_ptr<TfrmAsignarEmpleadosZA> Open(int departamento) {
    state.gClaveDepartamento = departamento;
    return Shown(std::make_unique<TfrmAsignarEmpleadosZA>(host));
  }
  // Looks the employee up by key and clicks the tick cell once, so the row must be unticked
  // before. A failed assertion leaves only this helper, not the calling test.
  void Tick(ui::Grid& grid, int clave) {
    const int row = grid.FindRow(1, static_cast<long long>(clave));
    ASSERT_GE(row, 0) << clave;
    ui.ClickCell(grid, row, 0);
  }
};

// The scope is checked twice, when the lists are loaded and again when a change is written,
// because an employee can change department in between.
TEST_F(UserZonesTest, ListsAndWritesKeepToTheOperatorsScope) {
  struct Case {
    int departamento;
    std::vector<int> listed;
  } cases[] = {{0, {501, 502, 503}}, {1, {501, 503}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.departamento);
    // Both cases start from the same single member, 502, who is outside scope 1.
    Exec("delete from ZAUsuario");
    Exec("insert into ZAUsuario (ClaveZA, ClaveEmpleado) values (5, 502)");
    auto w = Open(c.departamento);
    std::vector<int> listed;
    for (int row = 0; row < w->zona.gcOthers->RowCount(); ++row)
      listed.push_back(static_cast<int>(ui::ValueToInt(w->zona.gcOthers->Cell(row, 1))));
    // A zero marks where the employees outside the zone end and its members begin, so one
    // comparison covers both lists and their order.
    listed.push_back(0);
    for (int row = 0; row < w->zona.gcMembers->RowCount(); ++row)
      listed.push_back(static_cast<int>(ui::ValueToInt(w->zona.gcMembers->Cell(row, 1))));
    // Under scope 1 nothing follows the zero, as the member 502 is hidden as well.
    std::vector<int> expected = c.departamento == 0 ? std::vector<int>{501, 503, 0, 502} : std::vector<int>{501, 503, 0};
    EXPECT_EQ(listed, expected);
  }
  // An employee who moved out of the scope after the list was loaded is refused at the write.
  Exec("delete from ZAUsuario");
  auto w = Open(1);
  Exec("update Empleados set ClaveDepartamento = 2 where ClaveEmpleado = 503");
  // Ticks 501 and 503 from the list loaded earlier. Only 501 is written; the refusal of 503 does
  // not hold it back.
  ui.Toggle(*w->zona.cbSelOthers);
  ui.Click(*w->zona.btnPoner);
  EXPECT_EQ(Count("from ZAUsuario"), 1);
  EXPECT_EQ(Count("from ZAUsuario where ClaveEmpleado = 501"), 1);
  // A refused employee must not leave tasks behind either, or the terminals would get a user the
  // zone does not have.
  EXPECT_EQ(Tasks(503), TaskList{});
  EXPECT_EQ(ui.MessageTexts().back(), "1 empleados están fuera de su alcance y no se cambiaron");
  // The audit text counts the employees written, 1, not the 2 that were ticked.
  EXPECT_EQ(Count("from Bitacora where ClaveConcepto = 4 and Referencia = 'Asignó 1 Usuarios a la Zona de Marvek 5'"),
            1);
}

// Each entry reads terminal, finger and kind of task, where the last piece is 0 for the user and 1
// for a finger.
TEST_F(UserZonesTest, APutQueuesTheUserAndItsFingersForEachTerminalAndATakeOutTheRemovals) {
  auto w = Open(0);
  Tick(*w->zona.gcOthers, 501);
  Tick(*w->zona.gcOthers, 503);
  ui.Click(*w->zona.btnPoner);
  bool consecutive = false;
  // Three tasks on each of two terminals, the user before the fingers, make six.
  EXPECT_EQ(Tasks(501, &consecutive), (TaskList{"1:0:0", "1:0:1", "1:5:1", "2:0:0", "2:0:1", "2:5:1"}));
  EXPECT_TRUE(consecutive);
  EXPECT_EQ(Tasks(503), (TaskList{"1:0:0", "2:0:0"}));
  // New tasks need a positive ID and start with the other two columns at zero.
  EXPECT_EQ(Count("from TareasADMS where ID <= 0 or Status <> 0 or ID_ADMS <> 0"), 0);

  // A user another operator put into the zone meanwhile is passed over: nothing more is queued.
  Exec("insert into ZAUsuario (ClaveZA, ClaveEmpleado) values (5, 502)");
  // The list was loaded before that insert, so 502 is still offered and can be ticked.
  Tick(*w->zona.gcOthers, 502);
  ui.Click(*w->zona.btnPoner);
  EXPECT_EQ(Tasks(502), TaskList{});
  EXPECT_EQ(Count("from ZAUsuario where ClaveEmpleado = 502"), 1);
  // The reload after the put also takes 502 off the list, so the window now shows what the other
  // operator did.
  EXPECT_EQ(w->zona.gcOthers->RowCount(), 0);

  // Terminal 2 also belongs to a zone that still holds user 501: only terminal 1 loses the user.
  AddZone(8, "Comedor", {2});
  Exec("insert into ZAUsuario (ClaveZA, ClaveEmpleado) values (8, 501)");
  Tick(*w->zona.gcMembers, 501);
  ui.Click(*w->zona.btnQuitar);
  EXPECT_EQ(Count("from ZAUsuario where ClaveZA = 5 and ClaveEmpleado = 501"), 0);
  // Counted over all terminals first and then for terminal 1, which rules out a removal on
  // terminal 2.
  EXPECT_EQ(Count("from TareasADMS where ClaveEmpleado = 501 and Tipo = 2"), 1);
  EXPECT_EQ(Count("from TareasADMS where ClaveEmpleado = 501 and Tipo = 2 and Estacion = 1"), 1);
}

// A removal that one terminal's queue cannot take must leave everything as it was, for the network
// terminals of the zone too.
TEST_F(UserZonesTest, PushTerminalsGetTheUserQueuedAndABusyQueueKeepsTheWholeActionOut) {
  Register(9, "127.0.73.19", 4370, "", 1);
  Exec("update Terminales set Serial = 'PUSH0009' where Estacion = 9");
  // The zone now has terminals 1, 2 and 9, so one click has to serve both kinds.
  Exec("insert into ZonasTerminal (ClaveZA, Estacion) values (5, 9)");
  auto w = Open(0);
  Tick(*w->zona.gcOthers, 501);
  ui.Click(*w->zona.btnPoner);
  EXPECT_EQ(Count("from UsersADMSPropagar where Serial = 'PUSH0009' and ID = 501 and Estacion = 9"), 1);
  EXPECT_EQ(Count("from UsersADMSPropagar"), 1);  // network terminals are not push terminals
  // The 7 marks the kind of task, not the station, which here is 9.
  EXPECT_EQ(Count("from Terminales where Estacion = 9 and TareaADMS = 7"), 1);

  // The terminal's queue now waits to send: a removal cannot share it.
  Tick(*w->zona.gcMembers, 501);
  ui.Click(*w->zona.btnQuitar);
  EXPECT_EQ(ui.MessageTexts().back(),
            "La terminal 9 tiene usuarios en cola de otra tarea; no se guardó ningún cambio");
  EXPECT_EQ(Count("from ZAUsuario where ClaveEmpleado = 501"), 1);
  // Terminals 1 and 2 could have taken the removal, but their tasks are rolled back along with the
  // membership.
  EXPECT_EQ(Count("from TareasADMS where Tipo = 2"), 0);
  // The earlier task is still waiting, untouched by the failed removal.
  EXPECT_EQ(Count("from Terminales where Estacion = 9 and TareaADMS = 7"), 1);
  EXPECT_NE(Bitacora().find("Asignar Empleados a Zonas de Marvek|Error al suprimir en la tabla ZAUsuario"),
            std::string::npos);
}

}  // namespace
