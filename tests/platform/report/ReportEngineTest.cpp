#include <gtest/gtest.h>

#include <algorithm>

#include "ReportEngine.h"
#include "ReportError.h"
#include "SampleReport.h"

namespace marvek::report {
namespace {

std::vector<std::string> Texts(const FilledReport& r) {
  std::vector<std::string> texts;
  for (const auto& page : r.pages)
    for (const auto& item : page.items)
      if (!item.text.empty()) texts.push_back(item.text);
  return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

FilledReport Fill(const std::string& text, const ReportData& data) {
  return FillReport(std::make_shared<const ReportDesign>(ParseReportDesign(text)), data);
}

TEST(ReportEngine, GroupsTotalsAndPageCounters) {
  const FilledReport r = Fill(test::kSampleDesign, test::SampleData(20, "foto"));
  const auto texts = Texts(r);
  ASSERT_GE(r.pages.size(), 4u);
  const std::string total = std::to_string(r.pages.size());
  EXPECT_TRUE(Has(texts, "Página 1 de " + total));
  EXPECT_TRUE(Has(texts, "Página " + total + " de " + total));
  for (int e : {101, 102, 103, 201, 202, 203})
    EXPECT_TRUE(Has(texts, "Total empleado " + std::to_string(e) + ": 10:00 en 20 checadas")) << e;
  EXPECT_TRUE(Has(texts, "Total departamento 1: 30:00"));
  EXPECT_TRUE(Has(texts, "Total departamento 2: 30:00"));
  EXPECT_TRUE(Has(texts, "Total general: 60:00 en 120 checadas"));
  EXPECT_TRUE(Has(texts, "domingo 1 de marzo 2026"));
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Reporte de Checadas"), 1);  // the title once
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Comercial del Norte"), static_cast<long>(r.pages.size()));
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Activa"), 120 - 6);  // the first day's status is 'N'
  // Every item stays above the page footer's top or inside the footer.
  for (const auto& page : r.pages)
    for (const auto& item : page.items) EXPECT_LE(item.y + item.object->h, 279.4 - 10 + 1e-6);
}

TEST(ReportEngine, NewPagePerGroupAndEmptyData) {
  const std::string design =
      "report format=1\n"
      "band groupheader condition=ClaveEmpleado newpage=yes height=10\n"
      "text x=0 y=0 w=50 h=5 value=\"[ClaveEmpleado]\"\n"
      "band masterdata dataset=Checadas height=5\n"
      "text x=0 y=0 w=50 h=5 value=\"[Line#]\"\n"
      "band pagefooter height=5\n"
      "text x=0 y=0 w=50 h=5 value=\"[Count()] en página [Page#]\"\n";
  const FilledReport r = Fill(design, test::SampleData(2, ""));
  ASSERT_EQ(r.pages.size(), 6u);
  EXPECT_TRUE(Has(Texts(r), "2 en página 6"));
  // Without rows the report is one page.
  ReportData empty;
  empty.Add(DataSet("Checadas", {"ClaveEmpleado"}));
  EXPECT_EQ(Fill(design, empty).pages.size(), 1u);
}

// A design of several pages: each list begins on a page of its own.
TEST(ReportEngine, BandsThatStartANewPage) {
  ReportData data;
  DataSet sports("Deportes", {"Deporte"});
  sports.AddRow({"Futbol"});
  sports.AddRow({"Natación"});
  data.Add(std::move(sports));
  data.Add(DataSet("Pasatiempos", {"Pasatiempo"}));
  const FilledReport r = Fill(
      "report format=1\n"
      "band title height=10\ntext x=0 y=0 w=50 h=5 value=\"Datos Generales\"\n"
      "band dataheader newpage=yes height=6\ntext x=0 y=0 w=50 h=5 value=\"Deportes que practica:\"\n"
      "band masterdata dataset=Deportes height=5\ntext x=0 y=0 w=50 h=5 value=\"[Deporte]\"\n"
      "band dataheader newpage=yes height=6\ntext x=0 y=0 w=50 h=5 value=\"Pasatiempos:\"\n"
      "band masterdata dataset=Pasatiempos height=5\ntext x=0 y=0 w=50 h=5 value=\"[Pasatiempo]\"\n",
      data);
  ASSERT_EQ(r.pages.size(), 3u);
  EXPECT_EQ(r.pages[1].items.at(0).text, "Deportes que practica:");
  EXPECT_EQ(r.pages[1].items.at(2).text, "Natación");
  EXPECT_EQ(r.pages[2].items.size(), 1u);  // the heading of an empty list
}

TEST(ReportEngine, AnEmptyPictureFieldPrintsNothing) {
  const FilledReport r = Fill(test::kSampleDesign, test::SampleData(1, ""));
  for (const auto& page : r.pages)
    for (const auto& item : page.items) EXPECT_NE(item.object->kind, ReportObject::Kind::Image);
}

TEST(ReportEngine, DataTheDesignDoesNotHaveIsAnError) {
  EXPECT_THROW(Fill("report format=1\nband masterdata dataset=Otra height=5\n", test::SampleData(1, "")), ReportError);
  EXPECT_THROW(Fill("report format=1\nband masterdata dataset=Checadas height=5\n"
                    "text x=0 y=0 w=5 h=5 value=\"[NoExiste]\"\n",
                    test::SampleData(1, "")),
               ReportError);
  EXPECT_THROW(Fill("report format=1\nband masterdata dataset=Checadas height=5\n"
                    "barcode x=0 y=0 w=5 h=5 value=\"[DescripcionDepartamento]\"\n",  // "Producción"
                    test::SampleData(1, "")),
               ReportError);
}

TEST(ReportEngine, NamesMatchWithoutCaseAndReachOtherDataSets) {
  ReportData data;
  DataSet rows("Datos", {"NOMBRE"});
  rows.AddRow({"Ana"});
  rows.AddRow({"Luis"});
  data.Add(std::move(rows));
  DataSet company("frxUserDataSet", {"Empresa"});
  company.AddRow({"La Empresa"});
  data.Add(std::move(company));
  const FilledReport r = Fill("report format=1\nband masterdata dataset=datos height=5\n"
                              "text x=0 y=0 w=50 h=5 value=\"[nombre] - [Empresa] - [Datos.Nombre]\"\n",
                              data);
  EXPECT_TRUE(Has(Texts(r), "Ana - La Empresa - Ana"));
  EXPECT_TRUE(Has(Texts(r), "Luis - La Empresa - Luis"));
}

}  // namespace
}  // namespace marvek::report

namespace marvek::report {
namespace {

// A bar as wide as its row's value says, bounded to the page's measures.
TEST(ReportEngine, AnObjectTakesItsWidthFromTheData) {
  const std::string design =
      "report format=1\n"
      "band masterdata dataset=Perfil height=6\n"
      "box x=10 y=0 w=\"[Puntos * 5]\" h=4 fill=#FF0000\n"
      "text x=0 y=0 w=8 h=4 value=\"[Puntos]\"\n";
  DataSet perfil("Perfil", {"Puntos"});
  for (double puntos : {0.0, 4.0, 18.0, -3.0, 1000.0}) perfil.AddRow({puntos});
  ReportData data;
  data.Add(std::move(perfil));
  const FilledReport r = Fill(design, data);
  std::vector<double> widths;
  for (const auto& item : r.pages.at(0).items)
    if (item.object->kind == ReportObject::Kind::Box) widths.push_back(item.w);
    else EXPECT_EQ(item.w, 8);
  EXPECT_EQ(widths, (std::vector<double>{0, 20, 90, 0, 2000}));
  EXPECT_THROW(ParseReportDesign("report format=1\nband summary height=5\nbox x=0 y=0 w=\"[Puntos *]\" h=4\n"),
               ReportError);
}

}  // namespace
}  // namespace marvek::report
