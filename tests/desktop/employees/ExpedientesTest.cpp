// The employee record: seniority and age, new and edited employees with
// their terminal-user rows, the key rules, the operator's scope on loads and
// saves, and the removal of one employee and in bulk with all its history.
#include <gtest/gtest.h>

#include <soci/soci.h>

#include "Antiguedad.h"
#include "Clock.h"
#include "EmployeeRemoval.h"
#include "EmployeesFixture.h"
#include "Expedientes.h"
#include "FiltrarEmpleados.h"
#include "PlanAsistencia.h"
#include "PlanPickerBridge.h"
#include "Settings.h"

using namespace marvek;
using namespace marvek::employees;
using namespace marvek::test;

// Years are counted first, then whole months, then the days left. From 15 March 2020 to 20 July
// 2024, four years reach 15 March 2024, four months reach 15 July, and 5 days remain. The months
// in brackets are 4 x 12 + 4 = 52. Parts that are zero are left out, and one year reads "año"
// instead of "años".
TEST(AntiguedadTest, WholeCalendarYearsMonthsAndDays) {
  struct Case {
    DateTime from, today;
    const char* text;
  };
  // The time of day in "today" adds nothing: the same date at 14:30 is still 0 days. Month ends
  // are clamped: someone who started on 29 February completes a year on 28 February 2017, and 31
  // January plus one month is 29 February 2024, so 1 March is one month and one day.
  const Case cases[] = {
      {DateTime::FromParts(2020, 3, 15), DateTime::FromParts(2024, 7, 20, 14, 30),
       "  4 años 4 meses 5 días   (Meses: 52  Días: 1588)"},
      {DateTime::FromParts(2023, 7, 20), DateTime::FromParts(2024, 7, 20, 14, 30), "  1 año   (Meses: 12  Días: 366)"},
      {DateTime::FromParts(2024, 7, 20), DateTime::FromParts(2024, 7, 20, 14, 30), "    (Meses: 0  Días: 0)"},
      {DateTime::FromParts(2016, 2, 29), DateTime::FromParts(2025, 3, 1), "  9 años 1 día   (Meses: 108  Días: 3288)"},
      {DateTime::FromParts(2016, 2, 29), DateTime::FromParts(2024, 2, 29), "  8 años   (Meses: 96  Días: 2922)"},
      {DateTime::FromParts(2016, 2, 29), DateTime::FromParts(2017, 2, 28), "  1 año   (Meses: 12  Días: 365)"},
      // Four anniversaries are four years, whatever a year of 365.25 days would say.
      {DateTime::FromParts(2021, 1, 1), DateTime::FromParts(2025, 1, 1), "  4 años   (Meses: 48  Días: 1461)"},
      {DateTime::FromParts(2024, 1, 31), DateTime::FromParts(2024, 3, 1), "  1 mes 1 día   (Meses: 1  Días: 30)"},
      {DateTime::FromParts(2023, 8, 20), DateTime::FromParts(2024, 7, 19), "  10 meses 29 días   (Meses: 10  Días: 334)"},
  };
  for (const Case& c : cases) EXPECT_EQ(SpanText(SpanBetween(c.from, c.today)), c.text) << c.from.Year();
}

namespace {

class ExpedientesTest : public EmployeesTest {
protected:
  // Seniority, age and the default contract date depend on today, so the clock is held at one
  // moment; the expected texts below are worked out from it.
  ExpedientesTest() { SetClock(DateTime::FromParts(2024, 7, 20, 14, 30)); }
  // The clock is set through a free function and would outlast this fixture, so it is put back for
  // the tests that follow.
  ~ExpedientesTest() override { ResetClock(); }

  // Gives an empty text when no box has been shown, since back() on an empty vector is undefined.
  // Reading does not remove the message, so the same text is returned until another box appears.
  std::string LastMessage() const {
    const auto texts = ui.MessageTexts();
    return texts.empty() ? std::string() : texts.back();
  }
  void Exec(const std::string& sql) {
    *admin_ << sql;
    // The windows read through the state's own connection, to which the change is invisible until
    // it is committed.
    admin_->commit();
  }
};

}  // namespace

