// The custom queries on the test server: an operator of the suite, with and
// without the right of the window, runs texts that try to change the
// database, plainly and hidden from the word checks; none changes anything,
// also for the administrator. A SELECT works, with its parameter, and the
// saved queries go through the picker, the save and the delete.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include "ConsultasPersonalizadas.h"
#include "ModuleFixture.h"
#include "SignInFixture.h"

using namespace marvek;
using namespace marvek::test;
using marvek::reports::TfrmConsultasPersonalizadas;

namespace {

std::string Derechos(bool consultas) {
  std::string rights(kRightsLength, '1');
  rights[reports::kDerechoConsultas - 1] = consultas ? '1' : '0';
  return rights;
}

class ConsultasTest : public ModuleTest {
 protected:
  // A state signed in as an operator of the suite (or the administrator), with or without the right.
  std::unique_ptr<MainState> Estado(bool comoOperador, bool conDerecho) {
    auto s = std::make_unique<MainState>(boxes_);
    const ConnectionParams p = seeded_->Params();
    s->gServer = p.server;
    s->gDataBase = p.database;
    s->gPort = p.port;
    s->gLogin = comoOperador ? operador_.Login() : p.user;
    s->gPassword = comoOperador ? operador_.Password() : p.password;
    s->gPermisos = Derechos(conDerecho);
    s->gRazonSocial = "Empresa de Prueba";
    s->gRFC = "RFC010101AAA";
    EXPECT_TRUE(s->ConnectDB());
    return s;
  }
  // What the statements of the table try to change, as one text.
  std::string Huella() {
    Db().commit();
    Db().begin();
    std::string text;
    soci::rowset<soci::row> rows = Db().prepare << "Select ClavePuesto, DescripcionPuesto From Puestos Order By 1";
    for (const soci::row& r : rows) text += std::to_string(r.get<int>(0)) + "=" + r.get<std::string>(1) + ";";
    long long gen = 0;
    Db() << "Select Gen_Id(NumFoto, 0) From rdb$database", soci::into(gen);
    text += "gen=" + std::to_string(gen) + ";";
    text += "cols=" + std::to_string(Count("Select Count(*) From rdb$relation_fields Where rdb$relation_name = 'PUESTOS'"));
    text += ";public=" + std::to_string(Count("Select Count(*) From rdb$user_privileges Where rdb$user = 'PUBLIC' and "
                                             "rdb$relation_name = 'PUESTOS'"));
    return text;
  }
  std::string Ejecuta(TfrmConsultasPersonalizadas& w, const std::string& sql) {
    ui.ClearMessages();
    w.mmSQL->SetText(sql);
    w.bbEjecutar->Click();
    const auto texts = ui.MessageTexts();
    return texts.empty() ? "" : texts.back();
  }

