// The incidence dialog of the attendance control grid and the incidence
// look-up of the incidence module, driven headless.
#include <gtest/gtest.h>

#include "AplicaIncidencia.h"
#include "IncidenciasFixture.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Stands in for the control grid's row and records what the dialog hands back. The initial "sin
// cambio" surviving a test means that the dialog never called it.
struct RowStub : SlotIncidenciaOpener {
  void EscribeSlot(const std::string& letra, int clave, const std::string& corta, const std::string& desc) override {
    row = letra + "|" + std::to_string(clave) + "|" + corta + "|" + desc;
  }
  std::string row = "sin cambio";
};

// Records the key handed over by the filter; -1 means that no call came.
struct KeyStub : employees::TraeIncidenciaOpener {
  bool TraeIncidencia(int clave) override {
    received = clave;
    return true;
  }
  int received = -1;
};

// Opens the dialog as the grid would, with stub_ as the opener. The dialog holds a plain pointer
// to stub_, which outlives it because the tests keep their dialogs in local variables.
class AplicaIncidenciaTest : public IncidenciasTest {
 protected:
  AplicaIncidenciaTest() {
    AddEmployee(7, "Eva");
    // 51 may not repeat on consecutive days, while 52 is given no limit.
    AddIncidence(51, "FAL", 3, {.consecutivos = 1});
    AddIncidence(52, "PER", 0);
  }
  // The opener's data has to be in place before Show; letra names the slot the dialog works on.
  std::unique_ptr<TfrmAplicaIncidencia> Dialog(const std::string& letra, const DateTime& fecha) {
    auto d = std::make_unique<TfrmAplicaIncidencia>(state_);
    d->Opcion = "ControlAsistencia";
    d->ptr_Frame = &stub_;
    d->ClaveEmpleado = 7;
    d->Incidencia = letra;
    d->Fecha = fecha;
    d->Show();
    return d;
  }
  RowStub stub_;
};

}  // namespace

TEST_F(AplicaIncidenciaTest, SettingASlotReplacesOnlyThatLetterAndIsAudited) {
  const DateTime day = D(2026, 6, 10);
  AddRow(7, 3, "A", day);
  AddRow(7, 52, "B", day);
  auto d = Dialog("A", day);
  // The last argument selects the list to search: 0 by key, 1 by description, 2 by short key.
  // Blanks around the text are ignored.
  ASSERT_TRUE(d->TraeIncidencia(0, " FAL ", 2));
  EXPECT_EQ(d->panel->lblTipo->Caption(), "Falta");
  ui.Type(*d->nomina->mmObservaciones, "  llegó tarde  ");
  ui.Click(*d->btnAplicar);
  EXPECT_EQ(RowsOn(7, day), (std::vector<std::string>{"51/A", "52/B"}));
  EXPECT_EQ(stub_.row, "A|51|FAL|Incidencia FAL");
  // The observations are stored without their surrounding blanks.
  EXPECT_EQ(Count("Select Count(*) From Incidencias Where Observaciones = 'llegó tarde'"), 1);
  EXPECT_EQ(Audit(), std::vector<std::string>{"6|Incidencia: 51 al Empleado: 7"});
}

TEST_F(AplicaIncidenciaTest, TheGridsDialogWritesASlotWhateverTheIncidencesLimits) {
  // A fourth day in a row of an incidence allowed three consecutive days.
  AddIncidence(53, "VAC", 0, {.consecutivos = 3});
  // Days 7 to 9 use up the three allowed, so the 10th would be the fourth. The dialog writes it
  // without a message, whereas the incidence module refuses such a day.
  for (int day = 7; day <= 9; ++day) AddRow(7, 53, "A", D(2026, 6, day));
  auto d = Dialog("A", D(2026, 6, 10));
  d->TraeIncidencia(53, "", 0);
  ui.Click(*d->btnAplicar);
  EXPECT_EQ(RowsOn(7, D(2026, 6, 10)), std::vector<std::string>{"53/A"});
  EXPECT_EQ(stub_.row, "A|53|VAC|Incidencia VAC");
  EXPECT_FALSE(d->IsShown());
  EXPECT_TRUE(ui.MessageTexts().empty());
  EXPECT_EQ(Audit(), std::vector<std::string>{"6|Incidencia: 53 al Empleado: 7"});
}