TEST_F(ExpedientesTest, ANewEmployeeIsSavedWithBothTerminalUsers) {
  AddEmployee({7, "Ana", "Ruiz", "Paz"});
  TfrmExpedientes w(state_);
  w.Show();
  // With no record loaded or begun, the first tab cannot be edited.
  EXPECT_FALSE(w.pcExpediente->Children()[0]->Enabled());
  ui.Click(*w.btnNuevo);
  // The proposed key follows the highest one in use: 7 is taken, so 8 is offered.
  EXPECT_EQ(w.edClaveEmpleado->IntValue(), 8);
  // The default is 365 days before the fixed clock. 29 February 2024 lies in between, so the date
  // is 21 July 2023 and not the 20th.
  EXPECT_EQ(w.Date("FechaDeContratacion")->Date(), (ui::Date{2023, 7, 21}));
  ui.Type(*w.Text("Nombre"), "Luis");
  ui.Type(*w.Text("ApellidoPaterno"), "Gómez");
  ui.Type(*w.Text("RFC"), "GOML800101");
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(LastMessage(), "El registro ha sido Añadido");
  EXPECT_EQ(w.ClaveCargada(), 8);
  // The test typed only the name, paternal surname and RFC; the other values come from the form's
  // defaults, and the last one is the login of the signed-in user.
  EXPECT_EQ(Text("Select Nombre || '|' || RFC || '|' || Sexo || '|' || TiempoExtraDespues || '|' || NumeroDeRetardos"
                 " || '|' || AbiertoNocturnoDespues || '|' || UserNameAlta From Empleados Where ClaveEmpleado = 8"),
            "Luis|GOML800101|F|1|3|18|" + state_.gLogin);
  // The blank after "Gómez" belongs to the result: the name parts are joined with blanks, and the
  // maternal surname was left empty.
  EXPECT_EQ(Text("Select Nombre || '|' || FotoActiva || '|' || ClaveRol || '|' || Password || '|' || RFID "
                 "From UsuariosTerminal Where ID = 8"),
            "Luis Gómez |1|0||");
  // Both IDMask and Card take the employee's key. The dates are cast to text so that the fractions
  // of a second at the two ends of the validity period are compared too.
  EXPECT_EQ(Text("Select IDMask || '|' || Card || '|' || Cast(FechaINI As VarChar(30)) || '|' || "
                 "Cast(FechaFIN As VarChar(30)) From HVUsuariosTerminal Where ID = 8"),
            "8|8|2018-01-01 00:00:00.0010|2037-12-31 23:59:59.9990");

  // Saved again: an update; the terminal users keep their names on ZKTeco.
  ui.Type(*w.Text("Nombre"), "Luisa");
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(LastMessage(), "El registro ha sido Modificado");
  // Ana and Luis make two; a second save that inserted instead of updating would make three.
  EXPECT_EQ(Count("Select Count(*) From Empleados"), 2);
  EXPECT_EQ(Text("Select Nombre From Empleados Where ClaveEmpleado = 8"), "Luisa");
  EXPECT_EQ(Text("Select Nombre From HVUsuariosTerminal Where ID = 8"), "Luis Gómez ");
}

