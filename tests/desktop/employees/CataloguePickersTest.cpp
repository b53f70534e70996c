// The catalogue pickers on a seeded copy of the database: every name of
// every chain hands the double-clicked key to the opener's method, the
// scope narrows the location lists, and the odd members behave as theirs.
#include <gtest/gtest.h>

#include "CataloguePickers.h"
#include "EmployeesFixture.h"
#include "RecordingOpener.h"

using namespace marvek;
using namespace marvek::employees;
using namespace marvek::test;

namespace {

// PickFirst drives a picker from opening to closing. Tests in which the picker has to stay open,
// or has no rows, install their own modal handler instead, because PickFirst fails on both.
class CataloguePickersTest : public EmployeesTest {
protected:
  void SetUp() override {
    // The scope test restricts the operator to cost centre 6 and expects a single row, so centre 5
    // is there as a row that the restriction has to hide.
    Db() << "Insert Into CentrosDeCosto (ClaveCentroDeCosto, DescripcionCentroDeCosto) Values (5, 'Ventas')";
    Db() << "Insert Into CentrosDeCosto (ClaveCentroDeCosto, DescripcionCentroDeCosto) Values (6, 'Compras')";
    Db().commit();
  }

  // Opens the picker for the opener under that name, double-clicks the first row; the key handed back.
  int PickFirst(const std::string& picker, const std::string& opcion, RecordingOpener& opener,
                PickerResult* result = nullptr) {
    // Stays -1 when the handler stops early: an ASSERT inside the lambda leaves only the lambda,
    // and PickFirst goes on to return this value.
    int key = -1;
    // The handler is installed before OpenPicker, which shows the window it acts on. It may
    // capture locals by reference because it runs while PickFirst is still waiting in OpenPicker.
    ui.OnModal([&](ui::Form& form) {
      auto& p = dynamic_cast<CataloguePicker&>(form);
      ASSERT_GT(p.gcLista->RowCount(), 0) << picker << Log();
      // The key is read before the double-click, while the picker is still open on that row.
      key = static_cast<int>(ui::ValueToInt(p.gcLista->Cell(0, 0)));
      ui.DoubleClickRow(*p.gcLista, 0);
      // The picker has to close whatever the outcome, so this also holds for a key the opener
      // refuses and for a name outside the chain.
      EXPECT_FALSE(p.IsShown()) << picker << " " << opcion;
    });
    const PickerResult r = OpenPicker(NewCataloguePicker(state_, picker), opcion, opener);
    if (result) *result = r;
    return key;
  }
};

// One picker opened under one name, with the calls the opener should record, in order. An empty
// list means the picker does not know the name, and the test then expects UnknownOpcion.
struct ChainCase {
  const char* picker;
  const char* opcion;
  std::vector<std::string> calls;  // "%" stands for the chosen key
};

// Fills the chosen key into the expected calls: with key 3, "TraePuesto(%)" becomes
// "TraePuesto(3)". Each entry needs a '%', since replace throws std::out_of_range when find
// returns npos. The loop copies each string, so the case table keeps its placeholders.
std::vector<std::string> WithKey(const std::vector<std::string>& calls, int key) {
  std::vector<std::string> out;
  for (std::string c : calls) out.push_back(c.replace(c.find('%'), 1, std::to_string(key)));
  return out;
}

}  // namespace

