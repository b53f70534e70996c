// The CONTPAQi import through ODBC: the payroll database stands in as a
// SQLite file with tables of the payroll program's names and columns,
// reached through SQLite's ODBC driver. The connection from its checked
// fields, the table names checked against the catalogue, and each import's
// rows, refused rows and a failure mid-run.
#include <gtest/gtest.h>

#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include "ContPAQiNominas.h"
#include "LeeTexto.h"
#include "ModuleFixture.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::payroll;

namespace {

// Builds a small payroll database as a SQLite file and drives the import window against it through
// ODBC, then reads the results from the Marvek test database. CreaNomina runs before each fixture
// test and closes its session before the window connects. Conectada then opens a window and
// connects it to that file, and the tests press the open button of a catalogue before its import
// button, because the import works on the opened table. The connection string test needs neither
// database: it checks the text and the refusals directly.
void CreaNomina(const std::string& path) {
  soci::session s(*soci::factory_sqlite3(), "db=" + path);
  s << "Create Table NOM10001 (IdEmpleado Integer, estadoempleado Text, CodigoEmpleado Text, Nombre Text, "
       "ApellidoPaterno Text, ApellidoMaterno Text, IdDepartamento Integer, IdPuesto Integer, RFC Text, CURPI Text, "
       "NumeroSeguroSocial Text, FechaAlta Text, FechaNacimiento Text, Sexo Text, Direccion Text, CodigoPostal Text, "
       "Telefono Text)";
  s << "Create Table NOM10003 (IDDepartamento Integer, Descripcion Text, CuentaCW Text)";
  s << "Create Table NOM10006 (IDPuesto Integer, Descripcion Text)";
  s << "Create Table NOM10022 (IdTipoIncidencia Integer, Descripcion Text, Mnemonico Text, TipoIncidencia Text, "
       "DerechoSueldo Integer)";
  s << "Insert Into NOM10001 Values (21, 'A', 'C021', 'Luisa', 'Vega', 'Soto', 1, 2, 'RFC21', 'CURP21', 'SS21', "
       "'2019-04-01', '1991-02-03', 'F', 'Calle 1', '01000', '5555')";
  // The status is "A" plus a blank, so this row shows that the filter compares the status exactly:
  // importing status "A" must leave employee 22 out.
  s << "Insert Into NOM10001 Values (22, 'A ', 'C022', 'Trailing', 'Blank', 'X', 1, 2, '', '', '', null, null, 'M', "
       "'', '', '')";
  s << "Insert Into NOM10001 Values (23, 'B', 'C023', 'Otro', 'Status', 'X', 1, 2, '', '', '', null, null, 'M', '', "
       "'', '')";
  s << "Insert Into NOM10003 Values (88, 'Ventas', 'CW-88')";
  s << "Insert Into NOM10006 Values (90, 'Vendedor')";
  s << "Insert Into NOM10006 Values (91, 'Cajero')";
  // The two incidences differ in TipoIncidencia and DerechoSueldo so that both mappings are
  // exercised: 'X' with 0 ends as Tipo 4 without pay, 'D' with 1 as Tipo 0 with pay.
  s << "Insert Into NOM10022 Values (301, 'Castigo', 'CAST', 'X', 0)";
  s << "Insert Into NOM10022 Values (302, 'Castigo de día', 'CAST', 'D', 1)";
}

class ContPAQiImportTest : public ModuleTest {
 protected:
  void SetUp() override { CreaNomina(path_); }
  // Returns a window already connected to the SQLite file. Import mode is chosen first, then
  // driver and database are typed. No server or user is given, which this driver accepts, while
  // the default driver refuses to connect without a server.
  std::unique_ptr<TfrmContPAQiNominas> Conectada() {
    auto w = std::make_unique<TfrmContPAQiNominas>(state_);
    w->Show();
    ui.Choose(*w->cbExportaImporta, 1);
    ui.Type(*w->edDriver, "SQLite3");
    ui.Type(*w->edDataBase, path_);
    ui.Click(*w->btnConectar);
    return w;
  }
  std::string Texto(const std::string& sql) { return LeeTexto(Db(), sql); }
  // Initialised from dir_, which belongs to the base class and is therefore constructed earlier.
  std::string path_ = dir_.File("nomina.db");
};

TEST(CadenaODBC, FieldsAreCheckedOneByOne) {
  DatosODBC d;
  d.servidor = "127.0.0.1";
  d.baseDeDatos = "ctNOMINA";
  d.usuario = "lector";
  d.clave = "x=y";
  // The equals sign in the password passes through unchanged. Driver and port are not set by the
  // test, so FreeTDS and 1433 are the defaults of DatosODBC.
  EXPECT_EQ(CadenaODBC(d), "DRIVER={FreeTDS};SERVER=127.0.0.1;PORT=1433;DATABASE=ctNOMINA;UID=lector;PWD=x=y;");
  // Each case spoils one field and expects the message naming it. The semicolon case matters
  // because "a;DRIVER={Otro}" would otherwise end DATABASE and add a second DRIVER to the string.
  struct Caso {
    const char* nombre;
    std::function<void(DatosODBC&)> cambia;
    const char* mensaje;
  } casos[] = {
      {"sin servidor", [](DatosODBC& x) { x.servidor = " "; }, "Falta definir el Servidor"},
      {"sin base", [](DatosODBC& x) { x.baseDeDatos = ""; }, "Falta definir la base de datos"},
      {"sin usuario", [](DatosODBC& x) { x.usuario = ""; }, "Falta el usuario"},
      {"un punto y coma en la base", [](DatosODBC& x) { x.baseDeDatos = "a;DRIVER={Otro}"; },
       "El campo Base de Datos contiene caracteres no válidos"},
      {"una llave en la clave", [](DatosODBC& x) { x.clave = "a}b"; }, "El campo Clave contiene caracteres no válidos"},
      {"un salto en el servidor", [](DatosODBC& x) { x.servidor = "a\nb"; },
       "El campo Servidor contiene caracteres no válidos"},
  };
  for (const Caso& c : casos) {
    // A fresh copy per case, so that exactly one field is wrong and an earlier change cannot cause
    // the message.
    DatosODBC x = d;
    c.cambia(x);
    try {
      CadenaODBC(x);
      // Reached only when nothing was thrown; without it an accepted bad field would pass
      // unnoticed.
      ADD_FAILURE() << c.nombre;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), c.mensaje) << c.nombre;
    }
  }
}