// The loop covers a key already in use, zero and a negative one. Each round starts from "Nuevo",
// so a refusal cannot carry over into the next.
TEST_F(ExpedientesTest, KeysThatAreTakenOrNotPositiveAreRefused) {
  AddEmployee({7, "Ana", "Ruiz", "Paz"});
  TfrmExpedientes w(state_);
  w.Show();
  for (const double key : {7.0, 0.0, -1.0}) {
    ui.Click(*w.btnNuevo);
    ui.Type(*w.edClaveEmpleado, key);
    ui.Type(*w.Text("Nombre"), "Otro");
    ui.Click(*w.btnGuardar);
    EXPECT_EQ(LastMessage(), key == 7 ? "La clave 7 ya esta asignada a otro empleado"
                                      : "La clave del empleado debe ser mayor que cero");
  }
  EXPECT_EQ(Count("Select Count(*) From Empleados"), 1);
  // "Nuevo" proposes a free key, so this time the key is in order and the missing name is what
  // stops the save.
  ui.Click(*w.btnNuevo);
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(LastMessage(), "Falta el nombre del empleado");
  // Open night hours outside their ranges take the default hours.
  ui.Type(*w.Number("AbiertoNocturnoDespues"), 25);
  ui.Type(*w.Number("AbiertoNocturnoAntes"), 13);
  // 25 is no hour of the day and becomes 18; 13 is an hour but lies outside the range of its box
  // and becomes 12. The 22 typed below is in range and stays, which shows that 18 is not forced on
  // every entry.
  EXPECT_EQ(w.Number("AbiertoNocturnoDespues")->IntValue(), 18);
  EXPECT_EQ(w.Number("AbiertoNocturnoAntes")->IntValue(), 12);
  ui.Type(*w.Number("AbiertoNocturnoDespues"), 22);
  EXPECT_EQ(w.Number("AbiertoNocturnoDespues")->IntValue(), 22);
}

TEST_F(ExpedientesTest, LoadShowsTheRowAndItsLookups) {
  // The values after the names go in the order department, position, branch, cost centre, plan,
  // status. This is department 2 and status 2, and with that status the end-of-work date is
  // enabled below.
  AddEmployee({7, "Ana", "Ruiz", "Paz", 2, 0, 0, 0, 0, 2});
  Exec("Update Empleados Set FechaDeContratacion = '2020-03-15', FechaDeNacimiento = '2030-01-01', Sexo = 'M', "
       "Salario = 123.4567 Where ClaveEmpleado = 7");
  TfrmExpedientes w(state_);
  w.Show();
  ASSERT_TRUE(w.TraeEmpleado(7));
  EXPECT_EQ(w.lblClaveYNombre->Caption(), "  7 | Ana Ruiz Paz");
  EXPECT_EQ(w.lblAntiguedad->Caption(), "  4 años 4 meses 5 días   (Meses: 52  Días: 1588)");
  // The birth date set above, 2030, lies after the fixed clock, so there is no age to give and a
  // question mark stands instead.
  EXPECT_EQ(w.lblEdad->Caption(), "?");
  EXPECT_EQ(w.cbSexo->ItemIndex(), 1);
  // All four decimals have to survive the load; a salary rounded to cents would fail here.
  EXPECT_EQ(w.Number("Salario")->Value(), 123.4567);
  EXPECT_EQ(w.departamento.Key(), 2);
  EXPECT_TRUE(w.Date("FechaDeFinDeLabores")->Enabled());
  EXPECT_FALSE(w.TraeEmpleado(99));
  EXPECT_EQ(LastMessage(), "La clave de Empleado 99 no ha sido registrada");
  // A failed load does not leave employee 7 in place. The loaded key drops to 0, so a later action
  // cannot fall on the record shown before.
  EXPECT_EQ(w.ClaveCargada(), 0);
}

