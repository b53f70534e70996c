// Positions, branches, cost centres and document types on the
// catalogue-window pattern, driven as an operator would on a seeded copy of
// the database.
#include <gtest/gtest.h>

#include "EmployeesFixture.h"
#include "SimpleCatalogues.h"

using namespace marvek;
using namespace marvek::employees;
using namespace marvek::test;

namespace {

// One row of the parameter table. The tests take table, columns, audit numbers and texts from the
// catalogue itself, so a case adds only what the catalogue cannot tell: a way to refer to key 1
// and the refusal that must follow.
struct SimpleCase {
  const SimpleCatalogue& (*catalogue)();
  const char* referrer;  // a statement that makes key 1 referenced
  const char* refusal;
};

class SimpleCatalogueTest : public EmployeesTest, public ::testing::WithParamInterface<SimpleCase> {
protected:
  const SimpleCatalogue& Catalogue() const { return GetParam().catalogue(); }
  const CatalogueDefinition& Definition() const { return Catalogue().definition; }
  void SetUp() override {
    // The database comes without cost centres.
    Db() << "Update Or Insert Into CentrosDeCosto (ClaveCentroDeCosto, DescripcionCentroDeCosto) "
            "Values (1, 'Ventas') Matching (ClaveCentroDeCosto)";
    // The row must be committed before other transactions can see it.
    Db().commit();
  }
  long long Rows(int key) {
    return Count("Select Count(*) From " + Definition().table + " Where " + Definition().keyColumn + " = " + std::to_string(key));
  }
  // Takes the catalogue's first field as the description, so a catalogue that lists another field
  // first would make these tests check the wrong column.
  std::string Description(int key) {
    return Text("Select " + Catalogue().fields.front().column + " From " + Definition().table + " Where " +
                Definition().keyColumn + " = " + std::to_string(key));
  }
};

}  // namespace

TEST_P(SimpleCatalogueTest, NewSaveEditAndDeleteWithTheirAuditEvents) {
  SimpleCatalogueWindow w(state_, Catalogue());
  w.Show();
  ASSERT_GT(w.gcLista->RowCount(), 0) << Log();
  EXPECT_EQ(w.gcLista->FocusedRow(), 0);
  EXPECT_EQ(w.lblClave->Caption(), "1");
  // The row count before the new record: it must read one more after the insert and return to this
  // number after the delete.
  const int rows = w.gcLista->RowCount();

  ui.Click(*w.btnNuevo);
  EXPECT_EQ(w.StatusText(), "Editando nuevo registro");
  const int proposed = static_cast<int>(w.edClave->IntValue());
  // The proposal is the highest stored key plus one, so a table whose last key is 5 proposes 6.
  EXPECT_EQ(proposed, Count("Select Max(" + Definition().keyColumn + ") From " + Definition().table) + 1);
  // The empty label marks the record as new. It receives the key once the insert succeeds, and
  // later saves then update that key.
  EXPECT_EQ(w.lblClave->Caption(), "");

  // A blank description is refused, and nothing is written.
  auto& description = dynamic_cast<ui::Edit&>(w.Field(Catalogue().fields.front().column));
  // Blanks alone count as no description, yet the blanks around real text are stored, as the next
  // save shows.
  ui.Type(description, "   ");
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(ui.MessageTexts().back(), "Falta la descripción");
  EXPECT_EQ(Rows(proposed), 0);

  ui.Type(description, " Nuevo registro ");
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(w.StatusText(), "Se actualizarón los datos");
  EXPECT_EQ(Description(proposed), " Nuevo registro ");  // stored as typed
  EXPECT_EQ(w.gcLista->RowCount(), rows + 1);
  EXPECT_EQ(w.lblClave->Caption(), std::to_string(proposed));
  EXPECT_EQ(Count("Select Count(*) From Bitacora Where ClaveConcepto = " + std::to_string(Definition().auditInsert) +
                  " And Referencia = 'Clave: " + std::to_string(proposed) + "'"),
            1);

  // The shown record's key wins over a key typed in the key field.
  ui.Type(*w.edClave, 1);
  ui.Type(description, "Cambiado");
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(Description(proposed), "Cambiado");
  // Key 1 was typed in the key field while another record was shown. If the save followed the
  // typed key, it would overwrite record 1.
  EXPECT_NE(Description(1), "Cambiado");
  // Column 0 of the list holds the key and column 1 the description; the list must show the new
  // text without the window being opened again.
  const int row = w.gcLista->FindRow(0, ui::Value(static_cast<long long>(proposed)));
  EXPECT_EQ(ui::ValueText(w.gcLista->Cell(row, 1)), "Cambiado");
  EXPECT_EQ(Count("Select Count(*) From Bitacora Where ClaveConcepto = " + std::to_string(Definition().auditUpdate)), 1);

  // Delete asks first; No keeps the row, Yes removes it.
  ui.AnswerMessages({ui::Answer::No});
  ui.Click(*w.btnSuprimir);
  EXPECT_EQ(ui.Messages().back().request.text, "¿Desea suprimir este registro de la DB?");
  // No is the default answer, so a hasty confirmation does not delete the row.
  EXPECT_EQ(ui.Messages().back().request.defaultAnswer, ui::Answer::No);
  EXPECT_EQ(Rows(proposed), 1);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w.btnSuprimir);
  EXPECT_EQ(Rows(proposed), 0);
  EXPECT_EQ(w.StatusText(), Definition().texts.deleted);
  EXPECT_EQ(w.gcLista->RowCount(), rows);
  EXPECT_EQ(Count("Select Count(*) From Bitacora Where ClaveConcepto = " + std::to_string(Definition().auditDelete)), 1);
  // Every event written has its concept's text in the catalogue.
  EXPECT_EQ(Count("Select Count(*) From Bitacora B Where Not Exists (Select 1 From BitacoraConceptos C "
                  "Where C.ClaveConcepto = B.ClaveConcepto)"),
            0);
}