TEST_F(ContPAQiImportTest, ImportsThroughOdbc) {
  auto w = Conectada();
  EXPECT_EQ(w->lblConexion->Caption(), "Conectado");
  EXPECT_EQ(w->cbTablas->Items(), (std::vector<std::string>{"NOM10001", "NOM10003", "NOM10006", "NOM10022"}));
  ui.Click(*w->empleados.abre);
  // Opening shows all three employees whatever their status. The filter acts on import, and the
  // rows it leaves out count neither as imported nor as rejected.
  EXPECT_EQ(w->empleados.contpaqi->RowCount(), 3);
  ui.Click(*w->empleados.integra);
  EXPECT_EQ(w->empleados.lblTabla->Caption(), "NOM10001: Fin del Proceso: 1 importados, 0 rechazados");
  EXPECT_EQ(Texto("Select Referencia || '|' || Nombre || '|' || ClaveDepartamento || '|' || ClavePuesto || '|' || "
                  "Status || '|' || Calle || '|' || TelefonoTrabajo From Empleados Where ClaveEmpleado = 21"),
            "C021|Luisa|1|2|0|Calle 1|5555");
  // The terminal user gets the full name, joined from the three name columns with single blanks.
  EXPECT_EQ(Texto("Select Nombre From UsuariosTerminal Where ID = 21"), "Luisa Vega Soto");
  EXPECT_EQ(Count("Select Count(*) From Empleados Where ClaveEmpleado in (22, 23)"), 0);  // "A " and "B" skipped
  // Another status: stored dismissed, dates missing in the payroll taken as today.
  ui.Type(*w->edEstadoEmpleado, "B");
  // No second opening is needed: the status typed now is applied to the table already open.
  ui.Click(*w->empleados.integra);
  EXPECT_EQ(Texto("Select Status From Empleados Where ClaveEmpleado = 23"), "2");

  ui.Click(*w->departamentos.abre);
  ui.Click(*w->departamentos.integra);
  EXPECT_EQ(Texto("Select DescripcionDepartamento || '|' || CuentaContable From Departamentos Where "
                  "ClaveDepartamento = 88"),
            "Ventas|CW-88");
  ui.Click(*w->puestos.abre);
  ui.Click(*w->puestos.integra);
  EXPECT_EQ(Texto("Select DescripcionPuesto From Puestos Where ClavePuesto = 91"), "Cajero");
  ui.Click(*w->incidencias.abre);
  ui.Click(*w->incidencias.integra);
  EXPECT_EQ(Texto("Select Tipo || '|' || ConGoceDeSueldo || '|' || DescripcionIncidenciaCorta From "
                  "CatalogoIncidencias Where ClaveIncidencia = 301"),
            "4|0|CAST");
  EXPECT_EQ(Texto("Select Tipo || '|' || ConGoceDeSueldo From CatalogoIncidencias Where ClaveIncidencia = 302"), "0|1");
  const auto audit = Audit();
  // Two employee runs and three other catalogues give at least five events. The assertion also
  // keeps end() - 4 within the vector below.
  ASSERT_GE(audit.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(audit.end() - 4, audit.end()),
            (std::vector<std::string>{"65|Importó Empleados", "65|Importó Departamentos", "65|Importó Puestos",
                                      "65|Importó Incidencias"}));
}