TEST_F(ExpedientesTest, ScopeRefusesLoadsAndSavesOutsideIt) {
  AddEmployee({7, "Ana", "Ruiz", "Paz", 3});
  AddEmployee({8, "Eva", "Sol", "Mar", 2});
  // The scope is set before the window is made. Employee 7 is outside it, in department 3, and
  // employee 8 is inside, in department 2.
  SetScope(2);
  TfrmExpedientes w(state_);
  w.Show();
  EXPECT_FALSE(w.TraeEmpleado(7));
  EXPECT_EQ(LastMessage(), "Usted solo puede modificar empleados del Departamento 2");
  // A new employee left without a department, or given another, is refused.
  ui.Click(*w.btnNuevo);
  ui.Type(*w.Text("Nombre"), "Nuevo");
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(LastMessage(), "Solo puede definir empleados del departamento 2");
  // Here the refusal comes at the look-up after Enter, before any save, with the same message as
  // the save gave.
  ui.Type(*w.departamento.edClave, 3);
  ui.PressEnter(*w.departamento.edClave);
  EXPECT_EQ(LastMessage(), "Solo puede definir empleados del departamento 2");
  EXPECT_EQ(Count("Select Count(*) From Empleados"), 2);
  ui.Type(*w.departamento.edClave, 2);
  ui.PressEnter(*w.departamento.edClave);
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(LastMessage(), "El registro ha sido Añadido");
  // Eva was there already; the second one is the employee just saved.
  EXPECT_EQ(Count("Select Count(*) From Empleados Where ClaveDepartamento = 2"), 2);
}

namespace {

// Adds one punch, one document, one sport and one terminal user with a template. With the row in
// Empleados, which must already exist, that makes the five rows HistoryOf counts. Punch and
// document numbers are ten times the key, so employees do not collide: 70 for employee 7.
void AddHistory(ExpedientesTest* t, soci::session& db, int clave) {
  db << "Insert Into Checadas (NumChecada, ID, Status, Fecha) Values (:n, :i, 0, TIMESTAMP '2024-07-01 08:00:00')",
      soci::use(clave * 10, "n"), soci::use(clave, "i");
  db << "Insert Into Documentos (ID, NumDoc, ClaveEmpleado, NombreArchivo) Values (:n, 1, :i, 'a.pdf')",
      soci::use(clave * 10, "n"), soci::use(clave, "i");
  db << "Insert Into DeportesEmpleado (ClaveEmpleado, ClaveDeporte, ID) Values (:i, 1, 1)", soci::use(clave, "i");
  db << "Insert Into UsuariosTerminal (ID, Template95) Values (:i, 'huella')", soci::use(clave, "i");
  // Without the commit the removal, which works through the state's connection, would not find
  // these rows.
  db.commit();
  (void)t;
}

// Each % stands for the employee's key. RDB$Database is Firebird's table with exactly one row,
// used here to select a plain sum. The sum is 5 when all is intact and 0 when all is gone;
// anything between means a partial removal.
const char* const kHistory =
    "Select (Select Count(*) From Empleados Where ClaveEmpleado = %) + (Select Count(*) From Checadas Where ID = %) + "
    "(Select Count(*) From Documentos Where ClaveEmpleado = %) + (Select Count(*) From DeportesEmpleado Where "
    "ClaveEmpleado = %) + (Select Count(*) From UsuariosTerminal Where ID = %) From RDB$Database";

std::string HistoryOf(int clave) {
  std::string sql = kHistory;
  // Each turn replaces the first % still left. The digits put in contain no %, so the loop ends
  // when the last one is gone.
  for (std::size_t at; (at = sql.find('%')) != std::string::npos;) sql.replace(at, 1, std::to_string(clave));
  return sql;
}

}  // namespace

TEST_F(ExpedientesTest, RemovalTakesTheWholeHistory) {
  AddEmployee({7, "Ana", "Ruiz", "Paz"});
  AddHistory(this, Db(), 7);
  TfrmExpedientes w(state_);
  w.Show();
  ASSERT_TRUE(w.TraeEmpleado(7));
  // The answers are queued before the click that asks. After "No", all five rows must still be
  // there.
  ui.AnswerMessages({ui::Answer::No});
  ui.Click(*w.btnSuprimir);
  EXPECT_EQ(Count(HistoryOf(7)), 5);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w.btnSuprimir);
  EXPECT_EQ(LastMessage(), "El registro ha sido Suprimido");
  EXPECT_EQ(Count(HistoryOf(7)), 0);
  // The window must not go on holding the key of an employee who no longer exists.
  EXPECT_EQ(w.ClaveCargada(), 0);
}

