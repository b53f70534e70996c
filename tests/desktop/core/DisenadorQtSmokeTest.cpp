// The report designer on real Qt widgets (offscreen platform): the design
// text is a multi-line editor whose edits reach the window, and the preview
// shows the rendered page.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>

#include "support/QtWidgets.h"
#include "DisenadorReporte.h"
#include "PictureView.h"
#include "QtApplication.h"
#include "ReportKeys.h"
#include "SampleReport.h"
#include "Tables.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

namespace marvek {
namespace {

int argc = 1;
char program[] = "report_designer_qt_smoke_tests";
char* argv[] = {program, nullptr};

using marvek::test::Widget;

TEST(DisenadorQtSmokeTest, EditorAndPreviewFollowTheDesign) {
  test::TempDir folder;
  test::PrepareProgramFolder(folder);
  test::TestDatabase database;
  auto db = database.Open();
  *db << schema::CreateTableDdl(schema::Table("Reportes"));
  db->commit();
  ui::qt::QtApplication app{argc, argv};
  const report::ReportData data = report::test::SampleData(2, "");
  report::DesignerSession session(report::kReporteChecadas, report::test::kSampleDesign, data, "Checadas");

  TfrmDisenadorReporte window(session, *db);
  window.Show();
  QApplication::processEvents();
  auto* editor = Widget<QPlainTextEdit>("memDiseno");
  auto* preview = Widget<ui::qt::PictureView>("imgVistaPrevia");
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(editor->toPlainText().toStdString(), session.Text());
  EXPECT_FALSE(preview->Picture().isNull());

  editor->setPlainText("report format=1\nband title\n");
  QApplication::processEvents();
  EXPECT_EQ(window.memDiseno->Text(), "report format=1\nband title\n");
  EXPECT_NE(window.lblError->Caption().find("línea 2"), std::string::npos);
  EXPECT_NE(Widget<QLabel>("lblError")->text().toStdString().find("línea 2"), std::string::npos);
}

}  // namespace
}  // namespace marvek
