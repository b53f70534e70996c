// The department and incidence catalogues: their own fields, lookups and
// colours beside the pattern, their refused deletes and reserved codes.
#include <gtest/gtest.h>

#include "CatalogoIncidencias.h"
#include "Departamentos.h"
#include "EmployeesFixture.h"
#include "FiltrarPorEmpleado.h"
#include "SelectColor.h"

using namespace marvek;
using namespace marvek::employees;
using namespace marvek::test;

namespace {

class ColourCataloguesTest : public EmployeesTest {
protected:
  void SetUp() override {
    AddEmployee({1, "Ana", "Pérez", "Gómez", 1});
    AddEmployee({2, "Luis", "Ramos", "Vera", 2});
  }
  std::string Colours(const std::string& table, const std::string& key, int value) {
    return Text("Select Red || ',' || Green || ',' || Blue || '/' || FontRed || ',' || FontGreen || ',' || FontBlue "
                "From " + table + " Where " + key + " = " + std::to_string(value));
  }
  // The next colour chooser picks the first swatch of the second set as background, and accepts or cancels.
  void NextChooser(bool accept) {
    ui.OnModal([this, accept](ui::Form& form) {
      auto& chooser = dynamic_cast<TfrmSelectColor&>(form);
      ui.Click(*chooser.btnFondoAdelante);
      ui.Click(*chooser.pnlFondo[0]);
      ui.Click(accept ? *chooser.btnAceptar : *chooser.btnCancelar);
    });
  }
};

}  // namespace

TEST_F(ColourCataloguesTest, DepartmentSavesParentHeadTypeAndColoursAndRefusesItsOwnAncestor) {
  TfraDepartamentos w(state_);
  w.Show();
  ASSERT_TRUE(w.BuscaReg(2));
  ui.Type(*w.padre.edClave, 1);
  ui.PressEnter(*w.padre.edClave);
  EXPECT_EQ(w.padre.lblDescripcion->Caption(), " Dirección General");
  ui.Type(*w.jefe.edClave, 2);
  ui.PressEnter(*w.jefe.edClave);
  EXPECT_EQ(w.jefe.lblDescripcion->Caption(), "  Luis Ramos Vera");
  ui.Choose(*w.cbJerarquia, 2);
  EXPECT_FALSE(w.pnlClavePadre->Visible());
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(Text("Select ClavePadre || '/' || Titular || '/' || Jerarquia From Departamentos Where ClaveDepartamento = 2"),
            "1/2/2");
  EXPECT_EQ(Count("Select Count(*) From Bitacora Where ClaveConcepto = 30"), 1);

  // Department 1 may not take 2, its subordinate, nor itself as parent.
  ASSERT_TRUE(w.BuscaReg(1));
  for (int parent : {2, 1}) {
    ui.ClearMessages();
    ui.Type(*w.padre.edClave, parent);
    ui.PressEnter(*w.padre.edClave);
    EXPECT_EQ(ui.MessageTexts(),
              std::vector<std::string>{"Un departamento no puede depender de sí mismo ni de uno de sus subordinados"});
    EXPECT_EQ(w.padre.lblClave->Caption(), "");
  }
  // Nor through the picker's call-back, and a save of such a form is refused.
  EXPECT_FALSE(w.TraeDepartamentoPadre(2));
  w.padre.Confirm(2, "x");
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(Text("Select ClavePadre From Departamentos Where ClaveDepartamento = 1"), "0");

  // A typed parent that is not found is saved as 0.
  ui.Type(*w.padre.edClave, 77);
  ui.PressEnter(*w.padre.edClave);
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(Text("Select ClavePadre From Departamentos Where ClaveDepartamento = 1"), "0");
}

TEST_F(ColourCataloguesTest, DepartmentHeadLookupHonoursTheScopeAndTheSearchHandsItsChoiceBack) {
  SetScope(1);
  TfraDepartamentos w(state_);
  w.Show();
  ASSERT_TRUE(w.BuscaReg(3));
  ui.Type(*w.jefe.edClave, 2);  // department 2: outside the scope
  ui.PressEnter(*w.jefe.edClave);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Usted solo puede modificar empleados del Departamento 1"});
  EXPECT_EQ(w.jefe.lblClave->Caption(), "");
  ui.OnModal([this](ui::Form& form) {
    auto& search = dynamic_cast<TfrmFiltrarPorEmpleado&>(form);
    ui.Choose(*search.cbClaveEmpleado, 0);
    ui.Click(*search.btnAceptar);
  });
  ui.Click(*w.btnFiltrarPorEmpleado);
  EXPECT_EQ(w.jefe.lblClave->Caption(), "1");
}

