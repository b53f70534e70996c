// The NOI import on the test server: a fixture database of NOI's shape on
// the same server, the connection settings (password enciphered), NOI's
// tables sorted into the four lists, and each import's rows, colliding
// keys, refused rows and a failure mid-run.
#include <gtest/gtest.h>

#include <soci/soci.h>

#include <cstdio>

#include "Installation.h"
#include "NOI.h"
#include "ReportsFixture.h"
#include "Settings.h"
#include "TextCipher.h"
#include "LeeTexto.h"
#include "support/TestServer.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::payroll;

namespace {

// NOI's tables as the imports read them, on a database of their own.
void CreaNOI(soci::session& noi) {
  // The four tables hold only the columns given here, and the test rows lean on their order:
  // FT01's four flags come back later as the string SNSN.
  noi << "Create Table FT01 (CLAVEFALTA Integer, DESCRIP VarChar(40), AFESEPTDIA Char(1), AFECDIAPTU Char(1), "
         "AFEDIAINFO Char(1), AFEDIAIMSS Char(1))";
  noi << "Create Table TB01 (CLAVE VarChar(10), STATUS Char(1), NOMBRE VarChar(40), AP_PAT_ VarChar(30), AP_MAT_ "
         "VarChar(30), FECH_ALTA Date, FECH_NACIM Date, TIP_EMPL Char(1), DEPTO Integer, PUESTO Integer, R_F_C_ "
         "VarChar(20), CURP VarChar(20), IMSS VarChar(20), SEXO Char(1), CALLE VarChar(60), COLONIA VarChar(60), "
         "CD_POBLAC VarChar(60), LOCALI_NOM VarChar(60), COD_POST VarChar(10), TELEFONO VarChar(30), TELEFONO2 "
         "VarChar(30), EMAIL VarChar(60))";
  // This name and the next start with TB as the employee table does, so they show that the
  // employee list leaves them out. They need no rows.
  noi << "Create Table TBC01 (CLAVE VarChar(10))";
  noi << "Create Table TBLIBRES01 (CLAVE VarChar(10))";
  noi << "Create Table DEPTOS01 (CLAVE Integer, NOMBRE VarChar(40), CUENTA_COI VarChar(20))";
  noi << "Create Table PUESTOS01 (CLAVE Integer, NOMBRE VarChar(40), SUELDO_SUG Numeric(12, 2))";
  // Firebird makes new tables usable for inserts only once the transaction that created them has
  // committed, so the rows go into a second transaction.
  noi.commit();
  noi.begin();
  noi << "Insert Into FT01 Values (5, 'Permiso NOI', 'S', 'N', 'S', 'N')";
  // Key 0 is the row the import has to leave out: it shows in the grid but is counted neither as
  // imported nor as refused.
  noi << "Insert Into FT01 Values (0, 'Sin clave', 'N', 'N', 'N', 'N')";
  noi << "Insert Into FT01 Values (903, 'Ausencia NOI', 'N', 'N', 'N', 'S')";
  noi << "Insert Into DEPTOS01 Values (1, 'Dirección NOI', 'CTA-1')";
  noi << "Insert Into DEPTOS01 Values (77, 'Almacén', 'CTA-77')";
  noi << "Insert Into PUESTOS01 Values (1, 'Director NOI', 500)";
  noi << "Insert Into PUESTOS01 Values (55, 'Analista', 321.5)";
  noi << "Insert Into PUESTOS01 Values (56, 'Auxiliar', 200)";
  // Each string fills the first ten columns of the insert below. E0012 and 0012 both give key 12,
  // ABC gives 0, 0015 differs from the others by its lowercase status, 0016 has department 77 and
  // post 55, and 0017 has neither.
  const char* empleados[] = {
      "'E0012', 'A', 'Ana María', 'Pérez', 'Luna', '2020-02-03', '1990-05-06', 'C', 1, 2",
      "'0012', 'A', 'Otra', 'Persona', 'Igual', '2020-02-03', '1990-05-06', 'S', 1, 2",
      "'ABC', 'A', 'Sin', 'Clave', 'X', '2020-02-03', '1990-05-06', 'S', 1, 2",
      "'0015', 'a', 'Minúscula', 'No', 'Entra', '2020-02-03', '1990-05-06', 'S', 1, 2",
      "'0016', 'A', 'Beto', 'Mora', 'Gil', '2021-01-01', '1985-01-01', 'S', 77, 55",
      "'0017', 'A', 'Carla', 'Ruiz', 'Paz', '2021-01-01', '1985-01-01', 'S', null, null",
  };
  // The loop closes each tuple with the same R_F_C_, SEXO and EMAIL, so the columns named here
  // must stay in the order of the strings above.
  for (const char* e : empleados)
    noi << std::string("Insert Into TB01 (CLAVE, STATUS, NOMBRE, AP_PAT_, AP_MAT_, FECH_ALTA, FECH_NACIM, TIP_EMPL, "
                       "DEPTO, PUESTO, R_F_C_, SEXO, EMAIL) Values (") +
               e + ", 'RFC1', 'F', 'a@b.c')";
  // The window reads through a connection of its own, which sees these rows only after this
  // commit.
  noi.commit();
}

// Each test gets its own fixture object and so its own NOI database, filled in SetUp before a
// window exists. The usual path is Conectada, then Lee on one page, then a click on that page's
// import button, and last Texto or Count on the Marvek side.
class NoiImportTest : public ReportsTest {
 protected:
  void SetUp() override {
    dir_.Write("Marvek.ini", "[Marvek]\r\n");  // the settings file exists beforehand
    auto s = noiDb_.Open();
    CreaNOI(*s);
  }
  // The window in import mode, connected to the NOI fixture.
  std::unique_ptr<TfraNOI> Conectada() {
    auto w = std::make_unique<TfraNOI>(state_);
    w->Show();
    // The mode is chosen before the boxes are filled and the button is clicked, the same order a
    // user follows.
    ui.Choose(*w->cbExportaImporta, 1);
    const ConnectionParams& p = noiDb_.Params();
    ui.Type(*w->cajas.edServer, p.server);
    ui.Type(*w->cajas.edDataBase, p.database);
    ui.Type(*w->cajas.edUserName, p.user);
    ui.Type(*w->cajas.edPassword, p.password);
    ui.Type(*w->cajas.edPort, p.port);
    // The outcome isn't checked here. A test that gets no connection fails later, at Lee or at its
    // first look at the lists.
    ui.Click(*w->btnProbarConexion);
    return w;
  }
  // The table isn't chosen here because the first one in the list is already selected. ASSERT_TRUE
  // needs a void function and on failure leaves only this helper; the calling test goes on.
  void Lee(TfraNOI&, PaginaNOI& p) {
    ui.Click(*p.refresh);
    ASSERT_TRUE(p.tabla.leida);
  }
  std::string Texto(const std::string& sql) { return LeeTexto(Db(), sql); }
  TestDatabase noiDb_;
};

TEST_F(NoiImportTest, ConnectionSettingsAndTableLists) {
  auto w = Conectada();
  EXPECT_EQ(w->lblConexion->Caption(), "Conectado a " + noiDb_.Params().database);
  // The whole list is compared, so a wrongly sorted name such as TBC01 among the employees would
  // fail as well as a lacking one.
  EXPECT_EQ(w->faltas.lista->Items(), std::vector<std::string>{"FT01"});
  EXPECT_EQ(w->empleados.lista->Items(), std::vector<std::string>{"TB01"});
  EXPECT_EQ(w->departamentos.lista->Items(), std::vector<std::string>{"DEPTOS01"});
  EXPECT_EQ(w->puestos.lista->Items(), std::vector<std::string>{"PUESTOS01"});
  EXPECT_EQ(w->faltas.lista->ItemIndex(), 0);
  // Saved with the password enciphered; a new window reads the boxes back.
  const Settings settings;
  const std::string stored = settings.Get("FirebirdNOI", "Password");
  EXPECT_NE(stored, noiDb_.Params().password);
  // Deciphering with the installation's passphrase must give the typed password back, which shows
  // that the stored text is not merely different but usable.
  EXPECT_EQ(DescifraTexto(stored, CurrentInstallation().passwordPassphrase), noiDb_.Params().password);
  // This window is neither shown nor clicked, so the boxes must already be filled from the
  // settings by its constructor.
  TfraNOI otra(state_);
  EXPECT_EQ(otra.cajas.edDataBase->Text(), noiDb_.Params().database);
  EXPECT_EQ(otra.cajas.edPassword->Text(), noiDb_.Params().password);
  EXPECT_EQ(otra.cajas.edPort->IntValue(), noiDb_.Params().port);
  // Nothing of the password reaches the text log.
  for (const std::string& line : LogLines()) EXPECT_EQ(line.find(noiDb_.Params().password), std::string::npos);
}

TEST_F(NoiImportTest, ClassifiesTableNames) {
  // The prefix counts in either case and the name keeps its spelling, as with ft02. DEPTO01 and
  // PUESTO1 drop out for lack of the S, and XFT because FT must come first. TBC01 and TBLIBRES are
  // left out while Tbc stays.
  const TablasNOI t = ClasificaTablasNOI({"FT01", "ft02", "TB01", "TBC01", "TBLIBRES", "tb03", "Tbc", "DEPTOS01",
                                           "DEPTO01", "PUESTOS", "PUESTO1", "XFT"});
  EXPECT_EQ(t.faltas, (std::vector<std::string>{"FT01", "ft02"}));
  EXPECT_EQ(t.empleados, (std::vector<std::string>{"TB01", "tb03", "Tbc"}));
  EXPECT_EQ(t.departamentos, std::vector<std::string>{"DEPTOS01"});
  EXPECT_EQ(t.puestos, std::vector<std::string>{"PUESTOS"});
  // Leading letters, blanks and zeros fall away, so E0012 and 0012 meet at 12. A key without
  // digits, or an empty one, gives 0.
  struct Caso {
    const char* clave;
    int esperada;
  } claves[] = {{"E0012", 12}, {"0012", 12}, {"ABC", 0}, {"", 0}, {"E 15", 15}, {"7", 7}};
  for (const Caso& c : claves) EXPECT_EQ(ClaveEmpleadoNOI(c.clave), c.esperada) << c.clave;
}

TEST_F(NoiImportTest, CatalogueImports) {
  auto w = Conectada();
  Lee(*w, w->faltas);
  // All three rows are shown, key 0 included; the leaving out happens at import.
  EXPECT_EQ(w->faltas.noi->RowCount(), 3);
  EXPECT_EQ(w->faltas.noi->ColumnAt(0).caption, "CLAVEFALTA");
  ui.Click(*w->faltas.importa);
  // The flags S, N, S, N of row 5 land in Dia7, PTU, INFONAVIT and IMSS in that order. Tipo 3 has
  // no column in FT01, so the import supplies it. A null in any joined column would turn the whole
  // text into "(null)".
  EXPECT_EQ(Texto("Select DescripcionIncidencia || '|' || Dia7 || PTU || INFONAVIT || IMSS || '|' || Tipo From "
                  "CatalogoIncidencias Where ClaveIncidencia = 5"),
            "Permiso NOI|SNSN|3");
  EXPECT_EQ(Texto("Select DescripcionIncidencia From CatalogoIncidencias Where ClaveIncidencia = 903"), "Ausencia NOI");
  EXPECT_EQ(w->lblStatus->Caption(), "Fin del Proceso: 2 importados, 0 rechazados");
  // The Marvek grid finds key 5 without a click on refresh, so the import itself must have
  // reloaded it.
  EXPECT_GE(w->faltas.marvek->FindRow(0, 5LL), 0);

  Lee(*w, w->departamentos);
  ui.Click(*w->departamentos.importa);
  EXPECT_EQ(Texto("Select DescripcionDepartamento || '|' || CuentaContable From Departamentos Where "
                  "ClaveDepartamento = 77"),
            "Almacén|CTA-77");
  EXPECT_EQ(Texto("Select DescripcionDepartamento From Departamentos Where ClaveDepartamento = 1"), "Dirección NOI");

  Lee(*w, w->puestos);
  ui.Click(*w->puestos.importa);
  double salario = 0;
  // The same renewal of the view that LeeTexto does, by hand here because the value is read as a
  // double.
  Db().commit();
  Db().begin();
  Db() << "Select SalarioDiario From Puestos Where ClavePuesto = 55", soci::into(salario);
  EXPECT_DOUBLE_EQ(salario, 321.5);
  EXPECT_FALSE(w->pbProgreso->Visible());
  const auto audit = Audit();
  ASSERT_GE(audit.size(), 3u);
  // Only the last three entries are compared, so earlier ones from the fixture or the window don't
  // matter.
  EXPECT_EQ(std::vector<std::string>(audit.end() - 3, audit.end()),
            (std::vector<std::string>{"64|Importó Faltas", "64|Importó Departamentos", "64|Importó Puestos"}));
}

TEST_F(NoiImportTest, EmployeesCollisionsAndTerminalUsers) {
  // User 16 exists in both terminal tables before the import brings employee 0016, so the test can
  // tell an updated row from one left alone.
  Db() << "Insert Into UsuariosTerminal (ID, Nombre, Password, RFID) Values (16, 'Viejo', '123', '99887766')";
  Db() << "Insert Into HVUsuariosTerminal (ID, IDMask, Nombre) Values (16, '16', 'Nombre HV viejo')";
  Db().commit();
  Db().begin();
  auto w = Conectada();
  Lee(*w, w->empleados);
  ui.Click(*w->empleados.importa);
  // Of the five rows with status A, E0012, 0016 and 0017 enter, 0012 is refused for its key, and
  // ABC with key 0 is in neither count.
  EXPECT_EQ(w->lblStatus->Caption(), "Fin del Proceso: 3 importados, 1 rechazados");
  EXPECT_NE(ui.MessageTexts().back().find("CLAVE 0012: da la clave 12, ya tomada de E0012"), std::string::npos);
  // The codes are translated on the way: TIP_EMPL C is stored as TipoRelacion 1 and status A as 0.
  // Post 2 is kept although PUESTOS01 has no such row.
  EXPECT_EQ(Texto("Select Referencia || '|' || Nombre || '|' || ApellidoPaterno || '|' || TipoRelacion || '|' || "
                  "ClaveDepartamento || '|' || ClavePuesto || '|' || Status || '|' || ClavePlan || '|' || Sexo From "
                  "Empleados Where ClaveEmpleado = 12"),
            "E0012|Ana María|Pérez|1|1|2|0|1|F");
  EXPECT_EQ(Texto("Select Cast(Cast(FechaDeContratacion as Date) as VarChar(10)) From Empleados Where ClaveEmpleado = 12"), "2020-02-03");
  EXPECT_EQ(Count("Select Count(*) From Empleados Where ClaveEmpleado in (0, 15)"), 0);
  // A null department in NOI is stored as 0, not as null.
  EXPECT_EQ(Texto("Select ClaveDepartamento From Empleados Where ClaveEmpleado = 17"), "0");
  // The terminal user takes the new name and keeps card and password; the HIKVISION user stays.
  EXPECT_EQ(Texto("Select Nombre || '|' || Password || '|' || RFID || '|' || ClaveDepartamento From UsuariosTerminal "
                  "Where ID = 16"),
            "Beto Mora Gil|123|99887766|77");
  EXPECT_EQ(Texto("Select Nombre From HVUsuariosTerminal Where ID = 16"), "Nombre HV viejo");
  // Employee 12 had no HIKVISION user, so one is created with the name and both surnames joined by
  // blanks.
  EXPECT_EQ(Texto("Select Nombre || '|' || IDMask From HVUsuariosTerminal Where ID = 12"), "Ana María Pérez Luna|12");
  EXPECT_EQ(Audit().back(), "64|Importó Empleados");
  // Another status takes only its own rows, and stores them with status 2.
  ui.Type(*w->edStatusEmpleado, "a");
  // The page isn't read again: a changed status box is enough for the next import to take other
  // rows.
  ui.Click(*w->empleados.importa);
  EXPECT_EQ(Texto("Select Status From Empleados Where ClaveEmpleado = 15"), "2");
}

TEST_F(NoiImportTest, EmployeesOutsideTheScopeAreRefused) {
  // The scope is set before the window is built, so both the window and its import work under it.
  state_.gClaveDepartamento = 1;
  auto w = Conectada();
  Lee(*w, w->empleados);
  ui.Click(*w->empleados.importa);
  // Only E0012 enters. 0012 is refused for the taken key, 0016 because it belongs to department
  // 77, and 0017 because its null department is not 1 either.
  EXPECT_EQ(w->lblStatus->Caption(), "Fin del Proceso: 1 importados, 3 rechazados");
  EXPECT_EQ(Count("Select Count(*) From Empleados Where ClaveEmpleado in (16, 17)"), 0);
  EXPECT_EQ(Count("Select Count(*) From Empleados Where ClaveEmpleado = 12"), 1);
  // The right grid keeps to the scope too.
  for (int r = 0; r < w->empleados.marvek->RowCount(); ++r)
    EXPECT_EQ(ui::ValueToInt(w->empleados.marvek->Cell(r, 13)), 1);
}

TEST_F(NoiImportTest, AFailedWriteEndsTheRun) {
  FailInserts("Puestos");
  auto w = Conectada();
  Lee(*w, w->puestos);
  ui.Click(*w->puestos.importa);
  // Searching backwards from position 0 can match only at the start, so this tests how the message
  // begins.
  EXPECT_EQ(ui.MessageTexts().back().rfind("Error al actualizar los datos.\r\r", 0), 0u);
  // The summary still follows the error. The post that was written counts as imported, and the
  // failed write is not counted as a refusal.
  EXPECT_NE(ui.MessageTexts().back().find("Fin del Proceso: 1 importados, 0 rechazados"), std::string::npos);
  EXPECT_EQ(Texto("Select DescripcionPuesto From Puestos Where ClavePuesto = 1"), "Director NOI");  // committed before
  EXPECT_EQ(Count("Select Count(*) From Puestos Where ClavePuesto in (55, 56)"), 0);
  EXPECT_FALSE(w->pbProgreso->Visible());
  // The run is audited even when it ends early.
  EXPECT_EQ(Audit().back(), "64|Importó Puestos");
  EXPECT_TRUE(LogHas("|Error al insertar en Puestos|Error: |"));
  // Nothing is imported without a table read.
  const std::size_t eventos = Audit().size();
  // The departments page was never read in this window, so the click must leave no audit entry.
  ui.Click(*w->departamentos.importa);
  EXPECT_EQ(Audit().size(), eventos);
}

TEST_F(NoiImportTest, ConnectionFailures) {
  TfraNOI w(state_);
  w.Show();
  ui.Choose(*w.cbExportaImporta, 1);
  // All boxes are still empty here, so the click ends at the message about the file.
  ui.Click(*w.btnProbarConexion);
  EXPECT_EQ(ui.MessageTexts().back(), "Defina una archivo válido");
  ui.Type(*w.cajas.edServer, noiDb_.Params().server);
  ui.Type(*w.cajas.edDataBase, noiDb_.Params().database);
  ui.Type(*w.cajas.edUserName, noiDb_.Params().user);
  ui.Type(*w.cajas.edPassword, "no-es-la-clave");
  ui.Type(*w.cajas.edPort, noiDb_.Params().port);
  ui.Click(*w.btnProbarConexion);
  EXPECT_EQ(ui.MessageTexts().back().rfind("Error al conectarse a la DB: ", 0), 0u);
  EXPECT_TRUE(LogHas("|NOI|Error al conectarse a la DB|Error: |"));
  EXPECT_EQ(w.lblConexion->Caption(), "");
  EXPECT_TRUE(w.faltas.lista->Items().empty());
  for (const std::string& line : LogLines()) EXPECT_EQ(line.find("no-es-la-clave"), std::string::npos);
  // Connected, but the settings file is missing: said, nothing written.
  std::remove(dir_.File("Marvek.ini").c_str());
  // The right password now connects, which leaves the missing settings file as the one thing that
  // can fail.
  ui.Type(*w.cajas.edPassword, noiDb_.Params().password);
  ui.Click(*w.btnProbarConexion);
  EXPECT_EQ(ui.MessageTexts().back(),
            "Error al guardar la configuración de la DB. El archivo Marvek.ini no se encuentra");
  // The lists are filled even though saving failed, so the connection stays of use for this
  // session.
  EXPECT_FALSE(w.faltas.lista->Items().empty());
}

}  // namespace
