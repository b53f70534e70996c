// Assigning a vacation rule to many employees: the list by the filters and
// the operator's scope, the ticked rows written one by one with one audit
// event, and no rule chosen changing nobody.
#include <gtest/gtest.h>

#include "AdminFixture.h"
#include "AsignarReglasDeVacaciones.h"

using namespace marvek;
using namespace marvek::admin;
using namespace marvek::test;

namespace {

class AsignarReglasTest : public AdminTest {
protected:
  AsignarReglasTest() {
    AddEmployee({1, "Ana", "Pérez", "Gómez", 1});
    AddEmployee({2, "Luis", "Ramos", "Vera", 2});
    AddEmployee({3, "Eva", "Ruiz", "Sol", 1});
    AddEmployee({4, "Ana", "Mora", "Lis", 1, 0, 0, 0, 0, 2});  // "Baja"
    Db() << "Insert Into ReglaVacacionalMaestro (ClaveRegla, DescripcionRegla) Values (91, 'Ley')";
    Db().commit();
  }
  std::vector<long long> Keys(const TfrmAsignarReglasDeVacaciones& w) {
    std::vector<long long> keys;
    for (int r = 0; r < w.gcRegistros->RowCount(); ++r) keys.push_back(ui::ValueToInt(w.gcRegistros->Cell(r, 1)));
    return keys;
  }
};

TEST_F(AsignarReglasTest, TickedEmployeesGetTheRuleWithOneAuditEvent) {
  TfrmAsignarReglasDeVacaciones w(state_);
  w.Show();
  EXPECT_EQ(w.gcRegistros->RowCount(), 0);  // nothing until a filter or the refresh
  ui.Click(*w.btnRefresh);
  EXPECT_EQ(Keys(w), (std::vector<long long>{1, 2, 3}));

  ui.Click(*w.btnAplicaRegla);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Seleccione una Regla de Vacaciones"});
  ui.Type(*w.edClaveRegla, 91);
  ui.PressEnter(*w.edClaveRegla);
  EXPECT_EQ(w.lblDescripcionRegla->Caption(), "  Ley");
  ui.Toggle(*w.cxSel);
  ui.ClickCell(*w.gcRegistros, 1, 0);  // Luis unticked
  ui.Click(*w.btnAplicaRegla);
  EXPECT_EQ(w.StatusText(), "Fin del Proceso");
  EXPECT_EQ(Count("Select count(*) From Empleados Where ClaveRegla = 91"), 2);
  EXPECT_EQ(Count("Select ClaveRegla From Empleados Where ClaveEmpleado = 2"), 0);
  EXPECT_EQ(Count("Select count(*) From Bitacora Where ClaveConcepto = 21"), 1);
}

TEST_F(AsignarReglasTest, TheListFollowsTheFiltersAndTheOperatorsScope) {
  TfrmAsignarReglasDeVacaciones w(state_);
  w.Show();
  w.Filter.fNombre = " ANA ";
  w.OpenDataEmpleados();
  EXPECT_EQ(Keys(w), std::vector<long long>{1});
  w.Filter.fStatus = 2;
  w.OpenDataEmpleados();
  EXPECT_EQ(Keys(w), std::vector<long long>{4});
  w.Filter = {};
  w.Filter.fClaveEmpleadoINI = 2;
  w.Filter.fClaveEmpleadoFIN = 3;
  w.OpenDataEmpleados();
  EXPECT_EQ(Keys(w), (std::vector<long long>{2, 3}));
  // Restricted to department 1, the window's own department filter is ignored.
  SetScope(1);
  w.Filter = {};
  w.Filter.fClaveDepartamento = 2;
  w.OpenDataEmpleados();
  EXPECT_EQ(Keys(w), (std::vector<long long>{1, 3}));
  w.fClaveEmpleado = 2;  // chosen by the search, but outside the scope
  w.OpenDataEmpleados();
  EXPECT_EQ(Keys(w), std::vector<long long>{});
}

}  // namespace
