// The employee tools: the list by filter and scope, the apply family with
// its confirmation, failed rows reported, the name tool, and bulk removal.
#include <gtest/gtest.h>

#include "EmployeesFixture.h"
#include "HerramientasEmpleados.h"
#include "MainMarvek.h"
#include "ModuleWindow.h"

using namespace marvek;
using namespace marvek::employees;
using namespace marvek::test;

namespace {

// Exercises the bulk tools on four employees: a list is loaded with OpenDataEmpleados, rows are
// ticked, and an apply button writes one value to them after a confirmation. Results are checked
// in the database, in the message boxes and in the main window's status bar. The answer to a
// question must be queued before the click that asks it. A completed change reloads the list and
// clears the ticks, so a test ticks again before another change.
class HerramientasEmpleadosTest : public EmployeesTest {
protected:
  HerramientasEmpleadosTest() {
    main_.State = &state_;  // the tools report in the main window's status bar
    AddEmployee({1, "Ana", "Ruiz", "Paz", 2});
    AddEmployee({2, "Eva", "Sol", "Mar", 2});
    AddEmployee({3, "Leo", "Luna", "Rio", 3});
    // The trailing 2 is the status: this employee is inactive and stays out of the lists below
    // even though the department matches.
    AddEmployee({4, "Baja", "De", "Antes", 2, 0, 0, 0, 0, 2});
    tools_.Show();
  }
  // Reads the keys from the grid rather than the table, so it reflects filter, scope and row order
  // as the user sees them.
  std::vector<long long> Listed() const {
    std::vector<long long> keys;
    for (int r = 0; r < tools_.gcEmpleados->RowCount(); ++r)
      keys.push_back(ui::ValueToInt(tools_.gcEmpleados->Cell(r, tools_.gcEmpleados->ColumnIndex("ClaveEmpleado"))));
    return keys;
  }
  void TickAll() {
    // Clearing the box first guarantees that the toggle ends in the ticked state, whatever an
    // earlier step left.
    tools_.cbSel->SetChecked(false);
    ui.Toggle(*tools_.cbSel);
  }
  std::string LastMessage() const { return ui.MessageTexts().empty() ? "" : ui.MessageTexts().back(); }
  // Declared before tools_, so the main window is built first and destroyed last, while the tools
  // still report to it.
  TfrmMainMarvek main_;
  TfrmHerramientasEmpleados tools_{state_};
};

}  // namespace

TEST_F(HerramientasEmpleadosTest, AppliesAValueToTheTickedEmployeesOfTheFilteredListAfterAsking) {
  tools_.Filter.fClaveDepartamento = 2;
  ASSERT_TRUE(tools_.OpenDataEmpleados());
  EXPECT_EQ(Listed(), (std::vector<long long>{1, 2}));  // status Alta, department 2
  EXPECT_EQ(ui::ValueText(tools_.gcEmpleados->Cell(0, tools_.gcEmpleados->ColumnIndex("TipoContrato"))),
            "Base o Permanente");
  TickAll();
  ui.Choose(*tools_.cbTipoContrato, 2);
  ui.AnswerMessages({ui::Answer::No});
  ui.Click(*tools_.Apply("btnTipoContrato"));
  // Answering No must leave the table as it was.
  EXPECT_EQ(Count("Select Count(*) From Empleados Where TipoContrato = 2"), 0);
  TickAll();
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*tools_.Apply("btnTipoContrato"));
  EXPECT_EQ(ui.MessageTexts().back(), "¿Desea aplicar el cambio a 2 empleados seleccionados?");
  EXPECT_EQ(Count("Select Count(*) From Empleados Where TipoContrato = 2"), 2);
  // The grid shows the text for code 2, which proves the list was read again after the write.
  EXPECT_EQ(ui::ValueText(tools_.gcEmpleados->Cell(0, tools_.gcEmpleados->ColumnIndex("TipoContrato"))), "Honorarios");
  EXPECT_FALSE(ui::ValueToInt(tools_.gcEmpleados->Cell(0, 0)));  // the reload clears the ticks

  // Nothing ticked; no department confirmed.
  ui.Click(*tools_.Apply("btnTipoNomina"));
  EXPECT_EQ(LastMessage(), "No ha seleccionado Empleados");
  ui.Click(*tools_.Apply("btnAplicaDepartamento"));
  EXPECT_EQ(LastMessage(), "Seleccione un Departamento");
}

TEST_F(HerramientasEmpleadosTest, FailedRowsAreReportedAndTheOthersStayWritten) {
  // The exception is committed before the trigger is created, since the trigger's body refers to
  // it by name.
  Db() << "Create Exception E_Rechazo 'rechazado'";
  Db().commit();
  Db() << "Create Trigger T_Rechazo For Empleados Before Update As Begin "
          "If (New.ClaveEmpleado = 2) Then Exception E_Rechazo; End";
  Db().commit();
  ASSERT_TRUE(tools_.OpenDataEmpleados());
  TickAll();
  // The salary is kept to four decimals: 12.34567 is stored as 12.3457. Employees 1 and 3 receive
  // it, while the trigger rejects 2 without undoing them.
  tools_.edSalario->SetValue(12.34567);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*tools_.Apply("btnSalario"));
  EXPECT_EQ(LastMessage(), "No se pudo actualizar a los empleados: 2");
  EXPECT_NE(Log().find("|Herramientas Update Salario|Error: |"), std::string::npos);
  EXPECT_EQ(Count("Select Count(*) From Empleados Where Salario = 12.3457"), 2);
}

