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

struct SimpleCase {
  const SimpleCatalogue& (*catalogue)();
  const char* referrer;  // a statement that makes key 1 referenced
  const char* refusal;
};

class SimpleCatalogueTest : public EmployeesTest, public ::testing::WithParamInterface<SimpleCase> {
protected:
  const SimpleCatalogue& Catalogue() const { return GetParam().catalogue(); }
  const CatalogueSpec& Spec() const { return Catalogue().spec; }
  void SetUp() override {
    // The database comes without cost centres.
    Db() << "Update Or Insert Into CentrosDeCosto (ClaveCentroDeCosto, DescripcionCentroDeCosto) "
            "Values (1, 'Ventas') Matching (ClaveCentroDeCosto)";
    Db().commit();
  }
  long long Rows(int key) {
    return Count("Select Count(*) From " + Spec().table + " Where " + Spec().keyColumn + " = " + std::to_string(key));
  }
  std::string Description(int key) {
    return Text("Select " + Catalogue().fields.front().column + " From " + Spec().table + " Where " +
                Spec().keyColumn + " = " + std::to_string(key));
  }
};

}  // namespace

TEST_P(SimpleCatalogueTest, NewSaveEditAndDeleteWithTheirAuditEvents) {
  SimpleCatalogueWindow w(state_, Catalogue());
  w.Show();
  ASSERT_GT(w.gcLista->RowCount(), 0) << Log();
  EXPECT_EQ(w.gcLista->FocusedRow(), 0);
  EXPECT_EQ(w.lblClave->Caption(), "1");
  const int rows = w.gcLista->RowCount();

  ui.Click(*w.btnNuevo);
  EXPECT_EQ(w.StatusText(), "Editando nuevo registro");
  const int proposed = static_cast<int>(w.edClave->IntValue());
  EXPECT_EQ(proposed, Count("Select Max(" + Spec().keyColumn + ") From " + Spec().table) + 1);
  EXPECT_EQ(w.lblClave->Caption(), "");

  // A blank description is refused, and nothing is written.
  auto& description = dynamic_cast<ui::Edit&>(w.Field(Catalogue().fields.front().column));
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
  EXPECT_EQ(Count("Select Count(*) From Bitacora Where ClaveConcepto = " + std::to_string(Spec().auditInsert) +
                  " And Referencia = 'Clave: " + std::to_string(proposed) + "'"),
            1);

  // The shown record's key wins over a key typed in the key field.
  ui.Type(*w.edClave, 1);
  ui.Type(description, "Cambiado");
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(Description(proposed), "Cambiado");
  EXPECT_NE(Description(1), "Cambiado");
  const int row = w.gcLista->FindRow(0, ui::Value(static_cast<long long>(proposed)));
  EXPECT_EQ(ui::ValueText(w.gcLista->Cell(row, 1)), "Cambiado");
  EXPECT_EQ(Count("Select Count(*) From Bitacora Where ClaveConcepto = " + std::to_string(Spec().auditUpdate)), 1);

  // Delete asks first; No keeps the row, Yes removes it.
  ui.AnswerMessages({ui::Answer::No});
  ui.Click(*w.btnSuprimir);
  EXPECT_EQ(ui.Messages().back().request.text, "¿Desea suprimir este registro de la DB?");
  EXPECT_EQ(ui.Messages().back().request.defaultAnswer, ui::Answer::No);
  EXPECT_EQ(Rows(proposed), 1);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w.btnSuprimir);
  EXPECT_EQ(Rows(proposed), 0);
  EXPECT_EQ(w.StatusText(), Spec().texts.deleted);
  EXPECT_EQ(w.gcLista->RowCount(), rows);
  EXPECT_EQ(Count("Select Count(*) From Bitacora Where ClaveConcepto = " + std::to_string(Spec().auditDelete)), 1);
}

TEST_P(SimpleCatalogueTest, DeleteOfAReferencedKeyIsRefusedNamingWhatRefersToIt) {
  Db() << GetParam().referrer;
  Db().commit();
  SimpleCatalogueWindow w(state_, Catalogue());
  w.Show();
  ASSERT_TRUE(w.BuscaReg(1));
  ui.Click(*w.btnSuprimir);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{GetParam().refusal});
  EXPECT_EQ(Rows(1), 1);
}

TEST_P(SimpleCatalogueTest, SaveAndDeleteWithoutAKeyAskForOne) {
  SimpleCatalogueWindow w(state_, Catalogue());
  w.Show();
  w.gcLista->ClearRows();
  w.lblClave->SetCaption("");
  ui.Type(*w.edClave, 0);
  ui.Click(*w.btnGuardar);
  ui.Click(*w.btnSuprimir);
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{Spec().texts.saveKeyZero, Spec().texts.deleteKeyZero}));
}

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
