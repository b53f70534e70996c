// The employee list picker and the employee search on a seeded copy of the
// database: what each hands back to its openers, the operator's scope, and
// the search by key, name, RFC, CURP and reference.
#include <gtest/gtest.h>

#include "EmployeesFixture.h"
#include "FiltrarPorEmpleado.h"
#include "RecordingOpener.h"
#include "SeleccionarEmpleados.h"

using namespace marvek;
using namespace marvek::employees;
using namespace marvek::test;

namespace {

// The three employees overlap so that each filter can be told apart. Ana and Anabel share
// department 1, Luis and Anabel share branch 2, and Anabel alone has position 2 and no RFC, CURP
// or reference.
class EmployeePickersTest : public EmployeesTest {
protected:
  void SetUp() override {
    AddEmployee({1, "Ana", "Pérez", "Gómez", 1, 1, 1, 0, 1, 0, "PEGA800101AAA", "PEGA800101MDFRRN01", "R-001"});
    AddEmployee({2, "Luis", "Ramos", "Vera", 2, 1, 2, 0, 0, 0, "RAVL800101BBB", "RAVL800101HDFMRS02", "R-002"});
    AddEmployee({3, "Anabel", "Soto", "Ruiz", 1, 2, 2, 0, 0, 2, "", "", ""});
  }

  // Searches the list picker for the text and double-clicks the employee; the opener's calls.
  std::vector<std::string> PickFromList(const std::string& opcion, int clave, bool accept = true) {
    RecordingOpener opener;
    opener.accept = accept;
    // Enter on the empty name box lists everyone, and the row is then found by the key in column
    // 0. The opener records the calls it receives, and accept sets how it answers the lookup.
    ui.OnModal([&](ui::Form& form) {
      auto& p = dynamic_cast<TfrmSeleccionarEmpleados&>(form);
      ui.PressEnter(*p.edNombre);
      const int row = p.gcEmpleados->FindRow(0, ui::Value(static_cast<long long>(clave)));
      ASSERT_GE(row, 0);
      ui.DoubleClickRow(*p.gcEmpleados, row);
    });
    OpenPicker(std::make_unique<TfrmSeleccionarEmpleados>(state_), opcion, opener);
    return opener.calls;
  }

  // The keys are returned in the order the grid shows them, so the comparisons check the sorting
  // as well as the filter.
  std::vector<long long> Listed(const std::string& text) {
    TfrmSeleccionarEmpleados picker(state_);
    picker.Show();
    ui.Type(*picker.edNombre, text);
    ui.PressEnter(*picker.edNombre);
    std::vector<long long> keys;
    for (int r = 0; r < picker.gcEmpleados->RowCount(); ++r) keys.push_back(ui::ValueToInt(picker.gcEmpleados->Cell(r, 0)));
    return keys;
  }
};

}  // namespace

// The opener's name decides which calls follow the choice. Most windows only load the employee,
// while a few also refresh their own data afterwards, in the order listed. ControlAsistencia gets
// no call here, although the search picker does know that name.
TEST_F(EmployeePickersTest, ListPickerHandsTheKeyToEachOpenerWithItsFollowUps) {
  const struct {
    const char* opcion;
    std::vector<std::string> calls;
  } cases[] = {
      {"DatosPersonales", {"TraeEmpleado(2)"}},
      {"FichaMedica", {"TraeEmpleado(2)"}},
      {"Escolaridad", {"TraeEmpleado(2)"}},
      {"HistoriaLaboral", {"TraeEmpleado(2)"}},
      {"ReporteExpedientePorEmpleado", {"TraeEmpleado(2)"}},
      {"Expedientes", {"TraeEmpleado(2)"}},
      {"RegistroManual", {"TraeEmpleado(2)"}},
      {"AplicarIncidencias", {"TraeEmpleado(2)", "OpenDataIncidenciasPorEmpleado(2)"}},
      {"Departamentos", {"TraeEmpleado(2)"}},
      {"Vacaciones", {"TraeEmpleado(2)", "OpenDataVacacionesPorEmpleado(2)"}},
      {"TarjetaDeAsistencia", {"TraeEmpleado(2)", "TraePlan()", "OpenDataChecadas()"}},
      {"Estadisticas", {"TraeEmpleado(2)"}},
      {"ControlAsistencia", {}},  // not a name of this picker
  };
  for (const auto& c : cases) EXPECT_EQ(PickFromList(c.opcion, 2), c.calls) << c.opcion;
  // The follow-up runs even when the lookup refused the employee.
  EXPECT_EQ(PickFromList("Vacaciones", 2, false),
            (std::vector<std::string>{"TraeEmpleado(2)", "OpenDataVacacionesPorEmpleado(2)"}));
}