TEST_F(HerramientasEmpleadosTest, TheScopeLimitsTheListTheKeysAndTheWrites) {
  SetScope(2);
  ASSERT_TRUE(tools_.OpenDataEmpleados());
  // No filter is set here; the scope alone removes employee 3, who belongs to department 3.
  EXPECT_EQ(Listed(), (std::vector<long long>{1, 2}));
  ui.Type(*tools_.departamento.edClave, 3);
  ui.PressEnter(*tools_.departamento.edClave);
  EXPECT_EQ(LastMessage(), "Solo puede definir empleados del departamento 2");
  EXPECT_EQ(tools_.departamento.Key(), 0);

  // An employee moved out of the scope after the load is not written nor counted as updated.
  Db() << "Update Empleados Set ClaveDepartamento = 3 Where ClaveEmpleado = 2";
  Db().commit();
  TickAll();
  tools_.edSalario->SetValue(50);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*tools_.Apply("btnSalario"));
  EXPECT_EQ(Count("Select Count(*) From Empleados Where Salario = 50"), 1);
  // Two rows were ticked but only employee 1 was still in department 2 when the write ran, so the
  // count must come from rows actually changed.
  EXPECT_EQ(MainStatus(), "Fin del Proceso. Se actualizaron 1 de 2 empleados");
}

TEST_F(HerramientasEmpleadosTest, NamesGoToExistingTerminalUsersOnly) {
  // Only employee 1 gets a terminal user; 2 and 3 have none, and the tool must not create them,
  // hence "1 de 3" below.
  Db() << "Insert Into UsuariosTerminal (ID, Nombre) Values (1, 'viejo')";
  Db().commit();
  ASSERT_TRUE(tools_.OpenDataEmpleados());
  TickAll();
  tools_.cbApellidoPaterno->SetChecked(false);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*tools_.Apply("btnNombreToNombre"));
  EXPECT_EQ(Text("Select Nombre From UsuariosTerminal Where ID = 1"), "Ana Paz");
  EXPECT_EQ(Count("Select Count(*) From UsuariosTerminal"), 1);
  EXPECT_EQ(MainStatus(), "Fin del Proceso. Se actualizaron 1 de 3 empleados");
  tools_.cbApellidoPaterno->SetChecked(true);
  // An empty part still contributes its separator, which leaves two spaces between "Ana" and
  // "Paz".
  EXPECT_EQ(tools_.NombreTerminal("Ana", "", "Paz"), "Ana  Paz");
  // The joined name is cut to 100 characters.
  EXPECT_EQ(tools_.NombreTerminal(std::string(120, 'x'), "", "").size(), 100u);
  for (ui::CheckBox* b : {tools_.cbNombre, tools_.cbApellidoPaterno, tools_.cbApellidoMaterno}) b->SetChecked(false);
  ui.Click(*tools_.Apply("btnNombreToNombre"));
  EXPECT_EQ(LastMessage(), "Seleccione Nombre, Apellido Paterno o Apellido Materno");
}

TEST_F(HerramientasEmpleadosTest, RemovesTheTickedEmployeesAfterOneQuestion) {
  tools_.Filter.fClaveDepartamento = 2;
  ASSERT_TRUE(tools_.OpenDataEmpleados());
  TickAll();
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*tools_.btnSuprimirEmpleados);
  EXPECT_EQ(Count("Select Count(*) From Empleados"), 2);  // 3 (another department) and 4 (Baja) stay
  // The list is reloaded under the same filter: 1 and 2 are gone and 4 is inactive, so nothing
  // remains.
  EXPECT_TRUE(Listed().empty());
}

// A department key typed without Enter is looked up when "Aplicar" is
// clicked: a known key is applied, an unknown one shows its message and
// writes nothing.
TEST_F(HerramientasEmpleadosTest, ApplyLooksUpAKeyTypedWithoutEnter) {
  tools_.Filter.fClaveDepartamento = 2;
  ASSERT_TRUE(tools_.OpenDataEmpleados());
  TickAll();
  const auto inThree = [this] { return Count("Select Count(*) From Empleados Where ClaveDepartamento = 3"); };
  // Counting beforehand makes the checks relative: no change after the unknown key, two more after
  // the valid one.
  const auto before = inThree();
  // No answer is queued, because the failed lookup must end the action before the confirmation.
  ui.Type(*tools_.departamento.edClave, 999);
  ui.Click(*tools_.Apply("btnAplicaDepartamento"));
  EXPECT_EQ(LastMessage(), "La clave de departamento 999 no ha sido registrada");
  EXPECT_EQ(inThree(), before);
  // The rows are not ticked again: the refused attempt leaves the ticks in place, so employees 1
  // and 2 both move to department 3.
  ui.Type(*tools_.departamento.edClave, 3);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*tools_.Apply("btnAplicaDepartamento"));
  EXPECT_EQ(tools_.departamento.Key(), 3);
  EXPECT_EQ(inThree(), before + 2);
}
