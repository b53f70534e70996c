// The medical record page: the body-mass index bands, the first save
// inserting and later ones updating every column, loading back, another
// employee clearing every field and the index label, and the report.
#include <gtest/gtest.h>

#include "FichaMedica.h"
#include "PersonnelFixture.h"

using namespace marvek;
using namespace marvek::employees;
using namespace marvek::test;

// Checks TextoIMC directly, then drives TfrmFichaMedica through simulated clicks and typing and
// compares the result with SQL reads of the FichaMedica table. An employee has to be loaded with
// TraeEmpleado before fields are typed, saved or reported, because the row is keyed by
// ClaveEmpleado. The fixture supplies two employees so that loading one can be seen to replace
// what the other left on the page.
TEST(IndiceMasaCorporalTest, EachLowerBoundBelongsToItsBand) {
  struct Case {
    double peso, estatura;
    const char* text;
  };
  // The index is weight divided by height squared: 70 / (1.70 * 1.70) = 24.22. A height of 1 makes
  // the index equal the weight, so 18.5, 25, 16, 17, 35 and 40 fall exactly on a band's lower
  // limit.
  const Case cases[] = {
      {70, 1.70, " (24.22) Peso Normal"},
      {45, 1.70, " (15.57) Delgadez Severa"},
      {100, 1.70, " (34.60) Obesidad grado I. Riesgo relativo alto para desarrollar enfermedades cardiovasculares"},
      {18.5, 1, " (18.50) Peso Normal"},
      {25, 1, " (25.00) Sobrepeso"},
      {16, 1, " (16.00) Delgadez moderada"},
      {17, 1, " (17.00) Delgadez aceptable"},
      {35, 1, " (35.00) Obesidad grado II. Riesgo relativo muy alto para el desarrollo de enfermedades cardiovasculares"},
      {40, 1,
       " (40.00) Obesidad grado III Extrema o Mórbida. Riesgo relativo extremadamente alto para el desarrollo de "
       "enfermedades cardiovasculares"},
  };
  // TextoIMC returns an optional; the placeholder makes a missing text fail as an ordinary
  // mismatch, with the weight identifying the case.
  for (const Case& c : cases) EXPECT_EQ(TextoIMC(c.peso, c.estatura).value_or("<nada>"), c.text) << c.peso;
  // A zero weight or height gives no text at all, which also keeps a zero height from being used
  // as a divisor.
  EXPECT_FALSE(TextoIMC(0, 1.7));
  EXPECT_FALSE(TextoIMC(70, 0));
}

namespace {

class FichaMedicaTest : public PersonnelTest {
protected:
  FichaMedicaTest() {
    AddEmployee({7, "Ana", "Ruiz", "Paz"});
    AddEmployee({8, "Luis", "Soto", "Lara"});
  }
};

}  // namespace