TEST_F(ExpedientesTest, BulkRemovalAsksOnceAgainForHistoryAndStopsWhenCancelled) {
  for (int k : {1, 2, 3, 4}) AddEmployee({k, "E", "P", "M"});
  AddHistory(this, Db(), 2);
  // No window is opened in this test, so the state is connected here before SuprimeEmpleados is
  // called on it.
  ASSERT_TRUE(state_.ConnectDB());
  // Yes to the general warning, No to the employee with punches and templates.
  ui.AnswerMessages({ui::Answer::Yes, ui::Answer::No});
  int asked = 0;
  // The second number of each pair is the employee's key. The callback is asked before each
  // employee and says stop once it has been called more than three times: calls 1 to 3 let
  // employees 1, 2 and 3 through, and call 4 ends the run before employee 4.
  const int removed = SuprimeEmpleados(state_, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, 10, [&] { return ++asked > 3; });
  EXPECT_EQ(removed, 2);  // 1 and 3; 2 skipped; cancelled before 4
  EXPECT_EQ(Count("Select Count(*) From Empleados"), 2);
  // The "No" has to protect all of employee 2's rows, not only the one in Empleados.
  EXPECT_EQ(Count(HistoryOf(2)), 5);
  const auto texts = ui.MessageTexts();
  // One general warning and one question about employee 2. Employees 1 and 3 have no history, so
  // nothing further is asked about them.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("¿Esta seguro de suprimir 4 registros seleccionados?"), std::string::npos);
  EXPECT_EQ(texts[1], "El Empleado: 2\r\nTiene: 1 registros de asistencia\r\nTiene: registros biométricos\r\n"
                      "¿Esta seguro continuar?");
}

