// The employee lists over employees of our own: the status filter, the words
// of the coded columns, the biometric flags, one chosen employee kept to the
// operator's scope, the views and the built-in designs.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include "ModuleFixture.h"
#include "ReportDesign.h"
#include "ReportEngine.h"
#include "ReporteEmpleados.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Seeds three employees whose differences drive the tests: 8101 has the coded columns filled, 8102
// leaves them to the table's defaults, and 8103 has status 2 with an end date. Nuestros loads a
// window over them, and Claves and Valor read back what it loaded.
class ReporteEmpleadosTest : public ModuleTest {
 protected:
  ReporteEmpleadosTest() {
    Run("Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClaveDepartamento, Status, "
        "Sexo, TipoNomina, TipoContrato, TipoRelacion, PagoPorHora, RedondeoTiempoExtra) Values (8101, 'Ana', 'Ruiz', "
        "'Paz', 1, 0, 'F', 1, 2, 9, 1, 1)");
    Run("Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClaveDepartamento, Status) "
        "Values (8102, 'Beto', 'Soto', 'Luna', 2, 0)");
    Run("Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClaveDepartamento, Status, "
        "FechaDeFinDeLabores) Values (8103, 'Caro', 'Vega', 'Mar', 1, 2, '2025-06-30 00:00:00')");
    Run("Insert Into UsuariosTerminal (ID, Nombre, TemplateFace, Template95) Values (8101, 'ANA R', '" +
        std::string(101, 'f') + "', 'huella')");
    // Two spaces on each side make this template 104 characters long but 100 once trimmed. A
    // length taken without trimming would pass the limit that the 101 characters of 8101 just
    // exceed.
    Run("Insert Into UsuariosTerminal (ID, Nombre, TemplateFace) Values (8103, 'CARO V', '  " + std::string(100, 'f') +
        "  ')");
  }
  // Expects an open transaction and leaves a new one open, so calls can follow one another. The
  // commit comes before any window reads the row.
  void Run(const std::string& sql) {
    Db() << sql;
    Db().commit();
    Db().begin();
  }
  // Our employees only, whatever else the database holds.
  template <class W>
  void Nuestros(W& w, int status = 0, int clave = 0) {
    // These are plain fields that load nothing by themselves, so the click has to come last. A
    // clave of 0 means no chosen employee, and the whole range is listed.
    w.Filter.fClaveEmpleadoINI = 8100;
    w.Filter.fClaveEmpleadoFIN = 8199;
    w.Filter.fStatus = status;
    w.fClaveEmpleado = clave;
    w.btnRefresh->Click();
  }
  // Keeps the order of the loaded rows, so comparing the result checks the sorting as well as the
  // selection.
  static std::vector<long long> Claves(const reports::TListaReporte& w) {
    std::vector<long long> out;
    for (std::size_t r = 0; r < w.Datos().filas.size(); ++r)
      out.push_back(ui::ValueToInt(w.Datos().Valor(r, "ClaveEmpleado")));
    return out;
  }
  // Gives the field of the first row with that key. A missing row is recorded as a failure,
  // because the empty text returned could otherwise pass for an expected empty value.
  static std::string Valor(const reports::TListaReporte& w, long long clave, const std::string& campo) {
    for (std::size_t r = 0; r < w.Datos().filas.size(); ++r)
      if (ui::ValueToInt(w.Datos().Valor(r, "ClaveEmpleado")) == clave) return ui::ValueText(w.Datos().Valor(r, campo));
    ADD_FAILURE() << "no row " << clave;
    return {};
  }
};

TEST_F(ReporteEmpleadosTest, TheFullListNamesEveryCodedColumnOfTheFilteredEmployees) {
  reports::TfrmReporteEmpleados w(state_);
  Nuestros(w);
  ASSERT_EQ(Claves(w), (std::vector<long long>{8101, 8102}));
  struct Caso {
    long long clave;
    const char* campo;
    const char* valor;
  };
  // 8101 covers the stored codes, such as TipoRelacion 9 read as Otro. 8102 covers absence: with
  // no Sexo given it reads Masculino, and with no row in UsuariosTerminal it is still listed, with
  // an empty terminal name and No for the biometric flags.
  const std::vector<Caso> casos = {
      {8101, "Sexo", "Femenino"},        {8101, "Status", "Alta"},
      {8101, "TipoNomina", "Quincenal"}, {8101, "TipoContrato", "Honorarios"},
      {8101, "TipoRelacion", "Otro"},    {8101, "PagoPorHora", "Si"},
      {8101, "RedondeoTiempoExtra", "Medias Horas"},
      {8101, "NombreTerminal", "ANA R"}, {8101, "ZKFace", "Si"},
      {8101, "ZKFingerPrint9", "Si"},    {8101, "ZKFingerPrint10", "No"},
      {8101, "FechaDeFinDeLabores", ""}, {8101, "DescripcionDepartamento", "Dirección General"},
      {8102, "Sexo", "Masculino"},       {8102, "NombreTerminal", ""},
      {8102, "ZKFace", "No"},            {8102, "ZKFingerPrint9", "No"},
  };
  for (const Caso& c : casos) EXPECT_EQ(Valor(w, c.clave, c.campo), c.valor) << c.clave << " " << c.campo;

  // The same window is loaded again with status 2, so the two employees of the first load must be
  // gone from its rows.
  Nuestros(w, 2);
  ASSERT_EQ(Claves(w), std::vector<long long>{8103});
  EXPECT_EQ(Valor(w, 8103, "Status"), "Baja");
  EXPECT_EQ(Valor(w, 8103, "FechaDeFinDeLabores"), "30/06/2025 00:00:00");
  // A face template of 100 characters after trimming is no face.
  EXPECT_EQ(Valor(w, 8103, "ZKFace"), "No");
}