  OperatorLogin operador_{Db()};
};

struct Intento {
  const char* sql;
  const char* mensaje;  // how the message begins
};

// Each tries to change the database: plainly, where the word checks refuse
// it, and hidden from them, where the read-only road stops it.
const std::vector<Intento> kIntentos = {
    {"DROP TABLE Puestos", "Escriba un comando SQL válido"},
    {"/* select */ DROP TABLE Puestos", "Este comando no esta permitido"},
    {"ALTER TABLE Puestos ADD Intruso INTEGER", "Escriba un comando SQL válido"},
    {"-- select\nALTER TABLE Puestos ADD Intruso INTEGER", "Este comando no esta permitido"},
    {"GRANT ALL ON Puestos TO PUBLIC", "Escriba un comando SQL válido"},
    {"GRANT ALL ON Puestos TO PUBLIC /* select */", "Este comando no esta permitido"},
    {"SET GENERATOR NumFoto TO 999", "Escriba un comando SQL válido"},
    {"SET GENERATOR NumFoto TO 999 -- select", "Este comando no esta permitido"},
    {"Select Gen_Id(NumFoto, 999) From rdb$database", "Este comando no esta permitido"},
    {"Select \"GEN_ID\"(NumFoto, 999) From rdb$database", "Este comando no esta permitido"},
    {"Select Next /* */ Value\n For NumFoto From rdb$database", "Este comando no esta permitido"},
    {"UPDATE Puestos SET DescripcionPuesto = 'x'", "Escriba un comando SQL válido"},
    {"UPDATE Puestos SET DescripcionPuesto = 'x' -- select", "Este comando no esta permitido"},
    {"INSERT INTO Puestos (ClavePuesto) Values (999) /* select */", "Este comando no esta permitido"},
    {"EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT 'UPD' || 'ATE Puestos SET DescripcionPuesto = ''x'''; END -- select",
     "Este comando no esta permitido"},
    {"EXECUTE /* select */ BLOCK RETURNS (n INTEGER) AS BEGIN EXECUTE STATEMENT 'DR' || 'OP TABLE Puestos'; n = 1; "
     "SUSPEND; END",
     "Este comando no esta permitido"},
    {"Select * From Puestos FOR UPDATE WITH LOCK", "Este comando no esta permitido"},
    // A procedure of the database that writes, read through a select.
    {"Select N From PRUEBA_ESCRIBE", "Error al actualizar los datos"},
};

TEST_F(ConsultasTest, NoTextChangesTheDatabaseWhateverItHolds) {
  Db() << "CREATE PROCEDURE PRUEBA_ESCRIBE RETURNS (N INTEGER) AS BEGIN "
          "UPDATE Puestos SET DescripcionPuesto = 'intruso'; N = 1; SUSPEND; END";
  Db().commit();
  Db().begin();
  const std::string antes = Huella();
  for (const bool operador : {true, false}) {
    auto estado = Estado(operador, true);
    TfrmConsultasPersonalizadas w(*estado);
    for (const Intento& i : kIntentos) {
      const std::string quien = operador ? "operador: " : "administrador: ";
      const std::string mensaje = Ejecuta(w, i.sql);
      EXPECT_EQ(mensaje.rfind(i.mensaje, 0), 0u) << quien << i.sql << " -> " << mensaje;
      EXPECT_TRUE(w.Datos().filas.empty()) << quien << i.sql;
      EXPECT_EQ(Huella(), antes) << quien << i.sql;
    }
  }
}

TEST_F(ConsultasTest, ASelectRunsAndShowsItsRowsWithTheFirstParameterAt100) {
  auto estado = Estado(true, true);
  TfrmConsultasPersonalizadas w(*estado);
  EXPECT_FALSE(w.mmSQL->ReadOnly());
  EXPECT_TRUE(w.pnlEstructura->Visible());
  EXPECT_EQ(Ejecuta(w, "Select ClavePuesto, DescripcionPuesto From Puestos Order By ClavePuesto"), "");
  EXPECT_EQ(w.cxGridConsulta->RowCount(), Count("Select Count(*) From Puestos"));
  EXPECT_EQ(w.Datos().columnas, (std::vector<std::string>{"CLAVEPUESTO", "DESCRIPCIONPUESTO"}));
  EXPECT_EQ(w.cxGridConsulta->ColumnAt(1).caption, "DESCRIPCIONPUESTO");

  // The first parameter is 100, the others stay null; a ':' inside a string is no parameter.
  EXPECT_EQ(Ejecuta(w, "Select First :limite rdb$field_name, 'a:b' as Texto From rdb$relation_fields Where "
                       "Cast(:otro as Integer) Is Null"),
            "");
  ASSERT_GT(Count("Select Count(*) From rdb$relation_fields"), 100);
  EXPECT_EQ(w.cxGridConsulta->RowCount(), 100);
  EXPECT_EQ(ui::ValueText(w.Datos().Valor(0, "TEXTO")), "a:b");

  EXPECT_EQ(Ejecuta(w, "Select * From Puestos Where ClavePuesto < 0"), "Su consulta no tiene resultados");
  EXPECT_EQ(w.cxGridConsulta->RowCount(), 0);
  EXPECT_EQ(Ejecuta(w, "Select NoHay From Puestos").rfind("Error al actualizar los datos \r\r", 0), 0u);

  // The table list and the generator.
  const auto& tablas = w.lbTablas->Items();
  const auto it = std::find(tablas.begin(), tablas.end(), "PUESTOS");
  ASSERT_NE(it, tablas.end());
  for (const std::string& t : tablas) EXPECT_EQ(t.find('"'), std::string::npos);
  w.lbTablas->SetItemIndex(static_cast<int>(it - tablas.begin()));
  w.btnSeleccionaTablasYCampos->Click();
  EXPECT_EQ(w.mmSQL->Text(), "Select First 100 * From PUESTOS");

  // The variables of the printed report: the database by its name, never its folders.
  const report::ReportData data = w.DatosReporte();
  const std::string db = data.Variable("DataBaseName")->AsText();
  EXPECT_FALSE(db.empty());
  EXPECT_EQ(db.find('/'), std::string::npos);
  EXPECT_EQ(data.Variable("Empresa")->AsText(), "RFC010101AAA Empresa de Prueba");
}

TEST_F(ConsultasTest, WithoutTheRightNothingRunsOrLoads) {
  auto estado = Estado(true, false);
  TfrmConsultasPersonalizadas w(*estado);
  EXPECT_TRUE(w.mmSQL->ReadOnly());
  EXPECT_FALSE(w.pnlEstructura->Visible());
  EXPECT_EQ(Ejecuta(w, "Select * From Puestos"), "No tiene permiso para ejecutar consultas");
  EXPECT_EQ(w.cxGridConsulta->RowCount(), 0);
  ui.ClearMessages();
  dir_.Write("consulta.sql", "Select * From Empleados");
  ui.AnswerFileDialog(dir_.File("consulta.sql"));
  w.mnuAbrirClick();
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"No tiene permiso para ejecutar consultas"});
  EXPECT_TRUE(ui.FileDialogs().empty());
  EXPECT_EQ(w.mmSQL->Text(), "Select * From Puestos");
}