TEST_P(SimpleCatalogueTest, DeleteOfAReferencedKeyIsRefusedNamingWhatRefersToIt) {
  // Inserts one row that uses key 1, which is where the "1 empleados" or "1 documentos de
  // empleados" in the refusals comes from.
  Db() << GetParam().referrer;
  Db().commit();
  SimpleCatalogueWindow w(state_, Catalogue());
  w.Show();
  ASSERT_TRUE(w.BuscaReg(1));
  ui.Click(*w.btnSuprimir);
  // The refusal is the only message: with a reference present, the window does not reach the
  // question about deleting.
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{GetParam().refusal});
  EXPECT_EQ(Rows(1), 1);
}

// A reference added after the window's check (another desk, while the
// question was open) still stops the delete, which checks in its own transaction.
TEST_P(SimpleCatalogueTest, AReferenceAddedAfterTheCheckStillStopsTheDelete) {
  SimpleCatalogueWindow w(state_, Catalogue());
  w.Show();
  ASSERT_TRUE(w.BuscaReg(1));
  Db() << GetParam().referrer;
  Db().commit();
  // Calls the delete directly, past the button's check and its question, so the check inside the
  // delete is the only thing left to stop it.
  EXPECT_FALSE(w.Delete(1));
  EXPECT_EQ(Rows(1), 1);
  // The refused delete must not leave an audit event either.
  EXPECT_EQ(Count("Select Count(*) From Bitacora Where ClaveConcepto = " + std::to_string(Definition().auditDelete)), 0);
}

TEST_P(SimpleCatalogueTest, ExportsOfferTheCataloguesTitle) {
  SimpleCatalogueWindow w(state_, Catalogue());
  w.Show();
  for (ui::Button* b : {w.btnExportaExcel, w.btnExportaXML, w.btnExportaTXT, w.btnExportaHTML}) ui.Click(*b);
  // One save dialog for each of the four buttons; the title belongs to the catalogue and is the
  // same whatever the format.
  ASSERT_EQ(ui.FileDialogs().size(), 4u);
  for (const auto& d : ui.FileDialogs()) EXPECT_EQ(d.title, Definition().texts.exportTitle);
}

TEST_P(SimpleCatalogueTest, SaveAndDeleteWithoutAKeyAskForOne) {
  SimpleCatalogueWindow w(state_, Catalogue());
  w.Show();
  // The list, the label and the key field could each supply a key, so all three are emptied. Zero
  // in the key field counts as no key.
  w.gcLista->ClearRows();
  w.lblClave->SetCaption("");
  ui.Type(*w.edClave, 0);
  ui.Click(*w.btnGuardar);
  ui.Click(*w.btnSuprimir);
  // Comparing the whole list also shows that the delete stops at the missing key without asking
  // its question.
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{Definition().texts.saveKeyZero, Definition().texts.deleteKeyZero}));
}