// The search ignores case and looks at the whole name. "ana " with its blank still matches Ana
// Pérez, but not Anabel, where a "b" follows.
TEST_F(EmployeePickersTest, ListPickerSearchesAnywhereInTheNameWithinTheScope) {
  EXPECT_EQ(Listed(""), (std::vector<long long>{1, 2, 3}));
  EXPECT_EQ(Listed("ana"), (std::vector<long long>{1, 3}));
  EXPECT_EQ(Listed("RAMOS"), (std::vector<long long>{2}));
  EXPECT_EQ(Listed("ana "), (std::vector<long long>{1}));  // the blank is part of the pattern
  // A 0 in the scope means no limit, so only branch 2 narrows this list, to employees 2 and 3.
  SetScope(0, 0, 2);
  EXPECT_EQ(Listed(""), (std::vector<long long>{2, 3}));
  // The limits combine: department 1 holds employees 1 and 3, and position 2 leaves only 3. The
  // text "a" occurs in all three names, so the scope alone does the narrowing.
  SetScope(1, 2);
  EXPECT_EQ(Listed("a"), (std::vector<long long>{3}));
}

// The branch and cost centre are in each row but hidden, so code can read them by column name
// while the operator sees only the other columns. Employee 1 is given centre 9 first so that there
// is a description to find.
TEST_F(EmployeePickersTest, ListPickerRowsCarryTheBranchAndCostCentreBesideTheShownColumns) {
  Db() << "Insert Into CentrosDeCosto (ClaveCentroDeCosto, DescripcionCentroDeCosto) Values (9, 'Planta')";
  Db() << "Update Empleados Set ClaveCentroDeCosto = 9 Where ClaveEmpleado = 1";
  Db().commit();
  TfrmSeleccionarEmpleados picker(state_);
  picker.Show();
  ui.Type(*picker.edNombre, "Pérez");
  ui.PressEnter(*picker.edNombre);
  ui::Grid& grid = *picker.gcEmpleados;
  ASSERT_EQ(grid.RowCount(), 1);
  const struct {
    const char* column;
    std::string value;
  } cells[] = {
      {"ClaveSucursal", "1"},
      {"DescripcionSucursal", Text("Select DescripcionSucursal From Sucursales Where ClaveSucursal = 1")},
      {"ClaveCentroDeCosto", "9"},
      {"DescripcionCentroDeCosto", "Planta"},
  };
  for (const auto& c : cells) {
    const int column = grid.ColumnIndex(c.column);
    ASSERT_GE(column, 0) << c.column;
    EXPECT_EQ(ui::ValueText(grid.Cell(0, column)), c.value) << c.column;
    EXPECT_FALSE(grid.ColumnAt(column).visible) << c.column;
  }
  EXPECT_TRUE(grid.ColumnAt(grid.ColumnIndex("DescripcionDepartamento")).visible);
}

