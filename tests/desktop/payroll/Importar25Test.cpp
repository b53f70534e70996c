// The import from the previous version on the test server: a fixture
// database of the older shape, its validation, each catalogue copied
// (every department column both versions have, keys as they are), an
// empty catalogue, a failure mid-run, and the step that copies nothing.
#include <gtest/gtest.h>

#include <soci/soci.h>

#include "Importar25.h"
#include "ModuleFixture.h"
#include "LeeTexto.h"
#include "support/TestServer.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::payroll;

namespace {

// Creates a second database shaped like Marvek 2.5 and copies its catalogues into the test
// database through the import window. The fixture fills the old database before each test, and
// Ventana types its connection data into a new window without connecting. A catalogue button then
// connects, validates and copies in one step, while the test button stops after validation.
// Results are checked both in the window's labels and messages and by queries on the target
// database.
void CreaMarvek25(soci::session& db, bool conRazonSocial) {
  // RazonSocial is the column that validation depends on: without it the database is refused, even
  // though every catalogue table is there.
  db << std::string("Create Table Empresa (ID Integer") + (conRazonSocial ? ", RazonSocial VarChar(100)" : "") + ")";
  db << "Create Table Departamentos (ClaveDepartamento Integer, DescripcionDepartamento VarChar(100), "
        "DescripcionDepartamentoCorta VarChar(20), CuentaContable VarChar(40), ClavePadre Integer, Red SmallInt, "
        "Green SmallInt, Blue SmallInt)";
  db << "Create Table Puestos (ClavePuesto Integer, DescripcionPuesto VarChar(100), DescripcionPuestoCorta "
        "VarChar(20), SalarioDiario Numeric(12, 4))";
  // Sucursales gets no rows, so that its button meets an empty catalogue.
  db << "Create Table Sucursales (ClaveSucursal Integer, DescripcionSucursal VarChar(100), DescripcionSucursalCorta "
        "VarChar(20))";
  db << "Create Table CentrosDeCosto (ClaveCentroDeCosto Integer, DescripcionCentroDeCosto VarChar(100), "
        "DescripcionCentroDeCostoCorta VarChar(20), CuentaContable VarChar(40))";
  // Firebird does not let a transaction insert into a table it has just created, so the tables are
  // committed before the rows are written in a new transaction.
  db.commit();
  db.begin();
  db << "Insert Into Departamentos Values (1, 'Dirección 2.5', 'DIR', 'CTA-1', 0, 10, 20, 30)";
  // Keys 0 and -3 are there because a copy that treated them as missing or generated new ones
  // would lose the old references.
  db << "Insert Into Departamentos Values (0, 'Sin departamento', 'SD', '', 0, 255, 255, 255)";
  db << "Insert Into Departamentos Values (-3, 'Negativo', 'NEG', '', 1, 1, 2, 3)";
  // Position 1 also exists in the target as "Director General", so it is updated, while 60 and 61
  // are new and must be inserted. The failure test relies on this difference.
  db << "Insert Into Puestos Values (1, 'Director 2.5', 'DIR', 450.25)";
  db << "Insert Into Puestos Values (60, 'Chofer', 'CHO', 200)";
  db << "Insert Into Puestos Values (61, 'Velador', 'VEL', 210)";
  db << "Insert Into CentrosDeCosto Values (8, 'Planta', 'PL', 'CC-8')";
  db.commit();
}

class Importar25Test : public ModuleTest {
 protected:
  void SetUp() override {
    auto s = anterior_.Open();
    CreaMarvek25(*s, true);
  }
  // Takes the database as a parameter so that a test can also point a window at one that fails
  // validation.
  std::unique_ptr<TfrmImportar25> Ventana(const TestDatabase& db) {
    auto w = std::make_unique<TfrmImportar25>(state_);
    w->Show();
    const ConnectionParams& p = db.Params();
    ui.Type(*w->cajas.edServer, p.server);
    ui.Type(*w->cajas.edDataBase, p.database);
    ui.Type(*w->cajas.edUserName, p.user);
    ui.Type(*w->cajas.edPassword, p.password);
    ui.Type(*w->cajas.edPort, p.port);
    return w;
  }
  std::string Texto(const std::string& sql) { return LeeTexto(Db(), sql); }
  TestDatabase anterior_;
};

TEST_F(Importar25Test, CataloguesCopiedWithKeysAsTheyAre) {
  auto w = Ventana(anterior_);
  // A catalogue button connects and validates first.
  ui.Click(*w->btnDepartamentos);
  EXPECT_EQ(w->lblStatus->Caption(), "Departamentos: Fin del Proceso: 3 importados, 0 rechazados");
  // FontRed has no counterpart in the old table and reads 0 after the copy, while the three
  // background colours arrive as 10, 20 and 30.
  EXPECT_EQ(Texto("Select DescripcionDepartamento || '|' || DescripcionDepartamentoCorta || '|' || CuentaContable || "
                  "'|' || Red || ',' || Green || ',' || Blue || ',' || FontRed From Departamentos Where "
                  "ClaveDepartamento = 1"),
            "Dirección 2.5|DIR|CTA-1|10,20,30,0");
  EXPECT_EQ(Texto("Select DescripcionDepartamento || '|' || ClavePadre From Departamentos Where ClaveDepartamento = -3"),
            "Negativo|1");
  EXPECT_EQ(Count("Select Count(*) From Departamentos Where ClaveDepartamento = 0"), 1);
  EXPECT_EQ(Texto("Select DescripcionDepartamento From Departamentos Where ClaveDepartamento = 2"),
            "Dirección Comercial");  // not in the old database: untouched
  // Counted after the first copy, so the second one must match rows by key and add none.
  const int departamentos = Count("Select Count(*) From Departamentos");
  ui.Click(*w->btnDepartamentos);  // twice is as once
  EXPECT_EQ(Count("Select Count(*) From Departamentos"), departamentos);

  ui.Click(*w->btnPuestos);
  EXPECT_EQ(Texto("Select DescripcionPuesto || '|' || DescripcionPuestoCorta From Puestos Where ClavePuesto = 60"),
            "Chofer|CHO");
  ui.Click(*w->btnCentrosDeCosto);
  EXPECT_EQ(Texto("Select DescripcionCentroDeCosto || '|' || CuentaContable From CentrosDeCosto Where "
                  "ClaveCentroDeCosto = 8"),
            "Planta|CC-8");
  ui.Click(*w->btnSucursales);
  EXPECT_EQ(ui.MessageTexts().back(), "No hay Sucursales por Importar");
  // This step copies nothing, and both the message and the status must say so instead of reporting
  // a finished import.
  ui.Click(*w->btnHorariosCalendarios);
  EXPECT_NE(ui.MessageTexts().back().find("no se copió ningún dato"), std::string::npos);
  EXPECT_EQ(w->lblStatus->Caption(), "Horarios y Calendarios: no se importó nada");
  EXPECT_FALSE(w->pbProgreso->Visible());
}

TEST_F(Importar25Test, ConnectionAndValidation) {
  auto w = Ventana(anterior_);
  ui.Type(*w->cajas.edDataBase, "  ");
  ui.Click(*w->btnProbarConexion);
  EXPECT_EQ(ui.MessageTexts().back(), "Defina una archivo válido");
  ui.Type(*w->cajas.edDataBase, dir_.File("no-existe.fdb"));
  ui.Click(*w->btnProbarConexion);
  EXPECT_EQ(ui.MessageTexts().back(), "El archivo seleccionado no existe");
  // Restoring the path in the same window shows that the two refusals before it do not block a
  // later connection.
  ui.Type(*w->cajas.edDataBase, anterior_.Params().database);
  ui.Click(*w->btnProbarConexion);
  EXPECT_EQ(w->lblConexion->Caption(), "Conectado a " + anterior_.Params().database);

  // The same tables and rows, but without RazonSocial, so only validation can be the reason for
  // the refusal.
  TestDatabase otra;
  {
    auto s = otra.Open();
    CreaMarvek25(*s, false);
  }
  auto v = Ventana(otra);
  ui.Click(*v->btnProbarConexion);
  EXPECT_EQ(ui.MessageTexts().back(), "La DB seleccionada no es una DB de Marvek 2.5");
  EXPECT_EQ(v->lblConexion->Caption(), "");
  // The catalogue button must stop at the failed validation. Had it copied, position 1 would read
  // "Director 2.5" instead of "Director General" below.
  ui.Click(*v->btnPuestos);
  EXPECT_EQ(ui.MessageTexts().back(), "Seleccione una Base de Datos de Marvek 2.5");
  EXPECT_EQ(Texto("Select DescripcionPuesto From Puestos Where ClavePuesto = 1"), "Director General");
}

TEST_F(Importar25Test, AFailedWriteEndsTheCopy) {
  // Only inserts fail. Position 1 is updated and counted, 60 fails as an insert and ends the run,
  // and 61 is not stored either: 1 imported, 0 rejected.
  FailInserts("Puestos");
  auto w = Ventana(anterior_);
  ui.Click(*w->btnPuestos);
  EXPECT_EQ(ui.MessageTexts().back().rfind("Error al actualizar los datos.\r\r", 0), 0u);
  EXPECT_EQ(w->lblStatus->Caption(), "Puestos: Fin del Proceso: 1 importados, 0 rechazados");
  // The row written before the failure stays: the copy is not undone as a whole.
  EXPECT_EQ(Texto("Select DescripcionPuesto From Puestos Where ClavePuesto = 1"), "Director 2.5");
  EXPECT_EQ(Count("Select Count(*) From Puestos Where ClavePuesto in (60, 61)"), 0);
  EXPECT_FALSE(w->pbProgreso->Visible());
  EXPECT_TRUE(LogHas("|Error al insertar en Puestos|Error: |"));
}

}  // namespace