TEST_F(ContPAQiImportTest, TablesConnectionsAndFailures) {
  TfrmContPAQiNominas w(state_);
  w.Show();
  ui.Choose(*w.cbExportaImporta, 1);
  ui.Click(*w.empleados.abre);
  EXPECT_EQ(ui.MessageTexts().back(), "No se ha establecido una conexión");
  ui.Click(*w.btnConectar);  // the FreeTDS driver without a server
  EXPECT_EQ(ui.MessageTexts().back(), "Falta definir el Servidor");
  EXPECT_EQ(w.lblConexion->Caption(), "Sin conexión");

  auto c = Conectada();
  // The quote would close a quoted table name and let the rest run as SQL. The name is refused
  // because it is not in the catalogue.
  ui.Type(*c->puestos.edTabla, "NOM10006\"; Drop Table NOM10003; --");
  ui.Click(*c->puestos.abre);
  EXPECT_EQ(ui.MessageTexts().back(), "Seleccione una tabla válida");
  ui.Type(*c->puestos.edTabla, " ");
  ui.Click(*c->puestos.abre);
  EXPECT_EQ(ui.MessageTexts().back(), "Seleccione una tabla válida");
  EXPECT_EQ(c->cbTablas->Items().size(), 4u);

  // From here inserts into Puestos fail. Neither 90 nor 91 may be stored, and the progress bar
  // must be hidden again although the run broke off.
  FailInserts("Puestos");
  ui.Type(*c->puestos.edTabla, "NOM10006");
  ui.Click(*c->puestos.abre);
  ui.Click(*c->puestos.integra);
  // Compares only the start of the message, since the text after it comes from the database error.
  EXPECT_EQ(ui.MessageTexts().back().rfind("Error al actualizar los datos.\r\r", 0), 0u);
  EXPECT_EQ(Count("Select Count(*) From Puestos Where ClavePuesto in (90, 91)"), 0);
  EXPECT_FALSE(c->puestos.progreso->Visible());
}

}  // namespace