// Choosing in one box fills the labels and moves the other boxes to the same employee. cbClaves
// starts with the RFCs and leaves out employees without one, so it has two items for three
// employees and its index is not that of cbClaveEmpleado.
TEST_F(EmployeePickersTest, SearchFindsByKeyNameRfcCurpAndReference) {
  TfrmFiltrarPorEmpleado search(state_);
  search.Show();
  EXPECT_EQ(search.cbClaveEmpleado->Items(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(search.cbClaves->Items(), (std::vector<std::string>{"PEGA800101AAA", "RAVL800101BBB"}));

  ui.Choose(*search.cbClaveEmpleado, 1);
  EXPECT_EQ(search.lblClaveEmpleado->Caption(), "  2");
  EXPECT_EQ(search.lblNombre->Caption(), "  Luis Ramos Vera");
  EXPECT_EQ(search.lblDepartamento->Caption(), "  2 Dirección Comercial");
  EXPECT_EQ(search.cbNombre->Text(), "Luis Ramos Vera");
  EXPECT_EQ(search.cbClaves->Text(), "RAVL800101BBB");

  ui.Choose(*search.cbNombre, 0);  // names in name order: Ana, Anabel, Luis
  EXPECT_EQ(search.lblClaveEmpleado->Caption(), "  1");
  EXPECT_TRUE(search.imgFoto->Empty());

  // The button refills cbClaves with another kind of key, so the indexes chosen from here on refer
  // to the CURPs and later to the references.
  ui.Click(*search.tbBusquedaPorCURP);
  EXPECT_EQ(search.xClavesTipo, 2);
  ui.Choose(*search.cbClaves, 1);
  EXPECT_EQ(search.lblClaveEmpleado->Caption(), "  2");
  EXPECT_EQ(search.lblCURP->Caption(), "  RAVL800101HDFMRS02");

  ui.Click(*search.tbBusquedaPorReferencia);
  ui.Choose(*search.cbClaves, 0);
  EXPECT_EQ(search.lblClaveEmpleado->Caption(), "  1");
  EXPECT_EQ(search.lblReferencia->Caption(), "  R-001");

  // Lookups that find nothing say so and leave nothing confirmed.
  const struct {
    int tipo;
    int key;
    const char* text;
    const char* message;
  } missing[] = {{TfrmFiltrarPorEmpleado::PorClave, 9, "", "La clave de Empleado 9 no ha sido registrada"},
                 {TfrmFiltrarPorEmpleado::PorRFC, 0, "XXX", "El RFC XXX no ha sido registrado"},
                 {TfrmFiltrarPorEmpleado::PorCURP, 0, "XXX", "El CURP XXX no ha sido registrado"},
                 {TfrmFiltrarPorEmpleado::PorReferencia, 0, "XXX", "La Referencia XXX no ha sido registrada"},
                 {TfrmFiltrarPorEmpleado::PorNombre, 0, "Zoe", "El Nombre Zoe no ha sido registrado"}};
  for (const auto& m : missing) {
    ui.ClearMessages();
    EXPECT_FALSE(search.TraeEmpleado(m.key, m.text, m.tipo));
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{m.message});
    EXPECT_EQ(search.lblClaveEmpleado->Caption(), "");
  }
  EXPECT_TRUE(search.TraeEmpleado(0, "PEGA800101AAA", TfrmFiltrarPorEmpleado::PorRFC));
}

// Employee 2 exists but is in department 2, so a scope of department 1 has to hide it from the
// list and from direct lookups alike. Filtering the list alone would still let a typed key
// through.
TEST_F(EmployeePickersTest, SearchOfAScopedOperatorFindsNoOneOutsideTheScope) {
  SetScope(1);
  TfrmFiltrarPorEmpleado search(state_);
  search.Show();
  EXPECT_EQ(search.cbClaveEmpleado->Items(), (std::vector<std::string>{"1", "3"}));
  EXPECT_FALSE(search.TraeEmpleado(2, "", TfrmFiltrarPorEmpleado::PorClave));
  EXPECT_FALSE(search.TraeEmpleado(0, "RAVL800101BBB", TfrmFiltrarPorEmpleado::PorRFC));
  EXPECT_EQ(search.lblClaveEmpleado->Caption(), "");
}

// Some openers get the key written to fClaveEmpleado without any call, and others are told through
// TraeEmpleado and keep their field as it was. Estadisticas does both, but takes the key its own
// window confirmed.
TEST_F(EmployeePickersTest, SearchHandsTheAcceptedEmployeeBackAndNothingWithoutOne) {
  const struct {
    const char* opcion;
    std::vector<std::string> calls;
    int fClaveEmpleado;
  } cases[] = {
      {"ControlAsistencia", {}, 3},
      {"ReporteVacaciones", {}, 3},
      {"HVPropagar", {}, 3},
      {"Expedientes", {"TraeEmpleado(3)"}, -1},
      {"Departamentos", {"TraeEmpleado(3)"}, -1},
      {"TarjetaDeAsistencia", {"TraeEmpleado(3)"}, -1},
      {"AplicarIncidencias", {"TraeEmpleado(3)", "OpenDataIncidenciasPorEmpleado(3)"}, -1},
      {"Vacaciones", {"TraeEmpleado(3)", "OpenDataVacacionesPorEmpleado(3)"}, -1},
      {"Estadisticas", {"TraeEmpleado(3)"}, 44},  // the key the statistics window's own label confirmed
  };
  for (const auto& c : cases) {
    RecordingOpener opener;
    // Neither -1 nor 44 can be mistaken for the chosen employee 3, so the field shows whether it
    // was left alone, set from the choice or set from the confirmed key.
    opener.fClaveEmpleado = -1;
    opener.confirmed = 44;
    ui.OnModal([&](ui::Form& form) {
      auto& s = dynamic_cast<TfrmFiltrarPorEmpleado&>(form);
      ui.Choose(*s.cbClaveEmpleado, 2);
      ui.Click(*s.btnAceptar);
    });
    EXPECT_EQ(OpenPicker(std::make_unique<TfrmFiltrarPorEmpleado>(state_), c.opcion, opener), PickerResult::Accepted)
        << c.opcion;
    EXPECT_EQ(opener.calls, c.calls) << c.opcion;
    EXPECT_EQ(opener.fClaveEmpleado, c.fClaveEmpleado) << c.opcion;
  }

  // Accepting after a failed lookup hands back nothing, not key 0.
  RecordingOpener opener;
  opener.fClaveEmpleado = 5;
  ui.OnModal([&](ui::Form& form) {
    auto& s = dynamic_cast<TfrmFiltrarPorEmpleado&>(form);
    // An employee is chosen before the lookup fails, which proves that the failure drops the
    // earlier choice. Accepting then ends as Cancelled, and the opener keeps its 5.
    ui.Choose(*s.cbClaveEmpleado, 2);
    s.TraeEmpleado(99, "", TfrmFiltrarPorEmpleado::PorClave);
    ui.Click(*s.btnAceptar);
  });
  EXPECT_EQ(OpenPicker(std::make_unique<TfrmFiltrarPorEmpleado>(state_), "ControlAsistencia", opener),
            PickerResult::Cancelled);
  EXPECT_EQ(opener.fClaveEmpleado, 5);
}

TEST_F(EmployeePickersTest, SearchShowsTheActivePhotoAndLogsOneThatIsNoJpeg) {
  // The length is given because the bytes contain zeros, and a string built from the pointer alone
  // would stop at the first one.
  const std::string jpeg("\xFF\xD8\xFF\xE0\0\x10JFIF\0foto", 15);
  // The blob is written and inserted inside one transaction, which must stay open until the insert
  // has used it. The bytes go to Foto2, so FotoActiva must be 2 for this photo to be the one
  // shown.
  const auto putPhoto = [this](int id, int active, const std::string& bytes) {
    soci::transaction tr(Db());
    soci::blob photo(Db());
    photo.write(0, bytes.data(), bytes.size());
    Db() << "Insert Into UsuariosTerminal (ID, FotoActiva, Foto2) Values (:ID, :Activa, :Foto)", soci::use(id, "ID"),
        soci::use(active, "Activa"), soci::use(photo, "Foto");
    tr.commit();
  };
  putPhoto(1, 2, jpeg);
  putPhoto(2, 2, "no es una foto");
  TfrmFiltrarPorEmpleado search(state_);
  search.Show();
  ui.Choose(*search.cbClaveEmpleado, 0);
  EXPECT_EQ(std::string(search.imgFoto->Data().begin(), search.imgFoto->Data().end()), jpeg);
  EXPECT_FALSE(search.imgFotoFondo->Visible());
  // The unreadable photo leaves the image empty and brings the background back, and the reason
  // goes to the log with the employee's ID. The valid photo shown just before must not linger.
  ui.Choose(*search.cbClaveEmpleado, 1);
  EXPECT_TRUE(search.imgFoto->Empty());
  EXPECT_TRUE(search.imgFotoFondo->Visible());
  EXPECT_NE(Log().find("|Enroll|Formato de foto no soportado. Use JPG|ID: 2|Errorla foto no es un JPEG"),
            std::string::npos)
      << Log();
}