TEST_F(ReporteEmpleadosTest, OneChosenEmployeeKeepsToTheStatusAndTheOperatorsScope) {
  struct Caso {
    int departamentoDelOperador;
    int elegido;
    std::vector<long long> filas;
  };
  // Department 0 leaves the operator unrestricted. With scope 1, choosing 8102 gives nothing
  // because that employee is in department 2; choosing 8103 gives nothing even without a scope,
  // because the filter asks for status 0. The last two cases choose nobody and let the scope alone
  // pick the row.
  const std::vector<Caso> casos = {
      {0, 8102, {8102}}, {1, 8102, {}}, {1, 8101, {8101}}, {0, 8103, {}}, {1, 0, {8101}}, {2, 0, {8102}},
  };
  for (const Caso& c : casos) {
    state_.gClaveDepartamento = c.departamentoDelOperador;
    for (const bool abreviado : {false, true}) {
      // Held through the common base so that both lists go through the same cases and must give
      // the same rows.
      std::unique_ptr<reports::TListaEmpleados> w;
      if (abreviado) w = std::make_unique<reports::TfrmReporteEmpleadosAbreviado>(state_);
      else w = std::make_unique<reports::TfrmReporteEmpleados>(state_);
      Nuestros(*w, 0, c.elegido);
      EXPECT_EQ(Claves(*w), c.filas) << c.departamentoDelOperador << " " << c.elegido << " " << abreviado;
    }
  }
}

TEST_F(ReporteEmpleadosTest, ViewsShowTheirColumnsAndTheDesignsFill) {
  reports::TfrmReporteEmpleados full(state_);
  Nuestros(full);
  // The index is taken once and used again after the view changes, which works because a view
  // hides columns and does not remove them.
  const int terminal = full.gcRegistros->ColumnIndex("NombreTerminal");
  ASSERT_GE(terminal, 0);
  full.cbVista->SetItemIndex(1);
  EXPECT_FALSE(full.gcRegistros->ColumnAt(terminal).visible);
  EXPECT_TRUE(full.gcRegistros->ColumnAt(full.gcRegistros->ColumnIndex("CURP")).visible);
  full.cbVista->SetItemIndex(0);
  EXPECT_TRUE(full.gcRegistros->ColumnAt(terminal).visible);
  EXPECT_NE(full.PopupMenuImprimir->Find("mnuArchivo"), nullptr);

  reports::TfrmReporteEmpleadosAbreviado corto(state_);
  Nuestros(corto);
  EXPECT_EQ(Valor(corto, 8101, "Nombre2"), "Ana Ruiz Paz");
  EXPECT_LT(corto.Datos().Indice("Foto"), 0);
  EXPECT_EQ(corto.PopupMenuImprimir->Find("mnuArchivo"), nullptr);
  corto.cbVista->SetItemIndex(2);
  EXPECT_FALSE(corto.gcRegistros->ColumnAt(corto.gcRegistros->ColumnIndex("RFC")).visible);
  EXPECT_TRUE(corto.gcRegistros->ColumnAt(corto.gcRegistros->ColumnIndex("Nombre2")).visible);

  // Each design is filled with the data of its own window, since the two lists carry different
  // fields. Two employees must fit on a single page.
  const std::vector<std::pair<std::string, report::ReportData>> casos = {
      {reports::DisenoEmpleados(), full.DatosReporte()}, {reports::DisenoEmpleadosAbreviado(), corto.DatosReporte()}};
  for (const auto& [text, data] : casos) {
    auto design = std::make_shared<const report::ReportDesign>(report::ParseReportDesign(text));
    EXPECT_EQ(report::FillReport(design, data).pages.size(), 1u);
  }
}

}  // namespace
