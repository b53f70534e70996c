// The personnel-file report over two employees of our own: printed one after
// the other to PDF, the second holds nothing of the first; a part that cannot
// be read stops the print; the photos and the choice of the employee.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <fstream>
#include <sstream>

#include "Clock.h"
#include "GuiApplication.h"
#include "ModuleFixture.h"
#include "ReporteExpediente.h"
#include "VistaPreviaReporte.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Gives 8301 one row in each detail table, with words found nowhere else, and gives 8302 a single
// skill. Anything carried over from one print to the next can then be found by searching the text
// of the PDF.
class ReporteExpedienteTest : public ModuleTest {
 protected:
  ReporteExpedienteTest() {
    // Counted from the current year so that the expected seniority holds on whatever day the test
    // runs. Hired on 2024-12-31 and read on 2025-03-10, the employee has 69 days of work but a
    // seniority of 1, as the calendar years are subtracted.
    std::tm contratada = DateTime::FromParts(Today().Year() - 1, 12, 31).ToTm();
    // Not committed here: the Run that follows commits it together with its own insert.
    Db() << "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, FechaDeContratacion) "
            "Values (8301, 'Ana', 'Ruiz', 'Paz', :f)",
        soci::use(contratada, "f");
    Run("Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClaveDepartamento) Values "
        "(8302, 'Beto', 'Soto', 'Luna', 2)");
    Run("Insert Into DeportesEmpleado (ClaveEmpleado, ClaveDeporte, ID) Values (8301, 1, 1)");
    Run("Insert Into PasatiemposEmpleado (ClaveEmpleado, ClavePasatiempo, ID) Values (8301, 1, 1)");
    Run("Insert Into Escolaridad (ClaveEmpleado, ID, Institucion, FechaINI, FechaFIN) Values (8301, 1, "
        "'INSTITUTOANA', 2001, 2005)");
    Run("Insert Into Habilidades (ClaveEmpleado, ID, Descripcion) Values (8301, 1, 'HABILIDADANA')");
    Run("Insert Into IdiomaEmpleado (ClaveEmpleado, ID, Idioma) Values (8301, 1, 'IDIOMAANA')");
    Run("Insert Into SoftwareEmpleado (ClaveEmpleado, ID, Software) Values (8301, 1, 'SOFTWAREANA')");
    Run("Insert Into HistoriaLaboral (ClaveEmpleado, ID, Empresa, Ingreso, Salida) Values (8301, 1, 'EMPRESAANA', "
        "'2006-01-01', '2010-01-01')");
    Run("Insert Into Habilidades (ClaveEmpleado, ID, Descripcion) Values (8302, 1, 'HABILIDADBETO')");
  }
  void Run(const std::string& sql) {
    Db() << sql;
    Db().commit();
    Db().begin();
  }
  // Prints the chosen employee's file to PDF through the preview and gives its text.
  std::string Imprime(reports::TfrmReporteExpedientePorEmpleado& w, const std::string& nombre) {
    const std::string pdf = dir_.File(nombre + ".pdf");
    bool shown = false;
    // The handler is set before the print is asked for, because the preview is modal and
    // mnuImprimirClick returns only after it closes. The cast throws if some other window opens
    // instead.
    ui.OnModal([&](ui::Form& f) {
      auto& preview = dynamic_cast<reports::TfrmVistaPreviaReporte&>(f);
      shown = true;
      // The answer must be waiting before the click, since the file dialog opens inside it.
      ui.AnswerFileDialog(pdf);
      preview.btnPDF->Click();
      f.Close();
    });
    w.mnuImprimirClick();
    // No preview means that the print was stopped. The empty text tells the caller so, without
    // running pdftotext on a file that was not written.
    if (!shown) return {};
    const std::string txt = pdf + ".txt";
    // Needs the pdftotext program on the machine; a missing program or a failed conversion gives a
    // nonzero result and fails the test.
    EXPECT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()), 0);
    std::ifstream in(txt);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void SetUp() override { report::EnsureGuiApplication(); }
};

TEST_F(ReporteExpedienteTest, TwoFilesInARowShareNothing) {
  reports::TfrmReporteExpedientePorEmpleado w(state_);
  w.Show();
  ASSERT_TRUE(w.TraeEmpleado(8301));
  EXPECT_EQ(w.lblClaveYNombre->Caption(), "8301 Ana Ruiz Paz");
  const std::string primero = Imprime(w, "ana");
  // The first print must hold these words, or their absence from the second would prove nothing.
  for (const char* t : {"Expediente", "Datos Generales", "Historia Laboral", "Ana", "INSTITUTOANA", "HABILIDADANA",
                        "IDIOMAANA", "SOFTWAREANA", "EMPRESAANA", "Marvek 3.0", "Página 1"})
    EXPECT_NE(primero.find(t), std::string::npos) << t;

  // The same window is used again on purpose: a dataset left over from 8301 would show up in this
  // print.
  ASSERT_TRUE(w.TraeEmpleado(8302));
  const std::string segundo = Imprime(w, "beto");
  EXPECT_NE(segundo.find("HABILIDADBETO"), std::string::npos);
  EXPECT_NE(segundo.find("Beto"), std::string::npos);
  // The search is case-sensitive, so Ana looks for the name itself and the capitalised words are
  // searched one by one.
  for (const char* t : {"Ana", "INSTITUTOANA", "HABILIDADANA", "IDIOMAANA", "SOFTWAREANA", "EMPRESAANA"})
    EXPECT_EQ(segundo.find(t), std::string::npos) << t;
}