TEST_F(FichaMedicaTest, TheFirstSaveInsertsLaterOnesUpdateAndEveryFieldLoadsBack) {
  TfrmFichaMedica w(state_);
  w.Show();
  EXPECT_EQ(w.pcPaginas->ActivePage()->Caption(), "Ficha Médica I");
  // These texts are the combos' defaults before any employee is loaded. The eye colour is never
  // chosen below, so its stored code 3 comes from this default.
  EXPECT_EQ(w.Combo("ColorDeOjos")->Text(), "Café");
  EXPECT_EQ(w.Combo("ColorDePelo")->Text(), "Castaño");
  ASSERT_TRUE(w.TraeEmpleado(7));
  // The chosen position is what gets stored: 6 here is read back as code 6 and shown as "AB+"
  // after reloading.
  ui.Choose(*w.Combo("GrupoSanguineo"), 6);
  ui.Choose(*w.Combo("Discapacidad"), 2);
  ui.Type(*w.edEstatura, 1.70);
  ui.Type(*w.edPeso, 70);
  ui.Toggle(*w.Flag("NecesitaLentes"));
  ui.Toggle(*w.Flag("Diabetes"));
  ui.Type(*w.Text("DiabetesObserva"), "tipo 2");
  ui.Type(*w.Text("TelefonoEmergencia"), "555 0101");
  ui.Toggle(*w.Flag("CosumeMed"));
  ui.Type(*w.Text("CosumeMedObserva"), "metformina");
  ui.Click(*w.btnCalcularIMC);
  EXPECT_EQ(w.lblClasificacionIMC->Caption(), " (24.22) Peso Normal");
  ui.Click(*w.btnGuardar);
  ASSERT_EQ(LastMessage(), "El registro ha sido Actualizado");
  // Joining the columns with || checks them in one comparison, and a null in any of them would
  // make the whole text null. Hypertension was never ticked and must arrive as 0.
  EXPECT_EQ(Text("Select GrupoSanguineo || '|' || Estatura || '|' || Peso || '|' || ColorDeOjos || '|' || "
                 "NecesitaLentes || '|' || Discapacidad || '|' || Diabetes || '|' || DiabetesObserva || '|' || "
                 "TelefonoEmergencia || '|' || CosumeMed || '|' || CosumeMedObserva || '|' || Hipertension || '|' || "
                 "Modifico From FichaMedica Where ClaveEmpleado = 7"),
            "6|1.7000|70.0000|3|1|2|1|tipo 2|555 0101|1|metformina|0|" + state_.gLogin);
  // Unticking the flag must write 0 yet keep the remark "tipo 2"; the row count of 1 shows that
  // the second save updated the same row.
  ui.Toggle(*w.Flag("Diabetes"));
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(Count("Select Count(*) From FichaMedica"), 1);
  EXPECT_EQ(Text("Select Diabetes || '|' || DiabetesObserva From FichaMedica Where ClaveEmpleado = 7"), "0|tipo 2");
  // Both saves are logged, the insert and the update, hence two entries.
  EXPECT_EQ(Count("Select Count(*) From Bitacora Where ClaveConcepto = 76 And Referencia = 'Empleado: 7'"), 2);

  // Another employee: every field and the index label back to the defaults.
  ASSERT_TRUE(w.TraeEmpleado(8));
  EXPECT_TRUE(w.bNuevo);
  EXPECT_EQ(w.lblClasificacionIMC->Caption(), "");
  EXPECT_EQ(w.Combo("GrupoSanguineo")->Text(), "O+");
  EXPECT_EQ(w.edPeso->Value(), 0);
  EXPECT_FALSE(w.Flag("NecesitaLentes")->Checked());
  EXPECT_EQ(w.Text("CosumeMedObserva")->Text(), "");
  // The page holds employee 8's defaults at this point, so the values checked next can only come
  // from the stored row.
  ASSERT_TRUE(w.TraeEmpleado(7));
  EXPECT_FALSE(w.bNuevo);
  EXPECT_EQ(w.Combo("GrupoSanguineo")->Text(), "AB+");
  EXPECT_EQ(w.Combo("Discapacidad")->Text(), "Sensorial");
  EXPECT_DOUBLE_EQ(w.edEstatura->Value(), 1.70);
  EXPECT_TRUE(w.Flag("NecesitaLentes")->Checked());
  EXPECT_FALSE(w.Flag("Diabetes")->Checked());
  EXPECT_EQ(w.Text("CosumeMedObserva")->Text(), "metformina");
  EXPECT_EQ(w.Text("TelefonoEmergencia")->Text(), "555 0101");
}

TEST_F(FichaMedicaTest, TheReportComputesTheIndexAndPrintsTheCodesAsTexts) {
  // The row is written by SQL because blood group 9 has no text of its own: the report must print
  // "?" for it. Eye colour 5 and hair colour 2 do have texts.
  Exec("Insert Into FichaMedica (ClaveEmpleado, GrupoSanguineo, Estatura, Peso, ColorDeOjos, ColorDePelo, "
       "NecesitaLentes, Discapacidad, AlergiaAlimentos, AlergiaAlimentosObserva, AlergiaMedicamentos, AlergiaOtra, "
       "Diabetes, Hipertension, Sobrepeso, Cancer, Cardio, CronicaOtra, EnfermedadRelevante, Intervenciones, "
       "Tratamiento, CosumeMed) Values (7, 9, 1.70, 70, 5, 2, 1, 0, 1, 'nueces', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
  TfrmFichaMedica w(state_);
  w.Show();
  ASSERT_TRUE(w.TraeEmpleado(7));
  const std::string text = ReportText(w);
  // Fragments are searched one by one, since the spacing between them depends on how pdftotext
  // lays out the page. The result is expected without the index in parentheses that TextoIMC puts
  // in front.
  for (const char* expected : {"Datos Generales", "Ficha Medica", "Grupo Sanguíneo: ?", "Color de Ojos: Verde",
                               "Rubio o castaño claro", "Estatura: 1.70 m", "Peso: 70.00 Kg", "IMC: 24.22",
                               "Resultado: Peso Normal", "¿Necesita lentes? Si", "A alimentos: Si", "nueces",
                               "Diabetes: No"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}
