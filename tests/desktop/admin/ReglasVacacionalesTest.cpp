// The vacation rules: a new rule saved as the editor proposes it, the years
// adjusted both ways, days applied to selected rows, the checks before a
// save, a save that fails leaving no partial rule, the picker's hand-back,
// and a deletion that leaves the employees' rule keys in place.
#include <gtest/gtest.h>

#include "AdminFixture.h"
#include "ReglasVacacionales.h"
#include "AdminWindows.h"
#include "Expedientes.h"
#include "HerramientasEmpleados.h"
#include "SeleccionarReglas.h"

using namespace marvek;
using namespace marvek::admin;
using namespace marvek::test;

namespace {

class ReglasVacacionalesTest : public AdminTest {
protected:
  std::vector<std::pair<int, int>> StoredDays(int rule) {
    std::vector<std::pair<int, int>> days;
    soci::rowset<soci::row> rows =
        (Db().prepare << "Select Antiguedad, Dias From ReglaVacacionalDetalle Where ClaveRegla = " +
                             std::to_string(rule) + " Order By Antiguedad");
    for (const soci::row& r : rows) days.emplace_back(r.get<int>(0), r.get<int>(1));
    Db().commit();
    return days;
  }
  std::vector<int> GridDays(const TfrmReglasVacacionales& w) {
    std::vector<int> days;
    for (int r = 0; r < w.gcReglas->RowCount(); ++r) days.push_back(static_cast<int>(ui::ValueToInt(w.gcReglas->Cell(r, 1))));
    return days;
  }
};

TEST_F(ReglasVacacionalesTest, NewRuleAdjustedAndSavedAsAWhole) {
  TfrmReglasVacacionales w(state_);
  w.Show();
  ui.Click(*w.btnNuevo);
  const int key = static_cast<int>(w.edClaveRegla->IntValue());
  EXPECT_EQ(key, Count("Select Coalesce(Max(ClaveRegla), 0) + 1 From ReglaVacacionalMaestro"));
  EXPECT_EQ(w.StatusText(), "Editando nuevo registro");
  ui.Type(*w.edDescripcionRegla, "Ley");
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(w.StatusText(), "Se actualizarón los datos");
  std::vector<std::pair<int, int>> expected;
  for (int y = 1; y <= 40; ++y) expected.emplace_back(y, 7);
  EXPECT_EQ(StoredDays(key), expected);
  EXPECT_EQ(Count("Select count(*) From Bitacora Where ClaveConcepto = 18 And Referencia = 'Regla: " +
                  std::to_string(key) + "'"),
            1);

  // Rows 5 to 9 (years 5 to 9) get 14 days; 45 years keep them and add 41 to 45 with 7; 10 drop the rest.
  w.gcReglas->UserSelectRows({4, 5, 6, 7, 8});
  ui.Type(*w.edDias, 14);
  ui.Click(*w.btnAplicarDias);
  ui.Type(*w.edYears, 45);
  ui.Click(*w.btnAplicarYears);
  EXPECT_EQ(w.StatusText(), "Se ajustó a 45 años de servicio");
  std::vector<int> days(45, 7);
  for (int i = 4; i <= 8; ++i) days[i] = 14;
  EXPECT_EQ(GridDays(w), days);
  ui.Type(*w.edYears, 10);
  ui.Click(*w.btnAplicarYears);
  days.resize(10);
  EXPECT_EQ(GridDays(w), days);
  // Saving again updates the same rule (the key was never loaded): the table replaced whole.
  ui.Click(*w.btnGuardar);
  ASSERT_EQ(StoredDays(key).size(), 10u);
  EXPECT_EQ(StoredDays(key)[6], std::make_pair(7, 14));
  EXPECT_EQ(Count("Select count(*) From ReglaVacacionalMaestro Where ClaveRegla = " + std::to_string(key)), 1);

  // Loaded by the picker: the years and days as stored.
  TfrmReglasVacacionales other(state_);
  other.Show();
  ui.OnModal([&](ui::Form& form) {
    auto& picker = dynamic_cast<employees::TfrmSeleccionarReglas&>(form);
    const int row = picker.gcReglas->FindRow(0, static_cast<long long>(key));
    ASSERT_GE(row, 0);
    ui.DoubleClickRow(*picker.gcReglas, row);
  });
  ui.Click(*other.btnBuscaRegla);
  EXPECT_EQ(other.lblClaveRegla->Caption(), std::to_string(key));
  EXPECT_EQ(other.edYears->IntValue(), 10);
  EXPECT_EQ(GridDays(other), days);
}

TEST_F(ReglasVacacionalesTest, ChecksAndAFailedSaveStoreNothing) {
  TfrmReglasVacacionales w(state_);
  w.Show();
  ui.Click(*w.btnGuardar);
  ui.Click(*w.btnNuevo);
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"Para registrar una nueva Regla de Vacaciones oprima el botón Nuevo",
                                                         "Falta la descripción"}));
  // A description wider than the column: the master row fails and no detail row is left.
  const int key = static_cast<int>(w.edClaveRegla->IntValue());
  ui.Type(*w.edDescripcionRegla, std::string(80, 'a'));
  w.edDescripcionRegla->SetText(std::string(90, 'a'));
  ui.ClearMessages();
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Error al añadir la Regla de Vacaciones, consulte la bitácora"});
  EXPECT_EQ(Count("Select count(*) From ReglaVacacionalDetalle Where ClaveRegla = " + std::to_string(key)), 0);
  EXPECT_NE(Log().find("|Reglas de Vacaciones|Error al actualizar la Regla de Vacaciones en la DB|Error: |"),
            std::string::npos);
  ui.ClearMessages();
  ui.Type(*w.edClaveRegla, 999);
  ui.PressEnter(*w.edClaveRegla);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"La Regla de Vacaciones no ha sido registrada"});
}