TEST_F(ReporteExpedienteTest, APartThatCannotBeReadStopsThePrint) {
  reports::TfrmReporteExpedientePorEmpleado w(state_);
  w.Show();
  ASSERT_TRUE(w.TraeEmpleado(8301));
  // Loads the file directly while the table is intact, which shows that the failure further down
  // comes from the dropped column alone.
  const auto data = w.OpenDataReporte(8301);
  ASSERT_TRUE(data.has_value()) << ::testing::PrintToString(ui.MessageTexts());
  EXPECT_EQ(data->Find("frxDBDatasetDatosPersonales")->RowCount(), 1u);
  // Hired on the last day of last year: one year of seniority.
  const auto& personales = *data->Find("frxDBDatasetDatosPersonales");
  EXPECT_EQ(personales.Row(0)[*personales.FieldIndex("Antiguedad")].AsText(), "1");
  EXPECT_EQ(data->Find("frxDBDatasetHabilidades")->RowCount(), 1u);

  // Breaks the reading of one part and leaves the rest readable. One failed part has to be enough
  // to give no data at all, and the log line must name that part.
  Run("Alter Table SoftwareEmpleado Drop PorCienDominio");
  ui.ClearMessages();
  EXPECT_TRUE(Imprime(w, "fallo").empty());
  EXPECT_FALSE(w.OpenDataReporte(8301).has_value());
  EXPECT_TRUE(LogHas("|Software Empleado|Error al preparar el Reporte|Error: |"));
  ASSERT_FALSE(ui.MessageTexts().empty());
  // A result of 0 from rfind with position 0 means that the message starts with this text; details
  // may follow it.
  EXPECT_EQ(ui.MessageTexts().front().rfind("Error al preparar el Reporte", 0), 0u);
}

TEST_F(ReporteExpedienteTest, ChoosingAnEmployeeAndTheirPhotos) {
  reports::TfrmReporteExpedientePorEmpleado w(state_);
  w.Show();
  // Printing and designing each need a chosen employee, so two calls give the same message twice.
  w.mnuImprimirClick();
  w.mnuDisenarClick();
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"Seleccione un Empleado", "Seleccione un Empleado"}));
  ui.ClearMessages();
  EXPECT_FALSE(w.TraeEmpleado(4242));
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"La clave de Empleado 4242 no ha sido registrada"});
  EXPECT_EQ(w.lblClaveEmpleado->Caption(), "");

  // Only the second photo: its thumbnail shows it, the others and the large one keep the placeholder.
  const std::string jpeg = "\xFF\xD8\xFF\xE0 photo";
  // The blob is filled before the insert runs and lives until the statement has ended, as
  // soci::use binds it by reference.
  soci::blob b(Db());
  b.write(0, jpeg.data(), jpeg.size());
  Db() << "Insert Into UsuariosTerminal (ID, Nombre, Foto2) Values (8301, 'ANA', :f)", soci::use(b, "f");
  Db().commit();
  Db().begin();
  ASSERT_TRUE(w.TraeEmpleado(8301));
  EXPECT_TRUE(w.imgFoto1->Empty());
  EXPECT_EQ(std::string(w.imgFoto2->Data().begin(), w.imgFoto2->Data().end()), jpeg);
  EXPECT_TRUE(w.imgFotoActiva->Empty());
  // Loading the employee fills the thumbnails but not the large image, which waits for a click on
  // one that has a photo.
  w.imgFotoClick(2);
  EXPECT_FALSE(w.imgFotoActiva->Empty());

  // An employee outside the operator's scope is refused, and the window keeps the previous one.
  state_.gClaveDepartamento = 1;
  ui.ClearMessages();
  // 8302 is in department 2 and the scope is now 1. One message is expected, and the label must
  // still show 8301 from the earlier choice.
  EXPECT_FALSE(w.TraeEmpleado(8302));
  EXPECT_EQ(ui.MessageTexts().size(), 1u);
  EXPECT_EQ(w.lblClaveEmpleado->Caption(), "8301");
}

}  // namespace