TEST_F(ExpedientesTest, TheCredentialPrintsTheBuiltInDesignToPdf) {
  AddEmployee({7, "Ana", "Ruiz", "Paz"});
  Exec("Update Empleados Set Calle = 'Hidalgo', NumeroExterior = '12', Colonia = 'Centro', TelefonoCasa = '5551234' "
       "Where ClaveEmpleado = 7");
  TfrmExpedientes w(state_);
  w.Show();
  const std::string pdf = dir_.File("credencial.pdf");
  // Without a loaded employee no credential is made, and the message says what to do first.
  EXPECT_FALSE(w.CredencialPdf(pdf));
  EXPECT_EQ(LastMessage(), "Seleccione un Empleado");
  ASSERT_TRUE(w.TraeEmpleado(7));
  ASSERT_TRUE(w.CredencialPdf(pdf));
  // The check needs the pdftotext program on the machine; a missing one gives a nonzero exit code
  // and stops the test. Reading the PDF back as text shows what was really printed in it.
  const std::string command = "pdftotext '" + pdf + "' '" + dir_.File("credencial.txt") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string text = dir_.Read("credencial.txt");
  // "Hidalgo 12" is built from two columns, the street and the outside number.
  for (const char* expected : {"Marvek 3.0", "Empleado: 7", "Ana Ruiz Paz", "Firma del Empleado", "Calle: Hidalgo 12",
                               "Colonia: Centro", "Teléfono: 5551234"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(ExpedientesTest, EnrolmentButtonsFollowTheBrandAndHikvisionNamesFollowTheSave) {
  // The file goes into the test's program folder before Settings is made. The check on Exists
  // stops the test if it is not found there.
  dir_.Write("Marvek.ini", "[Marvek]\r\nMarca=2\r\n");
  const Settings settings;
  ASSERT_TRUE(settings.Exists());
  const struct {
    int brand;
    bool enroll, usb;
  } cases[] = {{0, true, false}, {1, false, false}, {2, true, true}};
  for (const auto& c : cases) {
    // The brand is written before each window is created, and the buttons are read without showing
    // the window, so their visibility is settled in the constructor.
    settings.SetInt("Marvek", "Marca", c.brand);
    TfrmExpedientes w(state_);
    EXPECT_EQ(w.btnEnroll->Visible(), c.enroll) << c.brand;
    EXPECT_EQ(w.btnEnrollUSB->Visible(), c.usb) << c.brand;
  }
  AddEmployee({7, "Ana", "Ruiz", "Paz"});
  // The loop ended with brand 2, so the brand is put back to 0 for the saves below.
  settings.SetInt("Marvek", "Marca", 0);
  TfrmExpedientes w(state_);
  w.Show();
  ASSERT_TRUE(w.TraeEmpleado(7));
  ui.Click(*w.btnGuardar);  // creates both rows
  ui.Type(*w.Text("Nombre"), "Ada");
  ui.Click(*w.btnGuardar);
  // With brand 0 in the settings, the changed name reaches only HVUsuariosTerminal;
  // UsuariosTerminal keeps the name it was created with. The first test of this fixture writes no
  // settings file, and there the same kind of change leaves the old name in HVUsuariosTerminal.
  EXPECT_EQ(Text("Select Nombre From HVUsuariosTerminal Where ID = 7"), "Ada Ruiz Paz");
  EXPECT_EQ(Text("Select Nombre From UsuariosTerminal Where ID = 7"), "Ana Ruiz Paz");
}

TEST_F(ExpedientesTest, AFailedTerminalUserRowIsShownAndTheEmployeeStaysSaved) {
  // The trigger refers to this exception, so it is created first, and Exec commits each statement
  // separately.
  Exec("Create Exception E_Rechazo 'rechazado'");
  Exec("Create Trigger T_Rechazo For UsuariosTerminal Before Insert As Begin Exception E_Rechazo; End");
  TfrmExpedientes w(state_);
  w.Show();
  ui.Click(*w.btnNuevo);
  ui.Type(*w.Text("Nombre"), "Luis");
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(LastMessage(), "Error al inicializar al empleado en la tabla de UsuariosTerminal\r\n");
  // The failed row takes nothing else with it: the employee stays saved, and the row in
  // HVUsuariosTerminal is written all the same.
  EXPECT_EQ(Count("Select Count(*) From Empleados"), 1);
  EXPECT_EQ(Count("Select Count(*) From HVUsuariosTerminal"), 1);
  EXPECT_NE(Log().find("|Enroll|Error al actualizar el Usuario de la Terminal en la DB|Error: |"), std::string::npos);
}

TEST_F(ExpedientesTest, TheSchedulesPlanPickerAnswersTheRecordAndTheEmployeeFilter) {
  Exec("Insert Into PlanAsistenciaMaestro (ClavePlan, DescripcionPlan) Values (55, 'Plan Cincuenta')");
  // The same handler serves the record and the filter, since both open the same picker. The column
  // is found by its caption and the row by its key, so neither position matters.
  const auto choosePlan = [this](ui::Form& form) {
    auto& picker = dynamic_cast<TfrmSeleccionarPlanes&>(form);
    const int row = picker.gcPlanes->FindRow(picker.gcPlanes->ColumnByCaption("Clave Plan"), 55LL);
    ASSERT_GE(row, 0);
    ui.DoubleClickRow(*picker.gcPlanes, row);
  };
  TfrmExpedientes w(state_);
  w.Show();
  ui.Click(*w.btnNuevo);
  // The handler is registered before the click that opens the picker, and again before the second
  // click further down.
  ui.OnModal(choosePlan);
  ui.Click(*w.plan.sbSelecciona);
  EXPECT_EQ(w.plan.Key(), 55);
  EXPECT_EQ(w.plan.lblDescripcion->Caption(), "Plan Cincuenta");

  TfrmFiltrarEmpleados filter(state_);
  filter.Show();
  ui.OnModal(choosePlan);
  ui.Click(*filter.plan.sbSelecciona);
  EXPECT_EQ(filter.plan.Key(), 55);
}

// A key typed into a box and saved without Enter is looked up at "Guardar":
// a known key is stored, an unknown one shows the look-up's message and
// stops the save.
TEST_F(ExpedientesTest, SaveLooksUpKeysTypedWithoutEnter) {
  Exec("Insert Into PlanAsistenciaMaestro (ClavePlan, DescripcionPlan) Values (55, 'Plan Cincuenta')");
  const struct {
    int plan;
    const char* message;
    int saved;  // employees in the table afterwards
  } cases[] = {{55, "El registro ha sido Añadido", 1},
               {77, "La clave del Plan de Asistencia 77 no ha sido registrada", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plan);
    // Both rounds count the employees afterwards, so what the round before saved has to go first.
    // The terminal rows go too, as the new employee may get the same key again.
    Exec("Delete From UsuariosTerminal");
    Exec("Delete From HVUsuariosTerminal");
    Exec("Delete From Empleados");
    TfrmExpedientes w(state_);
    w.Show();
    ui.Click(*w.btnNuevo);
    ui.Type(*w.Text("Nombre"), "Luis");
    // Enter is deliberately not pressed, so the key has not been looked up when "Guardar" is
    // clicked.
    ui.Type(*w.plan.edClave, c.plan);
    ui.Click(*w.btnGuardar);
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_EQ(Count("Select Count(*) From Empleados"), c.saved);
    // Read only when an employee was saved; with a single row in the table, the query gives that
    // employee's plan.
    if (c.saved) EXPECT_EQ(Count("Select ClavePlan From Empleados"), c.plan);
  }
}

// "Nuevo" leaves the plan, rule and state boxes showing the last record's
// numbers; nobody typed them for the new employee, so the save keeps them 0.
// A number typed after "Nuevo" is still looked up and stored.
TEST_F(ExpedientesTest, ANewEmployeeDoesNotTakeTheKeysOfTheRecordShownBefore) {
  Exec("Insert Into PlanAsistenciaMaestro (ClavePlan, DescripcionPlan) Values (55, 'Plan Cincuenta')");
  Exec("Insert Into ReglaVacacionalMaestro (ClaveRegla, DescripcionRegla) Values (90, 'Prueba')");
  // The 55 is the plan, fifth after the names. Rule and state have no place in EmployeeRow, so the
  // update below sets them.
  AddEmployee({7, "Ana", "Ruiz", "Paz", 0, 0, 0, 0, 55});
  Exec("Update Empleados Set ClaveRegla = 90, ClaveEstado = 9 Where ClaveEmpleado = 7");
  TfrmExpedientes w(state_);
  w.Show();
  ASSERT_TRUE(w.TraeEmpleado(7));
  // These three checks make sure the old numbers really are in the boxes; without them the zeros
  // expected later would prove nothing.
  ASSERT_EQ(w.plan.Key(), 55);
  ASSERT_EQ(w.regla.Key(), 90);
  ASSERT_EQ(w.estado.Key(), 9);
  ui.Click(*w.btnNuevo);
  // The box goes on showing 55 after "Nuevo", so the save cannot judge by the displayed number
  // alone whether it was typed.
  EXPECT_EQ(w.plan.edClave->IntValue(), 55);
  ui.Type(*w.Text("Nombre"), "Luis");
  ui.Click(*w.btnGuardar);
  ASSERT_EQ(LastMessage(), "El registro ha sido Añadido");
  EXPECT_EQ(Text("Select ClavePlan || '|' || ClaveRegla || '|' || ClaveEstado From Empleados Where ClaveEmpleado = 8"),
            "0|0|0");

  // The same number typed again after "Nuevo" is the operator's own.
  ui.Click(*w.btnNuevo);
  ui.Type(*w.Text("Nombre"), "Eva");
  // Typing 54 first makes the 55 that follows a real change, even if the box still shows 55 from
  // before.
  ui.Type(*w.plan.edClave, 54);
  ui.Type(*w.plan.edClave, 55);
  ui.Click(*w.btnGuardar);
  ASSERT_EQ(LastMessage(), "El registro ha sido Añadido");
  EXPECT_EQ(Count("Select ClavePlan From Empleados Where ClaveEmpleado = 9"), 55);
}