TEST_F(CataloguePickersTest, EveryNameOfEveryChainHandsTheKeyToItsMethod) {
  // The attendance card is the one name here with two calls: the incidence is saved first and
  // loaded after that, and the comparison of whole vectors also checks this order.
  const std::vector<ChainCase> cases = {
      {"TfrmSeleccionarDepartamentos", "Expedientes", {"TraeDepartamento(%)"}},
      {"TfrmSeleccionarDepartamentos", "HerramientasEmpleados", {"TraeDepartamento(%)"}},
      {"TfrmSeleccionarDepartamentos", "FiltrarEmpleados", {"TraeDepartamento(%)"}},
      {"TfrmSeleccionarDepartamentos", "DepartamentoPadre", {"TraeDepartamentoPadre(%)"}},
      {"TfrmSeleccionarDepartamentos", "Estadisticas", {"TraeDepartamento(%)"}},
      {"TfrmSeleccionarDepartamentos", "UsuariosSistema", {"TraeDepartamento(%)"}},
      {"TfrmSeleccionarPuestos", "Expedientes", {"TraePuesto(%)"}},
      {"TfrmSeleccionarPuestos", "HerramientasEmpleados", {"TraePuesto(%)"}},
      {"TfrmSeleccionarPuestos", "FiltrarEmpleados", {"TraePuesto(%)"}},
      {"TfrmSeleccionarPuestos", "Estadisticas", {"TraePuesto(%)"}},
      {"TfrmSeleccionarPuestos", "UsuariosSistema", {"TraePuesto(%)"}},
      {"TfrmSeleccionarSucursales", "Expedientes", {"TraeSucursal(%)"}},
      {"TfrmSeleccionarSucursales", "HerramientasEmpleados", {"TraeSucursal(%)"}},
      {"TfrmSeleccionarSucursales", "FiltrarEmpleados", {"TraeSucursal(%)"}},
      {"TfrmSeleccionarSucursales", "Estadisticas", {"TraeSucursal(%)"}},
      {"TfrmSeleccionarSucursales", "UsuariosSistema", {"TraeSucursal(%)"}},
      {"TfrmSeleccionarCentrosDeCosto", "Expedientes", {"TraeCentroDeCosto(%)"}},
      {"TfrmSeleccionarCentrosDeCosto", "HerramientasEmpleados", {"TraeCentroDeCosto(%)"}},
      {"TfrmSeleccionarCentrosDeCosto", "FiltrarEmpleados", {"TraeCentroDeCosto(%)"}},
      {"TfrmSeleccionarCentrosDeCosto", "UsuariosSistema", {"TraeCentroDeCosto(%)"}},
      {"TfrmSeleccionarCentrosDeCosto", "Estadisticas", {}},  // not in its chain
      {"TfrmSeleccionarEstados", "Expedientes", {"TraeEstado(%)"}},
      {"TfrmSeleccionarEstados", "Empresa", {"TraeEstado(%)"}},
      {"TfrmSeleccionarEstados", "DatosPersonales", {"TraeEstado(%)"}},
      {"TfrmSeleccionarPaises", "DatosPersonales", {"TraePais(%)"}},
      {"TfrmSeleccionarNacionalidades", "DatosPersonalesNacionalidad1", {"TraeNacionalidad1(%)"}},
      {"TfrmSeleccionarNacionalidades", "DatosPersonalesNacionalidad2", {"TraeNacionalidad2(%)"}},
      {"TfrmSeleccionarIdiomas", "DatosPersonales", {"TraeIdioma(%)"}},
      {"TfrmSeleccionarIdiomas", "DatosPersonalesLenguaMaterna", {"TraeIdiomaLenguaMaterna(%)"}},
      {"TfrmSeleccionarReligiones", "DatosPersonales", {"TraeReligion(%)"}},
      {"TfrmSeleccionarIncidencias", "AplicarIncidencias", {"TraeIncidencia(%)"}},
      {"TfrmSeleccionarIncidencias", "TarjetaDeAsistencia", {"GuardarIncidencia[A](%)", "TraeIncidencia(%)"}},
      {"TfrmSeleccionarDeportes", "Expedientes", {}},  // closes at once for another name
  };
  for (const ChainCase& c : cases) {
    // A new opener for each case keeps the calls of earlier cases out of the comparison.
    RecordingOpener opener;
    PickerResult result{};
    const int key = PickFirst(c.picker, c.opcion, opener, &result);
    EXPECT_EQ(opener.calls, WithKey(c.calls, key)) << c.picker << " " << c.opcion;
    EXPECT_EQ(result, c.calls.empty() ? PickerResult::UnknownOpcion : PickerResult::Accepted) << c.picker;
  }
}

TEST_F(CataloguePickersTest, DataRowWritersTakeKeyAndTextAndARepeatedSportKeepsThePickerOpen) {
  RecordingOpener opener;
  PickFirst("TfrmSeleccionarTipoDocumento", "Expedientes", opener);
  EXPECT_EQ(opener.calls, std::vector<std::string>{"WriteCurrentRow[INE](1)"});

  opener.calls.clear();
  // Makes the opener report the sport as already present, which should bring up the message and
  // leave no call recorded.
  opener.repeated = true;
  bool stayed = false;
  ui.OnModal([&](ui::Form& form) {
    auto& p = dynamic_cast<CataloguePicker&>(form);
    ui.DoubleClickRow(*p.gcLista, 0);
    // Read before the close box is used, as afterwards the picker would be closed in any case.
    stayed = p.IsShown();
    ui.CloseBox(p);
  });
  const PickerResult r = OpenPicker(NewCataloguePicker(state_, "TfrmSeleccionarDeportes"), "DatosPersonales", opener);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Este Deporte ya esta incluido"});
  EXPECT_TRUE(opener.calls.empty());
  EXPECT_EQ(r, PickerResult::Cancelled);
}

TEST_F(CataloguePickersTest, ARefusedKeyAndACancelledPickerAreToldApart) {
  RecordingOpener opener;
  // The opener now turns the key down. The picker still closes, but the result has to be Refused
  // and not Cancelled.
  opener.accept = false;
  PickerResult result{};
  PickFirst("TfrmSeleccionarDepartamentos", "FiltrarEmpleados", opener, &result);
  EXPECT_EQ(result, PickerResult::Refused);
  ui.OnModal([&](ui::Form& form) { ui.CloseBox(form); });
  EXPECT_EQ(OpenPicker(NewCataloguePicker(state_, "TfrmSeleccionarDepartamentos"), "FiltrarEmpleados", opener),
            PickerResult::Cancelled);
  // The single call comes from the refused attempt; the cancelled picker must not have added
  // another.
  EXPECT_EQ(opener.calls.size(), 1u);
  // The attendance card that refuses the incidence does not load it.
  opener.calls.clear();
  // With an accepting opener this name records a save and then a load. Here the refused save has
  // to end the sequence, so only the first call is left.
  const int key = PickFirst("TfrmSeleccionarIncidencias", "TarjetaDeAsistencia", opener, &result);
  EXPECT_EQ(opener.calls, std::vector<std::string>{"GuardarIncidencia[A](" + std::to_string(key) + ")"});
  EXPECT_EQ(result, PickerResult::Refused);
}