TEST_F(ColourCataloguesTest, DepartmentDeleteIsRefusedWhileEmployeesOrDepartmentsReferToIt) {
  Db() << "Update Departamentos Set ClavePadre = 1 Where ClaveDepartamento = 3";
  Db().commit();
  TfraDepartamentos w(state_);
  w.Show();
  ASSERT_TRUE(w.BuscaReg(1));
  ui.Click(*w.btnSuprimir);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{
                                   "No se puede suprimir el departamento, lo usan: 1 empleados, 1 departamentos que "
                                   "dependen de él"});
  EXPECT_EQ(Count("Select Count(*) From Departamentos Where ClaveDepartamento = 1"), 1);
  ASSERT_TRUE(w.BuscaReg(4));
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w.btnSuprimir);
  EXPECT_EQ(Count("Select Count(*) From Departamentos Where ClaveDepartamento = 4"), 0);
  EXPECT_EQ(w.StatusText(), "¡Se suprimió el departamento de la DB!");
}

// The save's check of the parent chain reads the table: its failure is shown, not thrown out of the click.
TEST_F(ColourCataloguesTest, AFailedReadOfTheParentChainStopsTheSave) {
  Db() << "Update Departamentos Set ClavePadre = 1 Where ClaveDepartamento = 3";
  Db().commit();
  TfraDepartamentos w(state_);
  w.Show();
  ASSERT_TRUE(w.BuscaReg(3));
  ASSERT_EQ(w.padre.Key(), 1);
  state_.Disconnect();
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Error al leer la tabla Departamentos, consulte la bitácora"});
}

TEST_F(ColourCataloguesTest, ColourChooserWritesOnlyWhenAccepted) {
  TfraDepartamentos w(state_);
  w.Show();
  ASSERT_TRUE(w.BuscaReg(2));
  EXPECT_EQ(Colours("Departamentos", "ClaveDepartamento", 2), "255,255,255/0,0,0");
  // Another operator changes the colours meanwhile: a cancelled chooser must not write the stale ones back.
  Db() << "Update Departamentos Set Red = 1 Where ClaveDepartamento = 2";
  Db().commit();
  NextChooser(false);
  ui.Click(*w.pnlColor);
  EXPECT_EQ(Colours("Departamentos", "ClaveDepartamento", 2), "1,255,255/0,0,0");
  NextChooser(true);
  ui.Click(*w.pnlColor);
  const ui::Colour grey = TfrmSelectColor::ColourSets()[1][0];
  EXPECT_EQ(Colours("Departamentos", "ClaveDepartamento", 2),
            std::to_string(grey.red) + "," + std::to_string(grey.green) + "," + std::to_string(grey.blue) + "/0,0,0");
  EXPECT_EQ(w.lblClave->Caption(), "2");  // back on the same row
  const ui::CellStyle style = w.gcLista->StyleOf(w.gcLista->FocusedRow(), w.gcLista->ColumnByCaption("Descripción Corta"));
  EXPECT_EQ(style.back, grey);

  TfraCatalogoIncidencias incidencias(state_);
  incidencias.Show();
  ASSERT_TRUE(incidencias.BuscaReg(200));  // a reserved code's colours may change
  NextChooser(true);
  ui.Click(*incidencias.pnlColor);
  EXPECT_EQ(Colours("CatalogoIncidencias", "ClaveIncidencia", 200).substr(0, 11), "242,242,242");
}

TEST_F(ColourCataloguesTest, NewIncidenceIsBlackOnWhiteOnEveryWeekdayAndUpdatesStampTheChange) {
  TfraCatalogoIncidencias w(state_);
  w.Show();
  ASSERT_TRUE(w.BuscaReg(2));
  ui.Click(*w.btnNuevo);
  const int key = static_cast<int>(w.edClave->IntValue());
  EXPECT_EQ(w.pnlColor->FontColour(), ui::kBlack);
  for (ui::CheckBox* day : w.dias) EXPECT_TRUE(day->Checked());
  EXPECT_EQ(w.cbTipo->ItemIndex(), 1);  // type and pay of the code shown before stay
  EXPECT_TRUE(w.cbConGoceDeSueldo->Checked());
  ui.Type(*w.edDescripcionIncidencia, "Permiso");
  ui.Type(*w.edDescripcionIncidenciaCorta, "PE");
  ui.Type(*w.seMaxSemanal, 2);
  ui.Toggle(*w.dias[6]);
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(Text("Select Tipo || '/' || ConGoceDeSueldo || '/' || MaxSemanal || '/' || AplicaLunes || AplicaDomingo "
                 "From CatalogoIncidencias Where ClaveIncidencia = " + std::to_string(key)),
            "1/1/2/10");
  EXPECT_EQ(Colours("CatalogoIncidencias", "ClaveIncidencia", key), "255,255,255/0,0,0");

  Db() << "Update CatalogoIncidencias Set Fecha = '2001-01-01' Where ClaveIncidencia = " + std::to_string(key);
  Db().commit();
  ui.Type(*w.edDescripcionIncidencia, "Permiso largo");
  ui.Click(*w.btnGuardar);
  EXPECT_NE(Text("Select Extract(Year From Fecha) From CatalogoIncidencias Where ClaveIncidencia = " + std::to_string(key)),
            "2001");
  EXPECT_EQ(Count("Select Count(*) From Bitacora Where ClaveConcepto In (26, 27)"), 2);
}

