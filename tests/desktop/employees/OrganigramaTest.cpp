// The organisation chart window: roots, children and siblings from the
// department catalogue, each department drawn once so that a cycle of
// parents ends, the message without a top department, zoom and rotation
// without a new read, and the picture saved as a bitmap and read back.
#include <gtest/gtest.h>

#include <QImage>

#include "GuiApplication.h"
#include "Organigrama.h"
#include "PersonnelFixture.h"

using namespace marvek;
using namespace marvek::employees;
using namespace marvek::test;

namespace {

class OrganigramaTest : public PersonnelTest {
protected:
  void Department(int clave, const std::string& name, int jerarquia, int padre, int titular = 0, int red = 255,
                  int green = 255, int blue = 255) {
    *admin_ << "Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento, Jerarquia, ClavePadre, "
               "Titular, Red, Green, Blue) Values (:c, :d, :j, :p, :t, :r, :g, :b)",
        soci::use(clave), soci::use(name), soci::use(jerarquia), soci::use(padre), soci::use(titular),
        soci::use(red), soci::use(green), soci::use(blue);
    admin_->commit();
  }
  // The departments drawn, in the order shown, each with its parent's department (0 for a root).
  std::vector<std::pair<int, int>> Drawn(const TfrmOrganigrama& w) {
    std::vector<std::pair<int, int>> out;
    for (int box : w.dxOrgChart->Order()) {
      const int parent = w.dxOrgChart->NodeAt(box).parent;
      out.emplace_back(w.DepartamentoDe(box), parent < 0 ? 0 : w.DepartamentoDe(parent));
    }
    return out;
  }
  void Hierarchy() {
    Exec("Delete From Departamentos");
    AddEmployee({7, "Ana", "Ruiz", "Paz"});
    Department(1, "Dirección", 2, 3, 7, 200, 30, 30);  // a root that names a parent inside its own tree
    Department(2, " Ventas ", 0, 1);
    Department(3, "Norte", 0, 2);
    Department(4, "Finanzas", 1, 1, 0, 30, 200, 30);  // "Directa": beside its parent, another root
    Department(5, "Sur", 0, 3);
    Department(6, "Uno", 0, 7);  // 6 and 7 are each other's parent and reach no root
    Department(7, "Dos", 0, 6);
    Department(8, "Solo", 0, 8);     // its own parent
    Department(9, "Filial", 2, 2);   // a root with a parent: drawn once, as a root
    Department(10, "Huérfano", 0, 99);
  }
};

}  // namespace

TEST_F(OrganigramaTest, EachDepartmentIsDrawnOnceWhateverItsParentsSay) {
  Hierarchy();
  TfrmOrganigrama w(state_);
  w.Show();
  // Opening draws the chart; "Refresh" draws it again from the table.
  const std::vector<std::pair<int, int>> drawn{{1, 0}, {2, 1}, {3, 2}, {5, 3}, {4, 0}, {9, 0}};
  EXPECT_EQ(Drawn(w), drawn);
  EXPECT_TRUE(w.dxOrgChart->Zoom());
  ui.Click(*w.btnRefresh);
  EXPECT_EQ(Drawn(w), drawn);
  const ui::OrgChart& chart = *w.dxOrgChart;
  const ui::OrgChart::Node& root = chart.NodeAt(chart.Roots()[0]);
  EXPECT_EQ(root.box.text, "Dirección\n\r\n\rAna Ruiz Paz");
  EXPECT_EQ(root.box.shape, ui::BoxShape::RoundRect);
  EXPECT_EQ(root.box.width, 180);
  EXPECT_EQ(root.box.fill, (ui::Colour{200, 30, 30}));
  EXPECT_TRUE(root.expanded);
  const ui::OrgChart::Node& ventas = chart.NodeAt(root.children[0]);
  EXPECT_EQ(ventas.box.text, "Ventas\n\r\n\r");
  EXPECT_EQ(ventas.box.shape, ui::BoxShape::Rectangle);
  EXPECT_EQ(ventas.box.width, 160);
  const ui::OrgChart::Node& finanzas = chart.NodeAt(chart.Roots()[1]);
  EXPECT_EQ(finanzas.box.height, 60);
  EXPECT_EQ(chart.Layout().boxes.size(), 6u);

  // Zoom and rotation change the picture, not what was read.
  Exec("Delete From Departamentos Where ClaveDepartamento = 5");
  ui.Click(*w.btnRotate);
  ui.Click(*w.btnZoom);
  EXPECT_TRUE(chart.Rotated());
  EXPECT_FALSE(chart.Zoom());
  EXPECT_EQ(chart.NodeCount(), 6);
  ui.Click(*w.btnRefresh);
  EXPECT_EQ(chart.NodeCount(), 5);
}

TEST_F(OrganigramaTest, WithoutATopDepartmentTheChartStaysEmpty) {
  Exec("Update Departamentos Set Jerarquia = 0");
  TfrmOrganigrama w(state_);
  w.Show();
  EXPECT_EQ(LastMessage(), "No hay departamentos con \"Más alta jerarquía\"");
  ui.Click(*w.btnRefresh);
  EXPECT_EQ(ui.MessageTexts().size(), 2u);
  EXPECT_EQ(w.dxOrgChart->NodeCount(), 0);
}

TEST_F(OrganigramaTest, TheChartIsSavedAsABitmapOfItsWholeSize) {
  Hierarchy();
  TfrmOrganigrama w(state_);
  w.Show();
  ui.Click(*w.btnRefresh);
  ui.AnswerFileDialog(std::nullopt);
  ui.Click(*w.btnExport);
  EXPECT_EQ(LastMessage(), "Seleccione un Nombre de Archivo");
  ASSERT_EQ(ui.FileDialogs().size(), 1u);
  EXPECT_EQ(ui.FileDialogs()[0].title, "Marvek 3 - Organigarma");
  EXPECT_EQ(ui.FileDialogs()[0].fileName, "Organigrama.bmp");
  EXPECT_NE(ui.FileDialogs()[0].folder.find("Exportaciones"), std::string::npos);
  EXPECT_TRUE(ui.OpenedDocuments().empty());

  const std::string path = dir_.File("Exportaciones/organigrama");  // the extension is added
  ui.AnswerFileDialog(path);
  ui.Click(*w.btnExport);
  ASSERT_EQ(ui.OpenedDocuments(), std::vector<std::string>{path + ".bmp"});
  report::EnsureGuiApplication();
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(path + ".bmp"), "BMP"));
  const ui::ChartLayout layout = w.dxOrgChart->Layout();
  EXPECT_EQ(image.width(), layout.width);
  EXPECT_EQ(image.height(), layout.height);
  // A root's colour left of its centred text, and white between the boxes.
  const auto& root = layout.boxes.front();
  EXPECT_EQ(image.pixelColor(root.x + 8, root.y + root.height / 2), QColor(200, 30, 30));
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
}
