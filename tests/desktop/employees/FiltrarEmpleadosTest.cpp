// The employee filter: filled from the opener, confirmed keys only, the
// operator's scope, the key range, and the nine fields handed back.
#include <gtest/gtest.h>

#include "CataloguePickers.h"
#include "EmployeesFixture.h"
#include "FiltrarEmpleados.h"
#include "RecordingOpener.h"

using namespace marvek;
using namespace marvek::employees;
using namespace marvek::test;

namespace {

// Runs the employee filter dialog against a RecordingOpener, which stands for the window that
// asked for it and holds the Filter the dialog reads and writes. Each test scripts what the user
// does while the dialog is open, then inspects the opener once it has closed. Accepting replaces
// the opener's Filter; cancelling or a refused acceptance must leave it untouched. The last test
// shows the form without the modal helper, to call a lookup directly and see its return value.
class FiltrarEmpleadosTest : public EmployeesTest {
protected:
  // The script is registered first because FiltrarEmpleados returns only when the modal form has
  // closed. The reference cast throws if some other form opens, so a wrong dialog can't pass
  // unnoticed.
  PickerResult Filter(const std::string& opcion, RecordingOpener& opener, std::function<void(TfrmFiltrarEmpleados&)> act) {
    ui.OnModal([act](ui::Form& form) { act(dynamic_cast<TfrmFiltrarEmpleados&>(form)); });
    return FiltrarEmpleados(state_, opcion, opener);
  }
};

}  // namespace

TEST_F(FiltrarEmpleadosTest, AcceptanceHandsTheNineFieldsToEveryOpener) {
  // A fresh opener for each entry keeps one window's accepted values from hiding a failure in the
  // next.
  for (const auto& entry : TfrmFiltrarEmpleados::Chain()) {
    RecordingOpener opener;
    // A single-employee key is set beforehand so that the test can see acceptance reset it to 0.
    opener.fClaveEmpleado = 8;
    EXPECT_EQ(Filter(entry.opcion, opener,
                     [this](TfrmFiltrarEmpleados& f) {
                       ui.Type(*f.edClaveEmpleadoINI, 10);
                       ui.Type(*f.edClaveEmpleadoFIN, 20);
                       ui.Choose(*f.cbStatus, 1);
                       // The surrounding spaces must come back unchanged: the dialog hands the
                       // name over untrimmed.
                       ui.Type(*f.edNombre, " ana ");
                       ui.Type(*f.departamento.edClave, 2);
                       ui.PressEnter(*f.departamento.edClave);
                       ui.Type(*f.puesto.edClave, 3);
                       ui.PressEnter(*f.puesto.edClave);
                       ui.Type(*f.sucursal.edClave, 4);  // typed without Enter: looked up at "Aceptar"
                       ui.Click(*f.btnAceptar);
                     }),
              PickerResult::Accepted)
        << entry.opcion;
    // Fields not assigned here keep their defaults, so the comparison also fails if the dialog
    // fills in something nobody typed.
    EmployeeFilter expected;
    expected.fClaveEmpleadoINI = 10;
    expected.fClaveEmpleadoFIN = 20;
    expected.fStatus = 1;
    expected.fNombre = " ana ";
    expected.fClaveDepartamento = 2;
    expected.fClavePuesto = 3;
    expected.fClaveSucursal = 4;
    EXPECT_EQ(opener.Filter, expected) << entry.opcion;
    EXPECT_EQ(opener.fClaveEmpleado, 0) << entry.opcion;  // the two filters exclude each other
  }
  // Pins the number of windows that use the filter; adding or removing an entry in Chain() means
  // changing this figure.
  EXPECT_EQ(TfrmFiltrarEmpleados::Chain().size(), 28u);
}

TEST_F(FiltrarEmpleadosTest, OpensWithTheOpenersFilterExceptTheLocationsOfTheAssignmentWindows) {
  RecordingOpener opener;
  opener.Filter.fClaveEmpleadoINI = 3;
  opener.Filter.fStatus = 2;
  opener.Filter.fClaveDepartamento = 1;
  opener.Filter.fClaveSucursal = 2;
  // The values are copied out while the dialog is open, as the form must not be used after Filter
  // returns.
  EmployeeFilter shown, shownNoLocations;
  Filter("Reproceso", opener, [&](TfrmFiltrarEmpleados& f) { shown = f.Values(); });
  Filter("AsignarGrupos", opener, [&](TfrmFiltrarEmpleados& f) {
    shownNoLocations = f.Values();
    ui.Click(*f.btnAceptar);
  });
  // The opener's first key 3, status 2, department 1 and branch 2 appear in the dialog; everything
  // else is zero or empty.
  EXPECT_EQ(shown, (EmployeeFilter{3, 0, 2, "", 0, 1, 0, 2, 0}));
  // The opener still holds department 1 here, but "AsignarGrupos" starts with 0 while the key
  // range is carried over as usual.
  EXPECT_EQ(shownNoLocations.fClaveDepartamento, 0);
  EXPECT_EQ(shownNoLocations.fClaveEmpleadoINI, 3);
  // Accepting without choosing them again clears the assignment window's locations.
  EXPECT_EQ(opener.Filter.fClaveDepartamento, 0);
  EXPECT_EQ(opener.Filter.fClaveSucursal, 0);
}