TEST_F(ColourCataloguesTest, IncidenceReservedCodesAndReferencedCodesStay) {
  TfraCatalogoIncidencias w(state_);
  w.Show();
  for (int reserved : {100, 200}) {
    ASSERT_TRUE(w.BuscaReg(reserved));
    ui.ClearMessages();
    ui.Click(*w.btnGuardar);
    ui.Click(*w.btnSuprimir);
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"Esta incidencia es de uso interno y no puede ser modificada",
                                                           "Esta incidencia es de uso interno y no puede ser suprimida"}));
  }
  Db() << "Insert Into Incidencias (NumIncidencia, ClaveIncidencia, ClaveEmpleado, FechaIncidencia) "
          "Values (1, 3, 1, '2024-06-03')";
  Db().commit();
  ASSERT_TRUE(w.BuscaReg(3));
  ui.ClearMessages();
  ui.Click(*w.btnSuprimir);
  EXPECT_EQ(ui.MessageTexts(),
            std::vector<std::string>{"No se puede suprimir la incidencia, la usan: 1 incidencias aplicadas a empleados"});
  EXPECT_EQ(Count("Select Count(*) From CatalogoIncidencias Where ClaveIncidencia = 3"), 1);
  // Without a shown code the colour sample asks for a save first.
  ui.Click(*w.btnNuevo);
  ui.ClearMessages();
  ui.Click(*w.pnlColor);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Guarde primero la incidencia"});
}

// Keys typed into the head and parent boxes without Enter are looked up at
// "Guardar": a known parent is stored, an unknown key stops the save and is named.
TEST_F(ColourCataloguesTest, DepartmentSaveLooksUpKeysTypedWithoutEnter) {
  const struct {
    const char* box;
    int typed;
    const char* refusal;  // empty: saved with the parent typed
  } cases[] = {{"padre", 1, ""},
               {"padre", 999, "La clave de departamento 999 no ha sido registrada"},
               {"jefe", 999, "La clave de Empleado 999 no ha sido registrada"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + std::to_string(c.typed));
    Db() << "Update Departamentos Set ClavePadre = 0, Titular = 0 Where ClaveDepartamento = 3";
    Db().commit();
    TfraDepartamentos w(state_);
    w.Show();
    ASSERT_TRUE(w.BuscaReg(3));
    ui.Type(*(std::string(c.box) == "padre" ? w.padre : w.jefe).edClave, c.typed);
    const std::size_t before = ui.MessageTexts().size();
    ui.Click(*w.btnGuardar);
    const auto texts = ui.MessageTexts();
    if (*c.refusal) {
      ASSERT_GT(texts.size(), before);
      EXPECT_EQ(texts.back(), c.refusal);
    }
    EXPECT_EQ(Count("Select ClavePadre From Departamentos Where ClaveDepartamento = 3"), *c.refusal ? 0 : c.typed);
  }
}

// "Nuevo" leaves the head's box showing the last department's head; nobody
// typed it for the new department, so the save keeps it 0. A stored head
// that is no longer an employee is not the operator's either: the save goes
// on and keeps no head.
TEST_F(ColourCataloguesTest, ANewDepartmentDoesNotTakeTheHeadOfTheOneShownBefore) {
  AddEmployee({7, "Ana", "Ruiz", "Paz"});
  Db() << "Update Departamentos Set Titular = 7 Where ClaveDepartamento = 3";
  Db().commit();
  TfraDepartamentos w(state_);
  w.Show();
  ASSERT_TRUE(w.BuscaReg(3));
  ASSERT_EQ(w.jefe.Key(), 7);
  ui.Click(*w.btnNuevo);
  const int clave = static_cast<int>(w.edClave->IntValue());
  ui.Type(*w.edDescripcionDepartamento, "Nuevo departamento");
  EXPECT_EQ(w.jefe.edClave->IntValue(), 7);
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(Count("Select Count(*) From Departamentos Where ClaveDepartamento = " + std::to_string(clave)), 1);
  EXPECT_EQ(Count("Select Titular From Departamentos Where ClaveDepartamento = " + std::to_string(clave)), 0);

  Db() << "Update Departamentos Set Titular = 999 Where ClaveDepartamento = 3";
  Db().commit();
  TfraDepartamentos otra(state_);
  otra.Show();
  ASSERT_TRUE(otra.BuscaReg(3));
  ASSERT_EQ(otra.jefe.edClave->IntValue(), 999);
  ui.Type(*otra.edCuentaContable, "1234");
  const std::size_t before = ui.MessageTexts().size();
  ui.Click(*otra.btnGuardar);
  EXPECT_EQ(ui.MessageTexts().size(), before);
  EXPECT_EQ(Text("Select CuentaContable || '|' || Titular From Departamentos Where ClaveDepartamento = 3"), "1234|0");
}
