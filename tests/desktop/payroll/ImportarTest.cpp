// The spreadsheet import on the test server: rows typed into the grids of
// departments and employees, keys given, matched or generated after the
// highest existing one and written back, refused rows (a bad date, a key
// two rows give), the sex spellings, the generated keys, the audit event;
// workbooks of each format opened into the grids by sheet name or order,
// and a damaged workbook.
#include <gtest/gtest.h>

#include <soci/soci.h>

#include "Importar.h"
#include "LeeTexto.h"
#include "ModuleFixture.h"
#include "SheetFixtures.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::payroll;

namespace {

// Fills the import window's grids, either cell by cell or from workbooks written to a temporary
// folder, presses the import buttons and checks the stored rows. A row's key is the one given, the
// one of a matching record, or the next free one, and the key used is written back into the grid.
// Siguiente predicts that next key, so the tests call it before importing. Workbooks only fill the
// grids; nothing reaches the database until a page's import button is pressed.
class ImportarTest : public ModuleTest {
 protected:
  std::string Texto(const std::string& sql) { return LeeTexto(Db(), sql); }
  // The highest key plus one, or 1 for an empty table, where Max is null and Coalesce turns it
  // into 0.
  int Siguiente(const std::string& tabla, const std::string& clave) {
    return Count("Select Coalesce(Max(" + clave + "), 0) + 1 From " + tabla);
  }
  // Writes from column 0 rightwards and leaves the cells beyond the given values as they are.
  static void Fila(ui::Grid& g, int r, const std::vector<ui::Value>& valores) {
    for (std::size_t c = 0; c < valores.size(); ++c) g.SetCell(r, static_cast<int>(c), valores[c]);
  }
};

TEST(ImportaHoja, SexAndDates) {
  struct Caso {
    const char* texto;
    // Anything not recognised as female, including blank and "X", becomes "M"; such a row is not
    // refused.
    const char* sexo;
  } sexos[] = {{"F", "F"}, {"f", "F"}, {"Femenino", "F"}, {"M", "M"}, {"m", "M"}, {"Masculino", "M"}, {"", "M"},
               {"X", "M"}};
  for (const Caso& c : sexos) EXPECT_EQ(SexoHoja(c.texto), c.sexo) << c.texto;
  // The day comes first: 03/02/2020 is 3 February, not 2 March.
  EXPECT_EQ(FechaHoja("03/02/2020"), DateTime::FromParts(2020, 2, 3));
  // A blank date is no error but becomes 1 January 1960 at noon.
  EXPECT_EQ(FechaHoja(""), DateTime::FromParts(1960, 1, 1, 12));
  // The first has the right shape but no such day exists; the others lack the leading zeros, use
  // another order or hold no digits. Each gives an empty result, which the import reports as a
  // refused row.
  for (const char* mala : {"31/02/2020", "3/2/2020", "2020-02-03", "aa/bb/cccc"}) EXPECT_FALSE(FechaHoja(mala)) << mala;
}

TEST_F(ImportarTest, DepartmentsByKeyShortKeyAndNewKeys) {
  TfrmImportar w(state_);
  w.Show();
  // Read before the import, because afterwards the new department itself would be the highest.
  const int nueva = Siguiente("Departamentos", "ClaveDepartamento");
  ui::Grid& g = *w.departamentos.hoja;
  // Key 1 exists, so this row overwrites that department instead of adding one.
  Fila(g, 0, {std::string("1"), std::string("Dirección Hoja"), std::string("DG")});
  // No key and a short key not yet in use, so the row receives the next free key.
  Fila(g, 1, {std::string(""), std::string("Recursos Humanos"), std::string("RH")});
  Fila(g, 2, {std::string(""), std::string("Otra vez RH"), std::string("RH")});
  // A blank description, and below it a row with neither key nor short key: both are passed over
  // without counting as rejected, which is why the total is 2 imported and 1 rejected.
  Fila(g, 3, {std::string("77"), std::string("  "), std::string("X")});
  Fila(g, 4, {std::string(""), std::string("Sin clave corta"), std::string("")});
  // Row 5 is left empty on purpose. The walk stops there, so key 90 must not be stored.
  Fila(g, 6, {std::string("90"), std::string("Después del fin"), std::string("Z")});  // row 5 ends the walk
  ui.Click(*w.departamentos.importar);
  EXPECT_EQ(Texto("Select DescripcionDepartamento || '|' || DescripcionDepartamentoCorta From Departamentos Where "
                  "ClaveDepartamento = 1"),
            "Dirección Hoja|DG");
  EXPECT_EQ(Texto("Select DescripcionDepartamento From Departamentos Where ClaveDepartamento = " + std::to_string(nueva)),
            "Recursos Humanos");
  EXPECT_EQ(ui::ValueText(g.Cell(1, 0)), std::to_string(nueva));  // the key used, written back
  EXPECT_EQ(Count("Select Count(*) From Departamentos Where ClaveDepartamento in (77, 90)"), 0);
  // The second RH row finds the key the first took: reported, not merged.
  EXPECT_EQ(w.lblStatus->Caption(), "Fin del Proceso: 2 importados, 1 rechazados");
  EXPECT_NE(ui.MessageTexts().back().find("ya tomada"), std::string::npos);
  EXPECT_EQ(Audit().back(), "66|Importó Departamentos");
  // Generated keys start after the highest one.
  ui.Click(*w.departamentos.generarClaves);
  // The import made nueva the highest key, so the 100 rows get nueva + 1 to nueva + 100. Row 0 is
  // renumbered too, although it held key 1.
  EXPECT_EQ(ui::ValueToInt(g.Cell(0, 0)), nueva + 1);
  EXPECT_EQ(ui::ValueToInt(g.Cell(99, 0)), nueva + 100);
  // By description: the row finds the department of that name.
  TfrmImportar v(state_);
  v.Show();
  // The second choice matches by description. "RRHH" is not the stored short key, so only the name
  // can find the department, whose short key is then replaced under the same key.
  ui.Choose(*v.departamentos.noRepetir, 1);
  Fila(*v.departamentos.hoja, 0, {std::string(""), std::string("Recursos Humanos"), std::string("RRHH")});
  ui.Click(*v.departamentos.importar);
  EXPECT_EQ(Texto("Select DescripcionDepartamentoCorta From Departamentos Where ClaveDepartamento = " +
                  std::to_string(nueva)),
            "RRHH");
}

TEST_F(ImportarTest, EmployeesWithTheirTerminalUsers) {
  // An employee to be found by RFC. Its key 600 is also above 501, so importing 501 does not shift
  // the next free key that the test predicts.
  Db() << "Insert Into Empleados (ClaveEmpleado, Nombre, RFC, ClaveDepartamento) Values (600, 'Previo', 'RFCX', 1)";
  Db().commit();
  Db().begin();
  TfrmImportar w(state_);
  w.Show();
  ui::Grid& g = *w.empleados.hoja;
  // Builds the 21 columns of an employee row in grid order. Only key, RFC, name, hiring date
  // (column 14) and sex (column 16) vary.
  const auto fila = [](const std::string& clave, const std::string& rfc, const std::string& nombre,
                       const std::string& contratacion, const std::string& sexo) {
    return std::vector<ui::Value>{clave, rfc, std::string("CURP-") + nombre, nombre, std::string("Paterno"),
                                  std::string("Materno"), std::string("1"), std::string("2"), std::string("1"),
                                  std::string("Calle"), std::string("Col"), std::string("Mun"), std::string("555"),
                                  std::string("a@b.c"), contratacion, std::string("01/02/1990"), sexo,
                                  std::string("123.5"), std::string("SS"), std::string("1"), std::string("REF")};
  };
  Fila(g, 0, fila("501", "RFC501", "Ana", "03/02/2020", "Femenino"));
  Fila(g, 1, fila("502", "RFC502", "Mala", "31/02/2020", "M"));
  // No key, but the RFC of employee 600, so that record is updated.
  Fila(g, 2, fila("", "RFCX", "Actualizado", "", "m"));
  // Neither key nor known RFC, so it becomes a new employee. The blank hiring date is accepted,
  // unlike the impossible one in row 1.
  Fila(g, 3, fila("", "RFCNUEVO", "Nuevo", "", "x"));
  const int nueva = Siguiente("Empleados", "ClaveEmpleado");
  ui.Click(*w.empleados.importar);
  EXPECT_EQ(w.lblStatus->Caption(), "Fin del Proceso: 3 importados, 1 rechazados");
  // The message names the column, the expected format and the value found, so that the user can
  // locate the cell.
  EXPECT_NE(ui.MessageTexts().back().find("FechaDeContratacion no es dd/MM/aaaa (31/02/2020)"), std::string::npos);
  // The inner cast drops the time of day and the outer one gives year-month-day text. The salary
  // typed as 123.5 reads back with four decimals.
  EXPECT_EQ(Texto("Select Nombre || '|' || Sexo || '|' || Status || '|' || Salario || '|' || TipoRelacion || '|' || "
                  "Cast(Cast(FechaDeContratacion as Date) as VarChar(10)) From Empleados Where ClaveEmpleado = 501"),
            "Ana|F|0|123.5000|1|2020-02-03");
  EXPECT_EQ(Count("Select Count(*) From Empleados Where ClaveEmpleado = 502"), 0);
  EXPECT_EQ(Texto("Select Nombre || '|' || Sexo From Empleados Where ClaveEmpleado = 600"), "Actualizado|M");
  EXPECT_EQ(Texto("Select Nombre From Empleados Where ClaveEmpleado = " + std::to_string(nueva)), "Nuevo");
  EXPECT_EQ(ui::ValueText(g.Cell(3, 0)), std::to_string(nueva));
  // Given, matched and generated keys alike get a terminal user.
  EXPECT_EQ(Count("Select Count(*) From UsuariosTerminal Where ID in (501, 600, " + std::to_string(nueva) + ")"), 3);
  // Only an employee given with its key gets a HIKVISION user.
  EXPECT_EQ(Count("Select Count(*) From HVUsuariosTerminal Where ID = 501"), 1);
  EXPECT_EQ(Count("Select Count(*) From HVUsuariosTerminal Where ID = " + std::to_string(nueva)), 0);
  EXPECT_EQ(Audit().back(), "66|Importó Empleados");
}

std::vector<sheets::Cell> Textos(std::initializer_list<const char*> textos) {
  std::vector<sheets::Cell> fila;
  for (const char* t : textos) fila.emplace_back(std::string(t));
  return fila;
}

// A workbook with the three sheets by name, in another order than the pages.
std::vector<sheets::Sheet> LibroConNombres(int clave) {
  std::vector<sheets::Cell> titulos;
  for (const std::string& t : TitulosEmpleados()) titulos.emplace_back(t);
  std::vector<sheets::Cell> empleado = Textos({"", "RFC", "CURP", "Ana", "Núñez", "O'Brien", "", "", "", "Calle",
                                               "Col", "Mun", "555", "a@b.c", "", "", "Femenino", "", "SS", "", "REF"});
  // Replaces the empty placeholders with real numbers and dates, as a spreadsheet stores them, so
  // that reading has to turn them into the text the grid holds.
  empleado[0] = static_cast<double>(clave);
  empleado[6] = 1.0;
  empleado[14] = DateTime::FromParts(2020, 2, 3);
  empleado[15] = DateTime::FromParts(1990, 12, 31);
  empleado[17] = 99.5;
  const sheets::Cell k = static_cast<double>(clave);
  // The order differs from the pages, and " departamentos " has blanks and a small initial, so
  // sheets are matched by name regardless of both.
  return {{"Puestos", {Textos({"Clave Numérica", "Descripción Puesto", "Clave Alfanumérica"}),
                       {k, std::string("Puesto de hoja"), std::string("PH")}}},
          {" departamentos ", {Textos({"Clave Numérica", "Descripción Departamento", "Clave Alfanumérica"}),
                               {k, std::string("Depto de hoja"), std::string("DH")}}},
          {"Empleados", {titulos, empleado}}};
}

TEST_F(ImportarTest, WorkbooksFillTheGridsByNameAndImport) {
  // A key per format, so that the rows left by the first workbook cannot satisfy the checks of the
  // second.
  const struct {
    SheetFormat formato;
    int clave;
  } casos[] = {{SheetFormat::Xls, 701}, {SheetFormat::Xlsx, 702}};
  for (const auto& c : casos) {
    SCOPED_TRACE(ExtensionOf(c.formato));
    const std::string path = dir_.File("libro" + ExtensionOf(c.formato));
    WriteSheets(c.formato, path, LibroConNombres(c.clave));
    TfrmImportar w(state_);
    w.Show();
    // The answer is prepared before the click, because the click opens the file dialog.
    ui.AnswerFileDialog(path);
    ui.Click(*w.btnAbrirArchivo);
    // The title row of each sheet is not counted, which leaves one row per page.
    EXPECT_EQ(w.lblStatus->Caption(), "Filas leídas del archivo: Empleados 1, Departamentos 1, Puestos 1")
        << (ui.MessageTexts().empty() ? std::string() : ui.MessageTexts().back());
    const ui::Grid& e = *w.empleados.hoja;
    // The number 701.0 must show as "701", with no decimals, since this text is the key that gets
    // imported.
    EXPECT_EQ(ui::ValueText(e.Cell(0, 0)), std::to_string(c.clave));
    EXPECT_EQ(ui::ValueText(e.Cell(0, 14)), "03/02/2020");
    EXPECT_EQ(ui::ValueText(e.Cell(0, 17)), "99.5");
    // The row after the data is truly empty, not blank text.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(e.Cell(1, 0)));
    EXPECT_EQ(ui::ValueText(w.puestos.hoja->Cell(0, 1)), "Puesto de hoja");
    ui.Click(*w.empleados.importar);
    ui.Click(*w.departamentos.importar);
    ui.Click(*w.puestos.importar);
    const std::string k = std::to_string(c.clave);
    // The apostrophe in O'Brien and the accents in Núñez must survive both the workbook and the
    // database.
    EXPECT_EQ(Texto("Select Nombre || '|' || ApellidoPaterno || '|' || ApellidoMaterno || '|' || Sexo || '|' || "
                    "Salario || '|' || ClaveDepartamento || '|' || Cast(Cast(FechaDeContratacion as Date) as "
                    "VarChar(10)) || '|' || Cast(Cast(FechaDeNacimiento as Date) as VarChar(10)) From Empleados "
                    "Where ClaveEmpleado = " + k),
              "Ana|Núñez|O'Brien|F|99.5000|1|2020-02-03|1990-12-31");
    EXPECT_EQ(Texto("Select DescripcionDepartamento || '|' || DescripcionDepartamentoCorta From Departamentos Where "
                    "ClaveDepartamento = " + k),
              "Depto de hoja|DH");
    EXPECT_EQ(Texto("Select DescripcionPuesto From Puestos Where ClavePuesto = " + k), "Puesto de hoja");
    EXPECT_EQ(Count("Select Count(*) From UsuariosTerminal Where ID = " + k), 1);
  }
}

TEST_F(ImportarTest, WorkbookSheetsByOrderAndDamagedWorkbooks) {
  TfrmImportar w(state_);
  w.Show();
  w.puestos.hoja->SetCell(0, 1, std::string("Tecleado"));
  const std::string path = dir_.File("orden.xlsx");
  // Neither sheet name belongs to a page, so order decides: the first sheet fills Empleados, the
  // second Departamentos.
  WriteSheets(SheetFormat::Xlsx, path,
              {{"Hoja1", {Textos({"ClaveEmpleado"}), Textos({"", "", "", "Beto"})}},
               {"Hoja2", {Textos({"Clave"}), {3.0, std::string("Segunda hoja")}, {4.0, std::string("Otra")}}}});
  EXPECT_TRUE(w.CargaLibro(path));
  EXPECT_EQ(ui::ValueText(w.empleados.hoja->Cell(0, 3)), "Beto");
  // Grid row 1 is the third row of the sheet, as the titles are left out.
  EXPECT_EQ(ui::ValueText(w.departamentos.hoja->Cell(1, 1)), "Otra");
  EXPECT_EQ(ui::ValueText(w.puestos.hoja->Cell(0, 1)), "Tecleado");  // no third sheet: the page stays as it was
  EXPECT_EQ(w.lblStatus->Caption(), "Filas leídas del archivo: Empleados 1, Departamentos 2");
  // A damaged workbook of either format: shown and logged, the grids as they were.
  for (const char* nombre : {"roto.xls", "roto.xlsx"}) {
    // Plain comma-separated text under a workbook's extension, so the file exists but cannot be
    // read as either format.
    dir_.Write(nombre, "ClaveEmpleado,Nombre\n1,Ana\n");
    EXPECT_FALSE(w.CargaLibro(dir_.File(nombre))) << nombre;
    EXPECT_NE(ui.MessageTexts().back().find("No se pudo abrir el archivo"), std::string::npos);
    EXPECT_NE(ui.MessageTexts().back().find(dir_.File(nombre)), std::string::npos);
    EXPECT_NE(ui.MessageTexts().back().find("dañado"), std::string::npos);
    EXPECT_TRUE(LogHas("Error al abrir el archivo")) << nombre;
    // "Beto" from the earlier workbook is still there: a failed load must not clear the grid.
    EXPECT_EQ(ui::ValueText(w.empleados.hoja->Cell(0, 3)), "Beto");
  }
}

}  // namespace