// The last argument names each case after its catalogue's class. Googletest requires these names
// to be unique and made of letters, digits or underscores, so a new catalogue needs its own
// className.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, SimpleCatalogueTest,
    ::testing::Values(
        SimpleCase{&PuestosCatalogue, "Insert Into Empleados (ClaveEmpleado, Nombre, ClavePuesto) Values (7, 'Ana', 1)",
                   "No se puede suprimir el puesto, lo usan: 1 empleados"},
        SimpleCase{&SucursalesCatalogue,
                   "Insert Into Empleados (ClaveEmpleado, Nombre, ClaveSucursal) Values (7, 'Ana', 1)",
                   "No se puede suprimir la sucursal, la usan: 1 empleados"},
        SimpleCase{&CentrosDeCostoCatalogue,
                   "Insert Into Empleados (ClaveEmpleado, Nombre, ClaveCentroDeCosto) Values (7, 'Ana', 1)",
                   "No se puede suprimir el Centro de Costo, lo usan: 1 empleados"},
        SimpleCase{&TipoDocumentoCatalogue,
                   "Insert Into Documentos (ClaveEmpleado, ID, ClaveDocumento) Values (7, 1, 1)",
                   "No se puede suprimir el tipo de documento, lo usan: 1 documentos de empleados"}),
    [](const auto& info) { return info.param.catalogue().className; });

class CatalogueFailureTest : public EmployeesTest {};

TEST_F(CatalogueFailureTest, FailedWritesAndLookupsAreShownLoggedAndNeverTurnIntoAnInsert) {
  TfraPuestos w(state_);
  w.Show();
  ui.Click(*w.btnNuevo);
  const int proposed = static_cast<int>(w.edClave->IntValue());
  // A text of 101 characters passes the window's blank check and fails in the database, which is
  // the way to reach the error path of the insert.
  ui.Type(dynamic_cast<ui::Edit&>(w.Field("DescripcionPuesto")), std::string(101, 'x'));
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Error al añadir el puesto, consulte la bitácora"});
  EXPECT_NE(Log().find("|Puestos|Error al actualizar el Puesto en la DB|Error: |"), std::string::npos) << Log();
  EXPECT_EQ(Count("Select Count(*) From Puestos Where ClavePuesto = " + std::to_string(proposed)), 0);

  // With the connection gone the existence test fails: the save stops there.
  ui.ClearMessages();
  ui.Type(dynamic_cast<ui::Edit&>(w.Field("DescripcionPuesto")), "Chofer");
  // The record on screen is still the new one. With the connection gone, the window cannot tell
  // whether its key exists, and it must not take that failure for "not found" and go on to insert.
  state_.Disconnect();
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Error al leer la tabla Puestos, consulte la bitácora"});
  EXPECT_NE(Log().find("|Puestos|Error al leer la tabla Puestos|Error: |"), std::string::npos);
  // A failed proposal leaves no key rather than -1.
  ui.ClearMessages();
  ui.Click(*w.btnNuevo);
  EXPECT_EQ(w.edClave->IntValue(), 0);
  // A single message: the failed proposal is reported once.
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Error al proponer la clave nueva, consulte la bitácora"});
}

TEST_F(CatalogueFailureTest, AWageKeepsItsFourDecimalsThroughTheFormAndANewOneStartsAtZero) {
  Db() << "Update Puestos Set SalarioDiario = 123.4567 Where ClavePuesto = 1";
  Db().commit();
  TfraPuestos w(state_);
  w.Show();
  auto& wage = dynamic_cast<ui::NumberEdit&>(w.Field("SalarioDiario"));
  EXPECT_EQ(wage.Decimals(), 2);
  // The field shows two decimals but keeps the full value. If it rounded on loading, the save
  // below would turn 123.4567 into 123.46 without anyone having touched the wage.
  EXPECT_DOUBLE_EQ(wage.Value(), 123.4567);
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(Text("Select Cast(SalarioDiario As VarChar(20)) From Puestos Where ClavePuesto = 1"), "123.4567");
  ui.Click(*w.btnNuevo);
  // A new record must not inherit the wage of the record that was shown before it.
  EXPECT_EQ(wage.Value(), 0);
}
