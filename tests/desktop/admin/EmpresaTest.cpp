// The company data: the row saved from the window, the audit switch and its
// events in their order, the state key taken from the last state found, and
// a failed save shown, logged and leaving the row and the switch as they were.
#include <gtest/gtest.h>

#include "AdminFixture.h"
#include "Empresa.h"

using namespace marvek;
using namespace marvek::admin;
using namespace marvek::test;

namespace {

class EmpresaTest : public AdminTest {
protected:
  // The audit concepts recorded so far, in order.
  std::vector<int> Events() {
    std::vector<int> events;
    soci::rowset<int> rows = (Db().prepare << "Select ClaveConcepto From Bitacora Order By NumEvento");
    for (int c : rows) events.push_back(c);
    Db().commit();
    return events;
  }
  void SetCompany(const std::string& assignments) {
    Db() << "Update Empresa Set " + assignments + " Where ID = 1";
    Db().commit();
  }
};

TEST_F(EmpresaTest, SavesTheRowAndRecordsTheAuditSwitchInOrder) {
  SetCompany("Bitacora = 0, CURP = 'XYZ', RazonSocial = 'Mi Empresa', ClaveEstado = 0");
  state_.gBitacoraActiva = 0;
  TfrmEmpresa w(state_);
  w.Show();
  EXPECT_EQ(w.edEmpresa->Text(), "Mi Empresa");
  EXPECT_TRUE(w.edEmpresa->ReadOnly());
  EXPECT_EQ(w.lblEstado->Caption(), "");
  ui.Type(*w.edRFC, "AAA010101AAA");
  ui.Type(*w.edCalle, "Reforma");
  ui.Type(*w.edClaveEstado, 9);
  ui.PressEnter(*w.edClaveEstado);
  const std::string estado = Text("Select Estado || ' (' || EstadoAbreviado || ')' From Estados Where ClaveEstado = 9");
  EXPECT_EQ(w.lblEstado->Caption(), estado);

  // Off, saved off: nothing recorded.
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(w.pnlMensaje->Caption(), "Se actualizarón los datos");
  EXPECT_EQ(Events(), std::vector<int>{});
  EXPECT_EQ(Text("Select RFC || '|' || Calle || '|' || ClaveEstado || '|' || CURP From Empresa Where ID = 1"),
            "AAA010101AAA|Reforma|9|");
  // Turned on: "Activo Bitácora", then "Modificó datos de la Empresa".
  ui.Toggle(*w.cbBitacora);
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(state_.gBitacoraActiva, 1);
  EXPECT_EQ(Events(), (std::vector<int>{69, 68}));
  // On and unchanged: both again.
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(Events(), (std::vector<int>{69, 68, 69, 68}));
  // Turned off: "Desactivo Bitácora" and nothing after it.
  ui.Toggle(*w.cbBitacora);
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(state_.gBitacoraActiva, 0);
  EXPECT_EQ(Events(), (std::vector<int>{69, 68, 69, 68, 70}));
  EXPECT_EQ(Count("Select Bitacora From Empresa Where ID = 1"), 0);
}

TEST_F(EmpresaTest, UnknownStateKeepsTheLastStateFoundAndReadOnlyValuesAreCut) {
  SetCompany("ClaveEstado = 5, Solicitante = '" + std::string(120, 'c') + "'");
  TfrmEmpresa w(state_);
  w.Show();
  EXPECT_EQ(w.lblClaveEstado->Caption(), "5");
  ui.ClearMessages();
  ui.Type(*w.edClaveEstado, 0);
  ui.PressEnter(*w.edClaveEstado);
  ui.Type(*w.edClaveEstado, 777);
  ui.PressEnter(*w.edClaveEstado);
  EXPECT_EQ(ui.MessageTexts(),
            (std::vector<std::string>{"La clave no puede ser cero", "La clave del Estado 777 no ha sido registrada"}));
  EXPECT_EQ(w.lblEstado->Caption(), "");
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(Count("Select ClaveEstado From Empresa Where ID = 1"), 5);
  EXPECT_EQ(Count("Select char_length(Solicitante) From Empresa Where ID = 1"), 118);
}

TEST_F(EmpresaTest, AFailedSaveIsShownLoggedAndChangesNothing) {
  SetCompany("Bitacora = 0, RFC = 'ANTES'");
  state_.gBitacoraActiva = 0;
  TfrmEmpresa w(state_);
  w.Show();
  ui.Toggle(*w.cbBitacora);
  ui.Type(*w.edRFC, std::string(25, 'R'));  // wider than the column: the server refuses the update
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Error al actualizar la empresa, consulte la bitácora"});
  EXPECT_NE(Log().find("|Empresa|Error al actualizar datos de la empresa|Error: |"), std::string::npos);
  EXPECT_EQ(Text("Select RFC From Empresa Where ID = 1"), "ANTES");
  EXPECT_EQ(Count("Select Bitacora From Empresa Where ID = 1"), 0);
  EXPECT_EQ(state_.gBitacoraActiva, 0);
  EXPECT_EQ(Events(), std::vector<int>{});
  EXPECT_NE(w.pnlMensaje->Caption(), "Se actualizarón los datos");
}

}  // namespace