TEST_F(CataloguePickersTest, AScopedOperatorSeesOnlyTheRowOfEachRestriction) {
  // The arguments restrict department, post, branch and cost centre, in the same order as the
  // table below.
  SetScope(3, 2, 4, 6);
  const struct {
    const char* picker;
    int only;
  } scoped[] = {{"TfrmSeleccionarDepartamentos", 3},
                {"TfrmSeleccionarPuestos", 2},
                {"TfrmSeleccionarSucursales", 4},
                {"TfrmSeleccionarCentrosDeCosto", 6}};
  for (const auto& s : scoped) {
    // The rows are there as soon as the picker is built, so the scope must be set before this and
    // the window need not be shown.
    auto picker = NewCataloguePicker(state_, s.picker);
    ASSERT_EQ(picker->gcLista->RowCount(), 1) << s.picker;
    EXPECT_EQ(ui::ValueToInt(picker->gcLista->Cell(0, 0)), s.only) << s.picker;
  }
  // The other catalogues are not restricted.
  EXPECT_GT(NewCataloguePicker(state_, "TfrmSeleccionarEstados")->gcLista->RowCount(), 1);
  // Zero lifts the department restriction. A newly built picker then lists several departments,
  // which shows that the single row above came from the scope and not from a short table.
  SetScope(0);
  EXPECT_GT(NewCataloguePicker(state_, "TfrmSeleccionarDepartamentos")->gcLista->RowCount(), 1);
}

TEST_F(CataloguePickersTest, IncidencesLeaveTheVacationCodeOutAndShowTypeAndPayAsText) {
  // One background and one font component get different values, so a mix-up of the two colours
  // would show. The update comes before the picker is built, because building it loads the rows.
  Db() << "Update CatalogoIncidencias Set Red = 10, FontBlue = 200 Where ClaveIncidencia = 2";
  Db().commit();
  auto picker = NewCataloguePicker(state_, "TfrmSeleccionarIncidencias");
  ui::Grid& grid = *picker->gcLista;
  ASSERT_GT(grid.RowCount(), 0);
  // FindRow gives -1 for a key that is not listed. Code 200 has to be missing while 100 stays.
  EXPECT_EQ(grid.FindRow(0, ui::Value(200LL)), -1);
  EXPECT_NE(grid.FindRow(0, ui::Value(100LL)), -1);
  const int row = grid.FindRow(0, ui::Value(2LL));
  EXPECT_EQ(ui::ValueText(grid.Cell(row, grid.ColumnByCaption("Tipo"))), "Justifica Entrada");
  EXPECT_EQ(ui::ValueText(grid.Cell(row, grid.ColumnByCaption("¿Con Goce de Sueldo?"))), "Si");
  const ui::CellStyle style = grid.StyleOf(row, grid.ColumnByCaption("Descripción Corta"));
  // Both colours are optional in a cell style, so the test stops here rather than dereference an
  // empty one.
  ASSERT_TRUE(style.back && style.font);
  EXPECT_EQ(style.back->red, 10);
  EXPECT_EQ(style.font->blue, 200);
}

TEST_F(CataloguePickersTest, CountriesFollowTheContinentOnRefreshAndAnEmptyListStaysOpen) {
  auto picker = NewCataloguePicker(state_, "TfrmSeleccionarPaises");
  // The count with no continent chosen, against which the filtered list is compared.
  const int all = picker->gcLista->RowCount();
  ASSERT_GT(all, 0);
  picker->Show();
  // Item 7 of the box corresponds to ClaveContinente 7, the value the count query below uses.
  ui.Choose(*picker->cbContinentes, 7);  // ASIA
  EXPECT_EQ(picker->gcLista->RowCount(), all);  // choosing alone does not reload
  ui.Click(*picker->btnRefresh);
  EXPECT_GT(picker->gcLista->RowCount(), 0);
  // Strictly fewer rows than before, so a refresh that ignored the continent would fail.
  EXPECT_LT(picker->gcLista->RowCount(), all);
  EXPECT_EQ(Count("Select Count(*) From Paises Where ClaveContinente = 7"), picker->gcLista->RowCount());

  Db() << "Delete From Religiones";
  Db().commit();
  RecordingOpener opener;
  bool stayed = false;
  ui.OnModal([&](ui::Form& form) {
    auto& p = dynamic_cast<CataloguePicker&>(form);
    // Row -1 stands for a double-click that hits no row, the only kind possible in an empty list.
    // It must neither close the picker nor call the opener.
    ui.DoubleClickRow(*p.gcLista, -1);
    stayed = p.IsShown();
    ui.CloseBox(p);
  });
  OpenPicker(NewCataloguePicker(state_, "TfrmSeleccionarReligiones"), "DatosPersonales", opener);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(opener.calls.empty());
}