TEST_F(FiltrarEmpleadosTest, TheCloseBoxLeavesTheFieldsAndARangeEndingFirstIsRefused) {
  RecordingOpener opener;
  opener.Filter.fNombre = "x";
  EXPECT_EQ(Filter("Vacaciones", opener, [this](TfrmFiltrarEmpleados& f) {
              ui.Type(*f.edNombre, "otro");
              ui.CloseBox(f);
            }),
            PickerResult::Cancelled);
  EXPECT_EQ(opener.Filter.fNombre, "x");

  bool stayed = false;
  Filter("Vacaciones", opener, [&](TfrmFiltrarEmpleados& f) {
    ui.Type(*f.edClaveEmpleadoINI, 30);
    ui.Type(*f.edClaveEmpleadoFIN, 20);
    ui.PressEnter(*f.edClaveEmpleadoFIN);  // its own handler checks the range
    ui.Click(*f.btnAceptar);
    stayed = f.IsShown();
    ui.CloseBox(f);
  });
  EXPECT_TRUE(stayed);
  // The same message is expected twice, once from Enter in the final key and once from "Aceptar",
  // which checks the range again and keeps the dialog open.
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>(2, "La clave inicial no puede ser mayor que la clave final")));
  EXPECT_EQ(opener.Filter.fClaveEmpleadoINI, 0);
}

TEST_F(FiltrarEmpleadosTest, LookupsRefuseKeysOutsideTheScopeAndReportUnknownOnes) {
  SetScope(3);
  RecordingOpener opener;
  // Department 3 matches the operator's scope, so it is shown from the start and gives the refused
  // key 4 something to fall back on.
  opener.Filter.fClaveDepartamento = 3;
  Filter("Vacaciones", opener, [this](TfrmFiltrarEmpleados& f) {
    EXPECT_EQ(f.departamento.lblClave->Caption(), "3");
    ui.Type(*f.departamento.edClave, 4);
    ui.PressEnter(*f.departamento.edClave);
    EXPECT_EQ(f.departamento.lblClave->Caption(), "3");  // keeps what it showed
    ui.Type(*f.puesto.edClave, 999);
    ui.PressEnter(*f.puesto.edClave);
    ui.Type(*f.plan.edClave, 999);
    ui.PressEnter(*f.plan.edClave);
    // The unknown key still in its box is looked up again and stops the acceptance.
    ui.Click(*f.btnAceptar);
    // Zero means no key, so clearing the plan and the position removes the failing lookups, and
    // the second "Aceptar" goes through with department 3.
    ui.Type(*f.plan.edClave, 0);
    ui.Type(*f.puesto.edClave, 0);
    ui.Type(*f.departamento.edClave, 3);
    ui.Click(*f.btnAceptar);
  });
  // Only the plan's message is repeated by the first "Aceptar", although position 999 was unknown
  // too: acceptance stops at the first lookup that fails.
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"Solo puede definir empleados del departamento 3",
                                                         "La clave de puesto 999 no ha sido registrada",
                                                         "La clave del Plan de Asistencia 999 no ha sido registrada",
                                                         "La clave del Plan de Asistencia 999 no ha sido registrada"}));
  EXPECT_EQ(opener.Filter.fClaveDepartamento, 3);
  EXPECT_EQ(opener.Filter.fClavePuesto, 0);
}

TEST_F(FiltrarEmpleadosTest, TheDepartmentPickerUnderItsButtonConfirmsTheChosenKey) {
  RecordingOpener opener;
  Filter("HerramientasEmpleados", opener, [this](TfrmFiltrarEmpleados& f) {
    // The handler for the picker has to be in place before the button is clicked, because the
    // click opens the picker modally inside the dialog's own script.
    ui.OnModal([this](ui::Form& picker) {
      auto& p = dynamic_cast<CataloguePicker&>(picker);
      EXPECT_EQ(p.WindowPlacement(), ui::Placement::BelowControl);
      // A failed ASSERT leaves only this lambda, which is enough to avoid using a null anchor on
      // the next line.
      ASSERT_NE(p.PlacementAnchor(), nullptr);
      EXPECT_EQ(p.PlacementAnchor()->Name(), "sbSeleccionaDepartamentos");
      // Rows count from 0, so row 1 is the second one, department 2, as the final check confirms.
      ui.DoubleClickRow(*p.gcLista, 1);
    });
    ui.Click(*f.departamento.sbSelecciona);
    ui.Click(*f.btnAceptar);
  });
  EXPECT_EQ(opener.Filter.fClaveDepartamento, 2);
}

TEST_F(FiltrarEmpleadosTest, AFailedLookupIsShownLoggedAndKeepsTheGroup) {
  TfrmFiltrarEmpleados f(state_);
  f.Show();
  // A successful lookup comes first so that the label has a confirmed key to keep when the next
  // one fails.
  ASSERT_TRUE(f.TraeDepartamento(2));
  state_.Disconnect();
  EXPECT_FALSE(f.TraeDepartamento(3));
  EXPECT_EQ(f.departamento.lblClave->Caption(), "2");
  ASSERT_EQ(ui.Messages().size(), 1u);
  // A lost connection must raise an error box, unlike an unknown key, and the log entry names the
  // window and the table being read.
  EXPECT_EQ(ui.Messages().front().request.kind, ui::MessageKind::Error);
  EXPECT_NE(Log().find("|Filtrar Empleados|Error al leer la tabla Departamentos|Error: |"), std::string::npos);
}
