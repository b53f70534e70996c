// The custom queries on the test server: an operator of the suite, with and
// without the right of the window, runs texts that try to change the
// database, plainly and hidden from the word checks; none changes anything,
// also for the administrator, as every run goes through the query login. A
// SELECT works, with its parameter; a long one ends at the time-out or at
// "Cancelar", a big one at the row cap; the saved queries go through the
// picker, the save and the delete.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <chrono>
#include <thread>

#include "AppPath.h"
#include "ConsultasPersonalizadas.h"
#include "Installation.h"
#include "LoginMaintenance.h"
#include "ModuleFixture.h"
#include "Objects.h"
#include "QueryLogin.h"
#include "SignInFixture.h"
#include "Text.h"

using namespace marvek;
using namespace marvek::test;
using marvek::reports::TfrmConsultasPersonalizadas;

namespace {

std::string Derechos(bool consultas) {
  std::string rights(kRightsLength, '1');
  rights[reports::kDerechoConsultas - 1] = consultas ? '1' : '0';
  return rights;
}

// Many rows, slowly: a cross join of the catalogue with itself.
const std::string kConsultaLarga =
    "Select Count(*) From rdb$relation_fields a, rdb$relation_fields b, rdb$relation_fields c, rdb$relation_fields d";

class ConsultasTest : public ModuleTest {
 protected:
  ConsultasTest() {
    UseQueryLogin(Db());
    Db().begin();
  }
  // A state signed in as an operator of the suite (or the administrator), with or without the right.
  std::unique_ptr<MainState> Estado(bool comoOperador, bool conDerecho) {
    return Estado(comoOperador, conDerecho, seeded_->Params());
  }
  std::unique_ptr<MainState> Estado(bool comoOperador, bool conDerecho, const ConnectionParams& p) {
    auto s = std::make_unique<MainState>(boxes_);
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
  // Lets the window thread run until the query ends (bounded).
  void Espera(TfrmConsultasPersonalizadas& w) {
    const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (w.Ejecutando() && std::chrono::steady_clock::now() < hasta) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ui.ProcessMessages();
    }
    EXPECT_FALSE(w.Ejecutando());
  }
  std::string Ejecuta(TfrmConsultasPersonalizadas& w, const std::string& sql) {
    ui.ClearMessages();
    w.mmSQL->SetText(sql);
    w.bbEjecutar->Click();
    Espera(w);
    const auto texts = ui.MessageTexts();
    return texts.empty() ? "" : texts.back();
  }
  void Limites(int segundos, int filas) {
    dir_.Write("Marvek.ini", "[Consultas]\nTiempoMaximo=" + std::to_string(segundos) + "\nFilasMaximas=" +
                                 std::to_string(filas) + "\n");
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
    // A q'' literal holding a quote hides nothing from the scanner.
    {"SELECT q'{'}' AS a, '--' AS b, GEN_ID(NumFoto,1) AS g FROM RDB$DATABASE", "Este comando no esta permitido"},
    {"SELECT Q'<'>' AS a, '/*' AS b, NEXT VALUE FOR NumFoto AS g, '*/' AS c FROM RDB$DATABASE",
     "Este comando no esta permitido"},
    // Objects of the database that write or number, read through a select.
    {"Select N From PRUEBA_ESCRIBE", "Error al actualizar los datos"},
    {"Select G From PRUEBA_GENERA", "Error al actualizar los datos"},
    {"Select G From PRUEBA_VISTA_GENERA", "Error al actualizar los datos"},
};

TEST_F(ConsultasTest, NoTextChangesTheDatabaseWhateverItHolds) {
  Db() << "CREATE PROCEDURE PRUEBA_ESCRIBE RETURNS (N INTEGER) AS BEGIN "
          "UPDATE Puestos SET DescripcionPuesto = 'intruso'; N = 1; SUSPEND; END";
  Db() << "CREATE PROCEDURE PRUEBA_GENERA RETURNS (G BIGINT) AS BEGIN G = GEN_ID(NumFoto, 1); SUSPEND; END";
  Db() << "CREATE VIEW PRUEBA_VISTA_GENERA (G) AS SELECT GEN_ID(NumFoto, 1) FROM RDB$DATABASE";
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

TEST_F(ConsultasTest, TheScannerKnowsQuotedLiterals) {
  const struct {
    const char* sql;
    bool generadores;
  } casos[] = {
      {"Select q'{'}' As a, '--' As b, Gen_Id(NumFoto, 1) From rdb$database", true},
      {"Select q'(it's)' As a, Gen_Id(NumFoto, 1) From rdb$database", true},
      {"Select q'#--#' As a, Next Value For NumFoto From rdb$database", true},
      {"Select q'{ /* }' As a, Gen_Id(NumFoto, 1) From rdb$database -- */", true},
      {"Select q'{'}' As a, '--' As b From rdb$database", false},
      {"Select faq'x' From rdb$database -- Gen_Id(NumFoto, 1)", false},
  };
  for (const auto& c : casos) EXPECT_EQ(reports::UsaGeneradoresOBloques(c.sql), c.generadores) << c.sql;
  // Nor is a colon inside one a parameter.
  int parametros = 0;
  EXPECT_EQ(reports::MarcadoresPosicionales("Select q'{:x'}' As a, :y From rdb$database", parametros),
            "Select q'{:x'}' As a, ? From rdb$database");
  EXPECT_EQ(parametros, 1);
}

TEST_F(ConsultasTest, EveryRunGoesThroughTheQueryLoginThatHoldsOnlyTheReadOnlyRole) {
  auto estado = Estado(false, true);
  TfrmConsultasPersonalizadas w(*estado);
  EXPECT_EQ(Ejecuta(w, "Select Current_User As U, Current_Role As R From rdb$database"), "");
  ASSERT_EQ(w.Datos().filas.size(), 1u);
  const std::string login = schema::QueryLogin(Db());
  EXPECT_EQ(Trim(ui::ValueText(w.Datos().Valor(0, "U"))), login);
  EXPECT_EQ(Trim(ui::ValueText(w.Datos().Valor(0, "R"))), schema::kQueryRole);
  // It owns nothing and holds nothing but the role.
  EXPECT_EQ(Count("Select Count(*) From rdb$relations Where Trim(rdb$owner_name) = '" + login + "'"), 0);
  EXPECT_EQ(Count("Select Count(*) From rdb$user_privileges Where Trim(rdb$user) = '" + login + "' And rdb$privilege <> 'M'"),
            0);
  // Without the installation's password nothing runs, and the log says why.
  Installation inst = CurrentInstallation();
  inst.queryLoginPassword.clear();
  SetCurrentInstallation(inst);
  EXPECT_EQ(Ejecuta(w, "Select 1 From rdb$database").rfind("Error al actualizar los datos \r\rFalta la contraseña", 0),
            0u);
  EXPECT_TRUE(LogHas("PasswordConsultas"));
}

// The upgrade the administrator's sign-in runs, on the database of the state.
void ActualizaComoAdministrador(MainState& estado) {
  RecordingHost host;
  LoginUpgrade upgrade(estado, host);
  EXPECT_EQ(upgrade.ActualizaDB(), schema::SchemaUpgrade::Result::Done);
  EXPECT_TRUE(host.Boxes().empty());
}

// Two program folders, each with its own database and installation, on one
// server: each administrator's sign-in makes its database's own query login,
// and the custom queries of both work, whichever signed in last.
TEST_F(ConsultasTest, TwoFoldersOnOneServerEachRunTheirQueriesThroughTheirOwnLogin) {
  const Installation primera = CurrentInstallation();
  TempDir otraCarpeta;
  PrepareProgramFolder(otraCarpeta);
  const Installation segunda = CurrentInstallation();
  ASSERT_NE(primera.queryLoginPassword, segunda.queryLoginPassword);
  SeededDatabase otraDb;
  auto otroAdmin = Estado(false, true, otraDb.Params());
  ActualizaComoAdministrador(*otroAdmin);

  const auto carpeta = [&](const TempDir& dir, const Installation& inst) {
    SetAppPath(dir.Path());
    SetCurrentInstallation(inst);
  };
  carpeta(dir_, primera);
  auto admin = Estado(false, true);
  ActualizaComoAdministrador(*admin);

  const auto usuario = [&](MainState& estado) {
    TfrmConsultasPersonalizadas w(estado);
    EXPECT_EQ(Ejecuta(w, "Select Current_User As U From rdb$database"), "");
    return w.Datos().filas.size() == 1 ? Trim(ui::ValueText(w.Datos().Valor(0, "U"))) : std::string();
  };
  auto operador = Estado(true, true);
  const std::string delPrimero = usuario(*operador);
  EXPECT_EQ(delPrimero, schema::QueryLogin(Db()));
  carpeta(otraCarpeta, segunda);
  const std::string delSegundo = usuario(*otroAdmin);
  EXPECT_EQ(delSegundo, schema::QueryLogin(otroAdmin->Session()));
  EXPECT_NE(delPrimero, delSegundo);
  carpeta(dir_, primera);
  EXPECT_EQ(usuario(*operador), delPrimero);
}

// The query login can change its own password; the administrator's next
// sign-in finds the installation's refused, sets it again and logs it, and
// the queries work again. A password that matches is left alone, unlogged.
TEST_F(ConsultasTest, TheNextAdministratorSignInSetsAChangedQueryPasswordAgain) {
  auto admin = Estado(false, true);
  auto operador = Estado(true, true);
  TfrmConsultasPersonalizadas w(*operador);
  const std::string login = schema::QueryLogin(Db());
  {
    ConnectionParams comoConsulta = seeded_->Params();
    comoConsulta.user = login;
    comoConsulta.password = CurrentInstallation().queryLoginPassword;
    auto propia = OpenSession(comoConsulta);
    *propia << "ALTER USER " + login + " PASSWORD " + QuotedLiteral("otra" + RandomText(8));
    propia->commit();
  }
  EXPECT_NE(Ejecuta(w, "Select 1 As N From rdb$database").find("Your user name and password are not defined"),
            std::string::npos);

  ActualizaComoAdministrador(*admin);
  EXPECT_TRUE(LogHas("Contraseña restablecida: " + login));
  EXPECT_EQ(Ejecuta(w, "Select 1 As N From rdb$database"), "");
  EXPECT_EQ(w.Datos().filas.size(), 1u);

  const std::size_t lineas = LogLines().size();
  ActualizaComoAdministrador(*admin);
  EXPECT_EQ(LogLines().size(), lineas);
}

TEST_F(ConsultasTest, ALongQueryEndsAtTheTimeOutOrAtCancelar) {
  Limites(1, 100000);
  auto estado = Estado(true, true);
  TfrmConsultasPersonalizadas w(*estado);
  EXPECT_EQ(Ejecuta(w, kConsultaLarga), "La consulta se detuvo al llegar al tiempo máximo de 1 segundos");
  EXPECT_TRUE(w.bbEjecutar->Enabled());
  EXPECT_FALSE(w.btnCancelar->Enabled());
  EXPECT_EQ(w.cxGridConsulta->RowCount(), 0);

  Limites(600, 100000);
  ui.ClearMessages();
  w.mmSQL->SetText(kConsultaLarga);
  w.bbEjecutar->Click();
  // While it runs the window answers: a second run waits, "Cancelar" stops it.
  EXPECT_TRUE(w.Ejecutando());
  EXPECT_FALSE(w.bbEjecutar->Enabled());
  ASSERT_TRUE(w.btnCancelar->Enabled());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  w.btnCancelar->Click();
  Espera(w);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Consulta cancelada"});
  EXPECT_EQ(w.cxGridConsulta->RowCount(), 0);
  // Closing the window while a query runs stops it too.
  {
    TfrmConsultasPersonalizadas otra(*estado);
    otra.mmSQL->SetText(kConsultaLarga);
    otra.bbEjecutar->Click();
    EXPECT_TRUE(otra.Ejecutando());
  }
  ui.ProcessMessages();
}

TEST_F(ConsultasTest, AQueryKeepsAtMostTheRowCap) {
  Limites(30, 50);
  auto estado = Estado(true, true);
  TfrmConsultasPersonalizadas w(*estado);
  ASSERT_GT(Count("Select Count(*) From rdb$relation_fields"), 50);
  EXPECT_EQ(Ejecuta(w, "Select rdb$field_name From rdb$relation_fields"), "Se muestran los primeros 50 registros");
  EXPECT_EQ(w.cxGridConsulta->RowCount(), 50);
  // Exactly the cap: all rows, no message.
  EXPECT_EQ(Ejecuta(w, "Select First 50 rdb$field_name From rdb$relation_fields"), "");
  EXPECT_EQ(w.cxGridConsulta->RowCount(), 50);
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