TEST_F(ReglasVacacionalesTest, DeletingARuleLeavesTheEmployeesRuleKeys) {
  AddEmployee({1, "Ana", "Pérez", "Gómez"});
  TfrmReglasVacacionales w(state_);
  w.Show();
  ui.Click(*w.btnNuevo);
  const int key = static_cast<int>(w.edClaveRegla->IntValue());
  ui.Type(*w.edDescripcionRegla, "Temporal");
  ui.Click(*w.btnGuardar);
  Db() << "Update Empleados Set ClaveRegla = " + std::to_string(key) + " Where ClaveEmpleado = 1";
  Db().commit();
  ASSERT_TRUE(w.TraeRegla(key));
  ui.AnswerMessages({ui::Answer::No});
  ui.Click(*w.btnSuprimir);
  EXPECT_EQ(Count("Select count(*) From ReglaVacacionalMaestro Where ClaveRegla = " + std::to_string(key)), 1);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w.btnSuprimir);
  EXPECT_EQ(Count("Select count(*) From ReglaVacacionalMaestro Where ClaveRegla = " + std::to_string(key)), 0);
  EXPECT_EQ(Count("Select count(*) From ReglaVacacionalDetalle Where ClaveRegla = " + std::to_string(key)), 0);
  EXPECT_EQ(Count("Select ClaveRegla From Empleados Where ClaveEmpleado = 1"), key);
  EXPECT_EQ(w.lblClaveRegla->Caption(), "");
  EXPECT_EQ(w.StatusText(), "Se ajustó a 40 años de servicio");
  ui.ClearMessages();
  ui.Type(*w.edClaveRegla, key);
  ui.Click(*w.btnSuprimir);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"La Regla de Vacaciones ya ha sido suprimida o no existe"});
}

}  // namespace

namespace marvek::admin {
namespace {

// The employee record and the employee tools sit below the administration
// windows: they reach the rule picker once these are registered.
TEST_F(ReglasVacacionalesTest, TheRecordAndTheEmployeeToolsChooseARuleThroughThePicker) {
  Db() << "Insert Into ReglaVacacionalMaestro (ClaveRegla, DescripcionRegla) Values (77, 'Regla Setenta')";
  Db().commit();
  RegisterAdminWindows();
  const auto chooseRule = [this](ui::Form& form) {
    auto& picker = dynamic_cast<employees::TfrmSeleccionarReglas&>(form);
    const int row = picker.gcReglas->FindRow(0, 77LL);
    ASSERT_GE(row, 0);
    ui.DoubleClickRow(*picker.gcReglas, row);
  };
  employees::TfrmExpedientes record(state_);
  record.Show();
  ui.Click(*record.btnNuevo);
  ui.OnModal(chooseRule);
  ui.Click(*record.regla.sbSelecciona);
  EXPECT_EQ(record.regla.Key(), 77);
  EXPECT_EQ(record.regla.lblDescripcion->Caption(), "Regla Setenta");

  employees::TfrmHerramientasEmpleados tools(state_);
  tools.Show();
  ui.OnModal(chooseRule);
  ui.Click(*tools.regla.sbSelecciona);
  EXPECT_EQ(tools.regla.Key(), 77);
}

}  // namespace
}  // namespace marvek::admin