TEST_F(AplicaIncidenciaTest, AFailedWriteKeepsTheStoredSlotAndTheOpenersRowAndSaysSo) {
  const DateTime day = D(2026, 6, 10);
  AddRow(7, 52, "A", day);
  // The old row must survive a failed insert, so replacing a slot has to be all or nothing.
  FailInserts("Incidencias");
  auto d = Dialog("A", day);
  d->TraeIncidencia(51, "", 0);
  ui.Click(*d->btnAplicar);
  EXPECT_EQ(RowsOn(7, day), std::vector<std::string>{"52/A"});
  // The opener is told only after a successful write, otherwise its row would show an incidence
  // that is not stored.
  EXPECT_EQ(stub_.row, "sin cambio");
  EXPECT_EQ(ui.MessageTexts(),
            std::vector<std::string>{"Error al añadir la Incidencia : 51 al Empleado: 7 con Fecha: 10/jun/2026"});
  EXPECT_TRUE(LogHas("|Incidencias|Error al actualizar el Horario en la DB|"));
  EXPECT_TRUE(Audit().empty());
}

TEST_F(AplicaIncidenciaTest, ClearingRemovesTheLetterWhateverItsKeyAndEmptyApplyWritesNothing) {
  const DateTime day = D(2026, 6, 10);
  AddRow(7, 52, "A", day);
  AddRow(7, 52, "C", day);
  auto d = Dialog("A", day);
  d->TraeIncidencia(0, "FAL", 2);  // the panel holds another key than the stored one
  ui.Click(*d->btnSuprimir);
  EXPECT_EQ(RowsOn(7, day), std::vector<std::string>{"52/C"});
  // Key 0 with empty texts is how the opener learns that its slot is now blank.
  EXPECT_EQ(stub_.row, "A|0||");
  EXPECT_EQ(Audit(), std::vector<std::string>{"6|Suprimió Incidencia: 51 del Empleado: 7"});

  // No incidence was chosen here, so applying just closes the dialog.
  auto empty = Dialog("B", day);
  ui.Click(*empty->btnAplicar);
  EXPECT_FALSE(empty->IsShown());
  EXPECT_EQ(RowsOn(7, day), std::vector<std::string>{"52/C"});
}

TEST_F(AplicaIncidenciaTest, LookupsByEachListAndTheirRefusals) {
  auto d = Dialog("A", D(2026, 6, 10));
  EXPECT_TRUE(d->cbClaveIncidencia->Items().size() > 2);
  // Key 200 is the vacation day, which this list leaves out.
  for (const std::string& item : d->cbClaveIncidencia->Items()) EXPECT_NE(item, "200");
  EXPECT_TRUE(d->TraeIncidencia(0, "Incidencia PER", 1));
  EXPECT_EQ(d->cbDescripcionIncidenciaCorta->Text(), "PER");
  EXPECT_FALSE(d->TraeIncidencia(0, "XYZ", 2));
  EXPECT_FALSE(d->TraeIncidencia(0, "", 0));
  // Each search names its own criterion in the refusal: the short key for list 2, the key for list
  // 0.
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"La Clave Corta de la Incidencia XYZ no ha sido registrada",
                                                          "La clave de la Incidencia 0 no ha sido registrada"}));
  // A failed search also clears the panel, so the PER found earlier cannot be applied by mistake.
  EXPECT_EQ(d->panel->lblClaveIncidencia->Caption(), "");
}

TEST_F(AplicaIncidenciaTest, TheFilterHandsTheChosenKeyToTheIncidenceModule) {
  // Declared before the form, so it is destroyed after it and the form's pointer stays valid.
  KeyStub opener;
  TfrmFiltrarPorIncidencia f(state_);
  f.Opcion = "AplicarIncidencias";
  f.ptr_Frame = &opener;
  f.Show();
  const auto& items = f.cbClaveIncidencia->Items();
  // Choose takes a position, so the key is first located among the list's texts.
  const int index = static_cast<int>(std::find(items.begin(), items.end(), "52") - items.begin());
  ui.Choose(*f.cbClaveIncidencia, index);
  EXPECT_EQ(f.panel->lblDescripcionIncidenciaCorta->Caption(), "  PER");
  ui.Click(*f.btnAplicarFiltro);
  EXPECT_EQ(opener.received, 52);
}
