// The access profiles of terminal users: a group or personal time zones
// given to the marked employees, for an operator with and without a scope;
// the count tells only the users whose record was written, and salaries
// stay out of the list.
#include <gtest/gtest.h>

#include "AccessFixture.h"
#include "AsignarGrupos.h"
#include "AsignarZonasHorarias.h"
#include "SelColumn.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::zkteco;

namespace {

// Drives the windows that assign groups and personal time zones: list the employees, confirm a
// key, mark rows, apply, then read the user records back. The constructor makes 701 a group user
// in department 1, 702 a user with a personal zone in department 2, and 703 an employee without a
// record, so that scope and missing records both show in the reported count. It relies on the base
// fixture, which has already added the columns these updates set.
class ProfilesTest : public AccessTest {
protected:
  ProfilesTest() {
    AddEmployee(701, 1);
    AddEmployee(702, 2);
    AddEmployee(703, 1, {}, false);  // no terminal user record
    Exec("update UsuariosTerminal set MarvekPorGrupo = 1, ClaveGrupo = 5 where ID = 701");
    Exec("update UsuariosTerminal set ClaveZH1 = 2 where ID = 702");
    Exec("insert into Grupos (ClaveGrupo, DescripcionGrupo) values (3, 'Turno mixto')");
  }
  // Joins the record into one string, group mode, group, then the three zones: 702 starts as
  // "0:0:2,0,0". The casts let the numbers be joined as text, and a null in one column would make
  // the whole result null.
  std::string Profile(int id) {
    return Text("select cast(MarvekPorGrupo as varchar(5)) || ':' || cast(ClaveGrupo as varchar(5)) || ':' || "
                "cast(ClaveZH1 as varchar(5)) || ',' || cast(ClaveZH2 as varchar(5)) || ',' || "
                "cast(ClaveZH3 as varchar(5)) from UsuariosTerminal where ID = " + std::to_string(id));
  }
  // Column 1 holds the employee key, column 0 the mark. The keys come in grid order, so comparing
  // them also checks the sorting.
  static std::vector<long long> Keys(const ui::Grid& grid) {
    std::vector<long long> keys;
    for (int row = 0; row < grid.RowCount(); ++row) keys.push_back(ui::ValueToInt(grid.Cell(row, 1)));
    return keys;
  }
};

// Department 0 means no scope: three are listed and marked, but 703 has no record, so 2 are
// updated. With department 1 only 701 and 703 are listed, so 1 is updated and 702 keeps its zone.
TEST_F(ProfilesTest, AGroupGoesToTheMarkedUsersInsideTheScope) {
  struct Case {
    int departamento;
    std::vector<long long> listed;
    std::string message, profile702;
  } cases[] = {{0, {701, 702, 703}, "2 Usuarios Actualizados", "1:3:0,0,0"},
               {1, {701, 703}, "1 Usuarios Actualizados", "0:0:2,0,0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.departamento);
    // Both records are put back, because the case before left them in group 3 and the check that
    // 702 stays untouched would fail.
    Exec("update UsuariosTerminal set MarvekPorGrupo = 1, ClaveGrupo = 5, ClaveZH1 = 0 where ID = 701");
    Exec("update UsuariosTerminal set MarvekPorGrupo = 0, ClaveGrupo = 0, ClaveZH1 = 2 where ID = 702");
    state.gClaveDepartamento = c.departamento;
    auto w = Shown(std::make_unique<TfrmAsignarGrupos>(host));
    // The message list is compared whole, so texts from the previous case must not remain.
    ui.ClearMessages();
    // Nothing is listed or marked yet, and still the group is what is asked for: that check comes
    // before the one for marked users.
    ui.Click(*w->btnAplicaGrupos);
    ui.Click(*w->lista.btnRefresh);
    EXPECT_EQ(Keys(*w->lista.gcEmpleados), c.listed);
    EXPECT_LT(w->lista.gcEmpleados->ColumnByCaption("Salario"), 0);
    ui.Type(*w->edClaveGrupo, 0);
    w->edClaveGrupo->OnEnterKey();
    ui.Type(*w->edClaveGrupo, 99);
    w->edClaveGrupo->OnEnterKey();
    ui.Type(*w->edClaveGrupo, 3);
    w->edClaveGrupo->OnEnterKey();
    EXPECT_EQ(w->lblDescripcionGrupo->Caption(), "  Turno mixto");
    ui.Click(*w->btnAplicaGrupos);  // nothing marked
    ui.Toggle(*w->lista.cbSel);
    ui.Click(*w->btnAplicaGrupos);
    EXPECT_EQ(ui.MessageTexts(),
              (std::vector<std::string>{"Seleccione un Grupo", "La clave no puede ser cero",
                                        "La clave del Grupo de Marvek 99 no ha sido registrada",
                                        "No hay usuarios seleccionados", c.message}));
    EXPECT_EQ(Profile(701), "1:3:0,0,0");
    // Without a scope 702 goes from "0:0:2,0,0" to "1:3:0,0,0": joining a group also clears the
    // personal zone.
    EXPECT_EQ(Profile(702), c.profile702);
    EXPECT_EQ(ui::ValueText(w->lista.gcEmpleados->Cell(0, 2 + 1)), "3");  // reloaded, unmarked
    EXPECT_FALSE(IsTicked(*w->lista.gcEmpleados, 0));
  }
  // One row for each successful apply, not for each user; the first case alone updated two users.
  EXPECT_EQ(Count("from Bitacora where ClaveConcepto = 4 and Referencia = 'Asignó Grupos'"), 2);
}

// Zone 4 confirmed in the second slot turns 701 from group 5 into "0:0:0,4,0": group mode and
// group are cleared, and the zone does not slide into the first slot.
TEST_F(ProfilesTest, PersonalZonesLandInTheirOwnSlotsAndLeaveGroupMode) {
  auto w = Shown(std::make_unique<TfrmAsignarZonasHorarias>(host));
  ui.Click(*w->lista.btnRefresh);
  ui.Click(*w->btnAplicaGrupos);
  ui.Type(*w->slots[1].edClaveZH, 4);
  w->slots[1].edClaveZH->OnEnterKey();
  // An unknown zone opens no message box, unlike an unknown group: the slot goes back to 0 and the
  // refusal is found in the text from Bitacora().
  ui.Type(*w->slots[2].edClaveZH, 999);
  w->slots[2].edClaveZH->OnEnterKey();
  EXPECT_EQ(w->slots[1].lblClaveZH->Caption(), "4");
  EXPECT_EQ(w->slots[2].lblClaveZH->Caption(), "");
  EXPECT_EQ(w->slots[2].edClaveZH->IntValue(), 0);
  ui.Type(*w->slots[0].edClaveZH, 1);  // typed without Enter: not applied
  // Marks 701 only, so 702 must come out unchanged.
  ui.ClickCell(*w->lista.gcEmpleados, 0, 0);
  ui.Click(*w->btnAplicaGrupos);
  EXPECT_EQ(ui.MessageTexts(),
            (std::vector<std::string>{"Seleccione al menos una Zona Horaria ", "1 Usuarios Actualizados"}));
  EXPECT_EQ(Profile(701), "0:0:0,4,0");
  EXPECT_EQ(Profile(702), "0:0:2,0,0");
  EXPECT_NE(Bitacora().find("|Grupos|La Zona Horaria 999 no existe"), std::string::npos);
  EXPECT_EQ(Count("from Bitacora where ClaveConcepto = 4 and Referencia = 'Asignó Zonas Horarias'"), 1);
}

}  // namespace