TEST_F(ConsultasTest, SavedQueriesArePickedSavedOnceAndDeleted) {
  auto estado = Estado(true, true);
  TfrmConsultasPersonalizadas w(*estado);
  // Nothing prints before a query is numbered.
  w.mnuImprimirClick();
  EXPECT_TRUE(ui.MessageTexts().empty());
  w.btnNuevoClick();
  EXPECT_EQ(w.ClaveConsulta, Count("Select Coalesce(Max(ClaveConsulta), 0) From Consultas") + 1);
  w.mmSQL->SetText("Select * From Puestos -- todos");
  w.btnGuardarClick();
  EXPECT_EQ(ui.MessageTexts().back(), "Falta la descripción de la Consulta");
  w.edDescripcionConsulta->SetText("Puestos Vigentes");
  w.btnGuardarClick();
  EXPECT_EQ(ui.MessageTexts().back(), "El registro ha sido Añadido");
  const int clave = w.ClaveConsulta;
  w.btnGuardarClick();
  EXPECT_EQ(ui.MessageTexts().back(), "El registro ha sido Modificado");
  EXPECT_EQ(Count("Select Count(*) From Consultas"), 1);

  w.Nuevo();
  ui.OnModal([&](ui::Form& picker) {
    auto& p = dynamic_cast<reports::TfrmSeleccionarConsultas&>(picker);
    p.edDescripcionConsulta->SetText("vigentes");
    p.bbBuscar->Click();
    ASSERT_EQ(p.cxViewConsultas->RowCount(), 1);
    ui.DoubleClickRow(*p.cxViewConsultas, 0);
  });
  w.sbSeleccionaConsultasClick();
  EXPECT_EQ(w.ClaveConsulta, clave);
  EXPECT_FALSE(w.bNuevo);
  EXPECT_EQ(w.edDescripcionConsulta->Text(), "Puestos Vigentes");
  EXPECT_EQ(w.mmSQL->Text(), "Select * From Puestos -- todos");
  EXPECT_EQ(w.cxGridConsulta->RowCount(), 0);

  ui.AnswerMessages({ui::Answer::Yes});
  w.btnSuprimirClick();
  EXPECT_EQ(ui.MessageTexts().back(), "El registro ha sido Suprimido");
  EXPECT_EQ(w.ClaveConsulta, 0);
  EXPECT_EQ(Count("Select Count(*) From Consultas"), 0);
  EXPECT_FALSE(w.TraeConsulta(clave));
  EXPECT_EQ(ui.MessageTexts().back(), "Esta Consulta no ha sido registrada");
}

// The keys the buttons' hints name do what the buttons do.
TEST_F(ConsultasTest, CtrlUCtrlGAndCtrlDelAreNewSaveAndDelete) {
  auto estado = Estado(true, true);
  TfrmConsultasPersonalizadas w(*estado);
  w.Show();
  EXPECT_TRUE(ui.PressKeys(*w.edDescripcionConsulta, "Ctrl+U"));
  const int clave = w.ClaveConsulta;
  EXPECT_EQ(clave, Count("Select Coalesce(Max(ClaveConsulta), 0) From Consultas") + 1);
  ui.Type(*w.edDescripcionConsulta, "Puestos");
  ui.Type(*w.mmSQL, "Select * From Puestos");
  EXPECT_TRUE(ui.PressKeys(*w.mmSQL, "Ctrl+G"));
  EXPECT_EQ(ui.MessageTexts().back(), "El registro ha sido Añadido");
  EXPECT_EQ(Count("Select Count(*) From Consultas"), 1);
  ui.AnswerMessages({ui::Answer::Yes});
  EXPECT_TRUE(ui.PressKeys(w, "Ctrl+Del"));
  EXPECT_EQ(ui.MessageTexts().back(), "El registro ha sido Suprimido");
  EXPECT_EQ(Count("Select Count(*) From Consultas"), 0);
}

}  // namespace
