// One working day through the real windows, as a person does it with mouse
// and keyboard on the offscreen platform: sign in, a department, a schedule,
// a calendar and a plan chosen through the pickers, an employee on that plan,
// an emulated terminal and its punches downloaded, then the day read back in
// the control grid and the attendance card, printed and exported.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPicture>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimeEdit>

#include <soci/soci.h>

#include "AppPath.h"
#include "AttendanceWindows.h"
#include "Clock.h"
#include "EmployeeWindows.h"
#include "MainMarvek.h"
#include "Organigrama.h"
#include "ProgramImages.h"
#include "QtApplication.h"
#include "ReportsWindows.h"
#include "SchedulesWindows.h"
#include "ReadBack.h"
#include "SignInFixture.h"
#include "SignInSession.h"
#include "TerminalEmulator.h"
#include "WidgetDriver.h"
#include "ZkHost.h"
#include "registry/Registry.h"
#include "support/PdfText.h"
#include "support/QtSignIn.h"
#include "support/QtWidgets.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using namespace marvek;
using namespace marvek::test;

namespace {

int argc = 1;
char program[] = "working_day_tests";
char* argv[] = {program, nullptr};

class WorkingDayTest : public SignInTest {
 protected:
  WorkingDayTest() : SignInTest(DateTime::FromParts(2026, 3, 11, 20, 0)) {
    SetRegistryFolder(dir_.File("config"));
    UseProgramImages();
    RegisterAttendanceWindows();
    RegisterSchedulesWindows();
    employees::RegisterEmployeeWindows();
    zkteco::RegisterZktecoWindows();
    reports::RegisterReportsWindows();
  }
  ~WorkingDayTest() override { ResetRegistryFolder(); }

  // Opens a module from its ribbon button on the tab of that caption.
  void Open(const char* tab, const char* button) {
    ASSERT_TRUE(ClickTab("PageControlCA", QString::fromUtf8(tab))) << tab;
    ASSERT_TRUE(Click(button)) << button;
  }
  void Close() {
    if (ui::Form* child = main_.dxTabbedMDIManager->ActiveChild()) child->Close();
    QApplication::processEvents();
  }
  std::string Text(const std::string& sql) {
    auto db = Admin();
    std::string value;
    soci::indicator ind;
    *db << sql, soci::into(value, ind);
    return ind == soci::i_ok ? value : std::string();
  }
  // The employee most steps use.
  static void AddRosa(soci::session& db) {
    db << "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, Status) "
          "Values (1, 'Rosa', 'Luna', 'Sol', 0)";
  }
  // Signs in and shows the main window; true once it has the keyboard.
  bool SignInAndShow() {
    if (!SignInWithPassword(session_, AdminPassword())) return false;
    main_.Show();
    return QTest::qWaitForWindowActive(Find<QWidget>("pnlTop")->window());
  }

  // The screen of a small office desktop, set before the application starts.
  struct Screen {
    explicit Screen(const std::string& file) { UseOffscreenScreen(file, 1024, 768); }
  } screen_{dir_.File("pantalla.json")};
  ui::qt::QtApplication app{argc, argv};
  ModalGuard guard_{120000};  // a window nobody closes must fail the test, not hang it
  TfrmMainMarvek main_;
  SignInSession session_{main_};
};

// "Imprimir" of the only design, in the menu itself, or of the first design's sub-menu, once the menu shows.
void ChooseImprimirWhenTheMenuShows() {
  QTimer::singleShot(0, [] {
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000)) return;
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    std::vector<QMenu*> menus{menu};
    for (QAction* action : menu->actions())
      if (action->menu()) menus.push_back(action->menu());
    for (QMenu* entries : menus)
      for (QAction* action : entries->actions())
        if (action->text() == "Imprimir") {
          menu->close();
          action->trigger();
          return;
        }
  });
}

// Whether what a widget paints holds TEXT whole: its painting recorded, then searched for the text as the
// recording stores it (UTF-16, high byte first).
bool PaintsWhole(QWidget* widget, const QString& text) {
  QPicture picture;
  widget->render(&picture);
  QByteArray stored;
  for (const QChar c : text) stored.append(static_cast<char>(c.unicode() >> 8)).append(static_cast<char>(c.unicode() & 0xff));
  return QByteArray(picture.data(), picture.size()).contains(stored);
}

// The right edge, in points, of each word of a PDF's first page that is one of WORDS.
std::vector<std::pair<std::string, double>> RightEdges(const std::string& pdf, const std::vector<std::string>& words) {
  const std::string html = PdfWordBoxes(pdf);
  std::vector<std::pair<std::string, double>> found;
  for (std::size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
    const std::size_t open = html.find('>', at), close = html.find("</word>", at);
    const std::string word = html.substr(open + 1, close - open - 1);
    const std::size_t xMax = html.find("xMax=\"", at);
    if (std::find(words.begin(), words.end(), word) != words.end())
      found.emplace_back(word, std::stod(html.substr(xMax + 6)));
  }
  return found;
}

}  // namespace

TEST_F(WorkingDayTest, ADayFromSignInToTheExportedControlGrid) {
  MessageAnswers boxes;
  // Sign in: the keyboard starts in the first empty field, the password.
  std::string focused;
  QTimer::singleShot(0, [&] {
    if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 5000)) {
      QApplication::activeModalWidget()->close();
      return;
    }
    focused = QApplication::focusWidget()->objectName().toStdString();
    QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(AdminPassword()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  const bool signedIn = session_.RunLogin();
  EXPECT_EQ(focused, "edPassword");
  ASSERT_TRUE(signedIn);
  main_.Show();
  QWidget* frame = Find<QWidget>("pnlTop")->window();
  EXPECT_TRUE(QTest::qWaitForWindowActive(frame)) << "the main window took no keyboard after the sign-in";

  // A department.
  Open("Catálogos", "btnDepartamentos");
  ASSERT_TRUE(Click("btnNuevo"));
  ASSERT_TRUE(Type("edDescripcionDepartamento", "Almacen Norte"));
  // The highest hierarchy, the last item, so that the chart has a root to draw.
  auto* jerarquia = Find<QComboBox>("cbJerarquia");
  ASSERT_NE(jerarquia, nullptr);
  QTest::keyClick(jerarquia, Qt::Key_End);
  ASSERT_TRUE(Click("btnGuardar"));
  const std::string departamento =
      Text("Select Cast(ClaveDepartamento As VarChar(10)) From Departamentos Where DescripcionDepartamento = 'Almacen Norte'");
  ASSERT_FALSE(departamento.empty()) << boxes.Last();
  Close();
  // The organisation chart shows the departments as it opens.
  Open("Catálogos", "btnOrganigrama");
  auto* organigrama = dynamic_cast<employees::TfrmOrganigrama*>(main_.dxTabbedMDIManager->ActiveChild());
  ASSERT_NE(organigrama, nullptr);
  EXPECT_GE(organigrama->dxOrgChart->NodeCount(), 1) << boxes.Last();
  SaveScreenshot(frame, SCREENSHOT_DIR, "WorkingDay-Organigrama");
  Close();

  // A Normal schedule 09:00-18:00 with lunch 14:00-15:00: every field of the group reachable.
  Open("Calendarios", "btnHorarios");
  ASSERT_TRUE(Click("btnNuevo"));
  ASSERT_TRUE(Type("edDescripcionHorario", "Turno de nueve"));
  // "Nuevo" keeps the type shown; the first item is "Normal".
  auto* tipo = Find<QComboBox>("cbTipo");
  ASSERT_NE(tipo, nullptr);
  QTest::keyClick(tipo, Qt::Key_Home);
  QApplication::processEvents();
  ASSERT_EQ(tipo->currentText().toStdString(), "Normal");
  for (const char* field : {"dtEntrada", "edHorasTurno", "edMinutosTurno", "dtSalida", "edEntradaAntes",
                            "edEntradaDespues", "edSalidaAntes", "edSalidaDespues", "edTolerancia",
                            "edToleranciaSalida", "dtEntradaComida", "edHorasComida", "edMinutosComida",
                            "dtSalidaComida", "edEntradaComidaAntes", "edEntradaComidaDespues", "edSalidaComidaAntes",
                            "edSalidaComidaDespues", "cbHorarioDeComidaAbierto", "edHorarioDeComidaAbiertoHora",
                            "edHorarioDeComidaAbiertoMinutos", "cbSalidaAutomatica"}) {
    QWidget* w = Find<QWidget>(field);
    EXPECT_TRUE(w && w->isVisible()) << field;
  }
  // The entry hour one up from the new schedule's 08:00; the lunch keeps its 14:00.
  ASSERT_TRUE(StepFirstSection("dtEntrada", 1));
  ASSERT_TRUE(Type("edHorasTurno", "9"));
  ASSERT_TRUE(Type("edMinutosTurno", "0"));
  ASSERT_TRUE(Type("edHorasComida", "1"));
  ASSERT_TRUE(Type("edMinutosComida", "0"));
  ASSERT_TRUE(Type("edTolerancia", "10"));
  EXPECT_EQ(Find<QTimeEdit>("dtSalida")->time(), QTime(18, 0));
  EXPECT_EQ(Find<QTimeEdit>("dtSalidaComida")->time(), QTime(15, 0));
  ASSERT_TRUE(Click("btnGuardar"));
  const std::string horario =
      Text("Select Cast(ClaveHorario As VarChar(10)) From Horarios Where DescripcionHorario = 'Turno de nueve'");
  ASSERT_FALSE(horario.empty()) << boxes.Last();
  EXPECT_EQ(Text("Select Cast(Tipo As VarChar(2)) || '|' || Cast(Cast(Entrada As Time) As VarChar(13)) || '|' || "
                 "Cast(Cast(Salida As Time) As VarChar(13)) || '|' || Cast(Cast(EntradaComida As Time) As VarChar(13)) "
                 "|| '|' || Cast(Cast(SalidaComida As Time) As VarChar(13)) || '|' || Cast(Tolerancia As VarChar(5)) "
                 "From Horarios Where ClaveHorario = " + horario),
            "0|09:00:00.0000|18:00:00.0000|14:00:00.0000|15:00:00.0000|10");
  Close();

  // A calendar: its days take the schedule from "Buscar Horario", one row at a time, or by its key.
  Open("Calendarios", "btnCalendarioDeAsistencia");
  ASSERT_TRUE(Click("btnNuevo"));
  ASSERT_TRUE(Type("edDescripcionCalendario", "Semana de oficina"));
  QTableView* dias = GridView("cxDias");
  ASSERT_NE(dias, nullptr);
  ASSERT_EQ(dias->model()->rowCount(), 7);
  const int tipoColumn = ColumnOf(dias, "Tipo"), claveColumn = ColumnOf(dias, "Clave H.");
  for (int row = 0; row < 6; ++row) {
    SCOPED_TRACE(row);
    QTest::mouseClick(dias->viewport(), Qt::LeftButton, {}, CellCentre(dias, row, tipoColumn));
    const bool picked = WithModal("gcHorarios", [] { Click("btnBuscaHorario"); }, [&] {
      QTableView* horarios = GridView("gcHorarios");
      ASSERT_NE(horarios, nullptr);
      const int at = RowOf(horarios, 0, QString::fromStdString(horario));
      ASSERT_GE(at, 0);
      // A double click hands the schedule back on even rows, Enter on the others.
      if (row % 2 == 0) {
        DoubleClickCell(horarios, at, 1);
      } else {
        QTest::mouseClick(horarios->viewport(), Qt::LeftButton, {}, CellCentre(horarios, at, 1));
        QTest::keyClick(horarios, Qt::Key_Return);
      }
      QApplication::processEvents();
      if (QWidget* still = QApplication::activeModalWidget(); still && still->findChild<QWidget*>("gcHorarios")) {
        ADD_FAILURE() << "the picker stayed open";
        still->close();
      }
    });
    EXPECT_TRUE(picked);
    EXPECT_EQ(CellText(dias, row, tipoColumn).toStdString(), "Normal");
    EXPECT_EQ(CellText(dias, row, claveColumn).toStdString(), horario);
  }
  // The last day by its schedule key typed into the "Clave H." cell.
  EditCell(dias, 6, claveColumn, QString::fromStdString(horario));
  EXPECT_EQ(CellText(dias, 6, tipoColumn).toStdString(), "Normal");
  EXPECT_EQ(CellText(dias, 6, ColumnOf(dias, "Entrada")).toStdString(), "09:00");
  ASSERT_TRUE(Click("btnGuardar"));
  const std::string calendario = Text(
      "Select Cast(ClaveCalendario As VarChar(10)) From CalendarioMaestro Where DescripcionCalendario = 'Semana de oficina'");
  ASSERT_FALSE(calendario.empty()) << boxes.Last();
  Close();

  // A plan on that calendar, chosen in its picker, for the days around today.
  Open("Calendarios", "btnPlanDeAsistencia");
  ASSERT_TRUE(Click("btnNuevo"));
  ASSERT_TRUE(Type("edDescripcionPlan", "Plan de oficina"));
  EXPECT_TRUE(WithModal("gcCalendarios", [] { Click("btnBuscaCalendario"); }, [&] {
    QTableView* calendarios = GridView("gcCalendarios");
    ASSERT_NE(calendarios, nullptr);
    const int at = RowOf(calendarios, 0, QString::fromStdString(calendario));
    ASSERT_GE(at, 0);
    DoubleClickCell(calendarios, at, 1);
  }));
  if (auto* generar = Find<QCheckBox>("cbGenerarDias"); generar && generar->isChecked())
    QTest::mouseClick(generar, Qt::LeftButton);
  ASSERT_TRUE(StepFirstSection("dtFechaINI", -2));
  ASSERT_TRUE(StepFirstSection("dtFechaFIN", 3));
  ASSERT_TRUE(Click("btnAplicar"));
  ASSERT_TRUE(Click("btnGuardar"));
  const std::string plan =
      Text("Select Cast(ClavePlan As VarChar(10)) From PlanAsistenciaMaestro Where DescripcionPlan = 'Plan de oficina'");
  ASSERT_FALSE(plan.empty()) << boxes.Last();
  // Yesterday and today are days of the plan, on the schedule.
  EXPECT_EQ(Text("Select Cast(Count(*) As VarChar(5)) From PlanAsistenciaDetalle Where ClavePlan = " + plan +
                 " And ClaveHorario = " + horario + " And Fecha In ('2026-03-10', '2026-03-11')"),
            "2");
  Close();

  // An employee on that plan and department: both keys typed, no Enter, then "Guardar".
  Open("Empleados", "btnEmpleados");
  // Before "Nuevo" the dates are empty and show so, not as 30/12/1899.
  EXPECT_EQ(Find<QDateEdit>("dtFechaDeContratacion")->text().trimmed().toStdString(), "");
  ASSERT_TRUE(Click("btnNuevo"));
  const std::string empleado = std::to_string(static_cast<long long>(Find<QDoubleSpinBox>("edClaveEmpleado")->value()));
  for (const char* date : {"dtFechaDeContratacion", "dtFechaDeNacimiento"}) {
    auto* box = Find<QDateEdit>(date);
    ASSERT_NE(box, nullptr) << date;
    EXPECT_EQ(box->date(), QDate(2025, 3, 11)) << date;
  }
  ASSERT_TRUE(Type("edNombre", "Rosa"));
  ASSERT_TRUE(Type("edApellidoPaterno", "Luna"));
  ASSERT_TRUE(ClickTab("pcExpediente", QString::fromUtf8("Ubicación")));
  ASSERT_TRUE(Type("edClaveDepartamento", QString::fromStdString(departamento)));
  ASSERT_TRUE(ClickTab("pcExpediente", "Control de Asistencia"));
  // The plan's box lies below the tab's attendance settings, out of view: the wheel scrolls the tab down to it.
  auto* clavePlan = Find<QWidget>("edClavePlan");
  ASSERT_NE(clavePlan, nullptr);
  EXPECT_TRUE(clavePlan->visibleRegion().isEmpty()) << "the plan's box shows without scrolling";
  for (int notch = 0; notch < 40 && clavePlan->visibleRegion().isEmpty(); ++notch) WheelOver(Find<QWidget>("lblNota"), -1);
  EXPECT_FALSE(clavePlan->visibleRegion().isEmpty());
  SaveScreenshot(frame, SCREENSHOT_DIR, "WorkingDay-EmpleadoPlan");
  ASSERT_TRUE(Type("edClavePlan", QString::fromStdString(plan)));
  SaveScreenshot(frame, SCREENSHOT_DIR, "WorkingDay-Empleado");
  ASSERT_TRUE(Click("btnGuardar"));
  EXPECT_EQ(boxes.Last(), "El registro ha sido Añadido");
  EXPECT_EQ(Text("Select Cast(ClavePlan As VarChar(10)) || '|' || Cast(ClaveDepartamento As VarChar(10)) || '|' || "
                 "Cast(Extract(Year From FechaDeContratacion) As VarChar(4)) From Empleados Where ClaveEmpleado = " +
                 empleado),
            plan + "|" + departamento + "|2025");
  Close();

  // The emulated terminal, registered in "Terminales" from what it answers to "Leer datos de la Terminal".
  zkem::emulator::TerminalState state = zkem::emulator::ExampleState(false);
  state.address = "127.0.0.2";
  state.port = 0;
  state.punches.clear();
  for (const auto& [day, times] : std::vector<std::pair<int, std::vector<std::pair<int, int>>>>{
           {10, {{9, 0}, {14, 0}, {15, 0}, {18, 0}}}, {11, {{8, 55}, {14, 2}, {14, 58}, {18, 5}}}})
    for (const auto& [hour, minute] : times) state.punches.push_back({empleado, 1, 0, {2026, 3, day, hour, minute, 0}, 0});
  zkem::emulator::TerminalEmulator terminal(state);
  terminal.Start();
  ASSERT_TRUE(ClickTab("PageControlCA", "ZKTeco"));
  QTest::mouseClick(Find<QAbstractButton>("btnTerminales"), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_TRUE(ClickPopupEntry("Terminales"));
  ASSERT_TRUE(QTest::qWaitFor([] { return Find<QWidget>("btnRegistroLibre") != nullptr; }, 30000));
  EXPECT_TRUE(WithModal("btnLeerDatosTerminal", [] { Click("btnRegistroLibre"); }, [&] {
    EXPECT_EQ(QApplication::activeModalWidget()->windowTitle().toStdString(), "Estaciones");
    ASSERT_TRUE(Type("edDescripcion", "Entrada principal"));
    ASSERT_TRUE(Type("edIP", QString::fromStdString(terminal.Address())));
    ASSERT_TRUE(Type("edPort", QString::number(terminal.Port())));
    ASSERT_TRUE(Click("btnLeerDatosTerminal"));
    EXPECT_FALSE(Find<QLineEdit>("edSerial")->text().isEmpty());
    ASSERT_TRUE(Click("btnGuardar"));
    QApplication::activeModalWidget()->close();
  }));
  EXPECT_EQ(Text("Select Cast(Count(*) As VarChar(5)) From Terminales Where IP = '" + terminal.Address() + "'"), "1")
      << boxes.Last();
  Close();

  // The punches downloaded in "Lectura de Registros".
  std::string status;
  EXPECT_TRUE(WithModal("cbLeerTodos", [] { Click("btnLecturaDeRegistros"); }, [&] {
    QTest::mouseClick(Find<QCheckBox>("cbLeerTodos"), Qt::LeftButton);
    QTest::mouseClick(Find<QCheckBox>("cbSelTerminales"), Qt::LeftButton);
    ASSERT_TRUE(Click("btnActualizarDB"));
    status = Find<QLabel>("pnlStatus")->text().toStdString();
    SaveScreenshot(QApplication::activeModalWidget(), SCREENSHOT_DIR, "WorkingDay-LecturaDeRegistros");
    QApplication::activeModalWidget()->close();
  }));
  EXPECT_EQ(status, "Proceso concluido. Total de Registros Nuevos: 8");
  terminal.Stop();

  // The control grid shows today's entry, lunch, exit and worked time.
  Open("Asistencia", "btnControlAsistencia");
  ASSERT_TRUE(Click("btnRefresh"));
  QTableView* control = GridView("gcRegistros");
  ASSERT_NE(control, nullptr);
  const int hoy = RowOf(control, ColumnOf(control, "Calendario"), "11/03/2026");
  ASSERT_GE(hoy, 0);
  const auto cell = [&](const char* title) { return CellText(control, hoy, ColumnOf(control, title)).toStdString(); };
  EXPECT_EQ(cell("Clave Empleado"), empleado);
  EXPECT_EQ(cell("Status"), "Asistencia");
  EXPECT_EQ(cell("Entrada"), "08:55:00");
  EXPECT_EQ(cell("Comida Inicio"), "14:02:00");
  EXPECT_EQ(cell("Comida Fin"), "14:58:00");
  EXPECT_EQ(cell("Salida"), "18:05:00");
  // Time before the planned entry is no work without overtime before entering.
  EXPECT_EQ(cell("Tiempo Trabajado"), "09:05");
  // Exported to a workbook under a name typed into the save dialog, and read back.
  EXPECT_TRUE(WithModal("fileNameEdit", [] { Click("pnlExportaExportaExcel"); },
                        [] { EXPECT_TRUE(AnswerSaveDialog("control-del-dia")); }));
  const std::string workbook = (std::filesystem::path(AppPath()) / "Exportaciones" / "control-del-dia.xls").string();
  ASSERT_TRUE(std::filesystem::exists(workbook)) << boxes.Last();
  // The row of today: every value of the row whose date cell is today's.
  const std::map<std::string, std::string> cells = ReadWithXlrd(workbook);
  const auto rowOf = [](const std::string& key) {  // "S0.AB12.value" -> "12"
    const std::size_t from = key.find('.') + 1, to = key.find('.', from);
    const std::string ref = key.substr(from, to - from);
    return ref.substr(ref.find_first_of("0123456789"));
  };
  std::string row;
  for (const auto& [key, value] : cells)
    if (key.ends_with(".datetime") && value.starts_with("2026-03-11")) row = rowOf(key);
  std::vector<std::string> today;
  for (const auto& [key, value] : cells)
    if (!row.empty() && key.starts_with("S0.") && (key.ends_with(".value") || key.ends_with(".datetime")) &&
        key.find_first_of("0123456789") != std::string::npos && rowOf(key) == row)
      today.push_back(value);
  ASSERT_FALSE(today.empty());
  std::string joined;
  for (const std::string& t : today) joined += t + "|";
  for (const char* expected : {"08:55", "14:02", "14:58", "18:05", "09:05", "Rosa Luna"})
    EXPECT_NE(joined.find(expected), std::string::npos) << expected << "\n" << joined;
  Close();

  // The attendance card: the key typed without Enter, then "Imprimir".
  Open("Asistencia", "btnTarjetaDeAsistencia");
  ASSERT_TRUE(Type("edClaveEmpleado", QString::fromStdString(empleado)));
  const std::filesystem::path exports = std::filesystem::path(AppPath()) / "Exportaciones";
  const auto pdfs = [&] {
    std::vector<std::filesystem::path> found;
    if (std::filesystem::exists(exports))
      for (const auto& f : std::filesystem::directory_iterator(exports))
        if (f.path().extension() == ".pdf") found.push_back(f.path());
    return found;
  };
  const std::size_t before = pdfs().size();
  QTimer::singleShot(0, [] {
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000)) return;
    ClickPopupPath({"Tarjeta de asistencia sin foto", "Imprimir"});
  });
  ASSERT_TRUE(Click("btnReportes"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return pdfs().size() > before; }, 30000)) << boxes.Last();
  EXPECT_EQ(Find<QLabel>("lblClaveEmpleado")->text().trimmed().toStdString(), empleado);
  EXPECT_EQ(Find<QLabel>("lblRegistroEntrada")->text().toStdString(), "08:55");
  EXPECT_EQ(Find<QLabel>("lblRegistroEntradaComida")->text().toStdString(), "14:02");
  EXPECT_EQ(Find<QLabel>("lblRegistroSalidaComida")->text().toStdString(), "14:58");
  EXPECT_EQ(Find<QLabel>("lblRegistroSalida")->text().toStdString(), "18:05");
  EXPECT_NE(Find<QLabel>("lblTiempoLaborado")->text().toStdString().find("09:05"), std::string::npos)
      << Find<QLabel>("lblTiempoLaborado")->text().toStdString();
  EXPECT_EQ(GridView("gcChecadas")->model()->rowCount(), 4);
  QTest::qWait(100);  // the grid redraws once the handlers are done
  SaveScreenshot(frame, SCREENSHOT_DIR, "WorkingDay-Tarjeta");
  const std::string card = PdfText(pdfs().back().string());
  for (const char* expected : {"Tarjeta de Asistencia", "Rosa Luna", "Checadas"})
    EXPECT_NE(card.find(expected), std::string::npos) << expected << "\n" << card;
  Close();

  // The attendance report, printed from its preview to a PDF named in the save dialog.
  ASSERT_TRUE(ClickTab("PageControlCA", "Asistencia"));
  QTest::mouseClick(Find<QAbstractButton>("btnReportesAsistencia"), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_TRUE(ClickPopupEntry("Asistencia"));
  ASSERT_TRUE(QTest::qWaitFor([] { return Find<QWidget>("gcAsistencia") != nullptr; }, 30000));
  ASSERT_TRUE(Click("btnRefresh"));
  std::string reportFile;  // in the folder the save dialog opens on
  // "Imprimir" is a menu: the design "Normal", then its "Imprimir".
  QTimer::singleShot(0, [] {
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000)) return;
    EXPECT_TRUE(ClickPopupPath({"Normal", "Imprimir"}));
  });
  // The menu's entry runs once the menu has closed: the opening waits for the preview to have been used.
  bool previewed = false;
  EXPECT_TRUE(WithModal("btnPDF", [&] {
    Click("btnImprimir");
    EXPECT_TRUE(QTest::qWaitFor([&] { return previewed; }, 30000));
  }, [&] {
    EXPECT_TRUE(WithModal("fileNameEdit", [] { Click("btnPDF"); },
                          [&] {
                            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                            ASSERT_NE(dialog, nullptr);
                            reportFile = dialog->directory().filePath("asistencia-del-dia.pdf").toStdString();
                            std::filesystem::remove(reportFile);
                            EXPECT_TRUE(AnswerSaveDialog("asistencia-del-dia.pdf"));
                          }));
    previewed = true;
    Click("btnCerrar");
  })) << boxes.Last();
  ASSERT_TRUE(std::filesystem::exists(reportFile)) << boxes.Last();
  const std::string report = PdfText(reportFile);
  std::filesystem::remove(reportFile);
  for (const char* expected : {"Rosa Luna", "08:55", "18:05"})
    EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
  Close();
}

// Every picker that the windows of a working day open hands its row back by
// the keyboard: a click on the row, then Enter; the opener shows what it got.
TEST_F(WorkingDayTest, EveryPickerHandsItsRowBackByEnter) {
  MessageAnswers boxes;
  {
    auto db = Admin();
    AddRosa(*db);
    db->commit();
  }
  ASSERT_TRUE(SignInAndShow());

  const struct {
    const char* tab;
    const char* window;
    const char* tabPage;  // the window's own tab that holds the opener, if any
    const char* opener;
    const char* shows;  // a label or field that the handed-back row fills
  } pickers[] = {
      {"Empleados", "btnEmpleados", "Ubicación", "sbSeleccionaDepartamentos", "lblDescripcionDepartamento"},
      {"Empleados", "btnEmpleados", "Ubicación", "sbSeleccionaPuestos", "lblDescripcionPuesto"},
      {"Empleados", "btnEmpleados", "Ubicación", "sbSeleccionaSucursales", "lblDescripcionSucursal"},
      {"Empleados", "btnEmpleados", "Dirección", "btnSeleccionaEstado", "lblEstado"},
      {"Empleados", "btnEmpleados", "Control de Asistencia", "btnBuscaPlan", "lblDescripcionPlan"},
      {"Empleados", "btnEmpleados", nullptr, "sbSeleccionaEmpleado", "lblClaveYNombre"},
      {"Calendarios", "btnPlanDeAsistencia", nullptr, "btnBuscaCalendario", "lblDescripcion"},
      {"Calendarios", "btnPlanDeAsistencia", nullptr, "btnBuscaHorario", "lblDescripcion"},
      {"Calendarios", "btnPlanDeAsistencia", nullptr, "btnBuscaPlan", "edDescripcionPlan"},
      {"Calendarios", "btnCalendarioDeAsistencia", nullptr, "btnBuscaCalendario", "edDescripcionCalendario"},
      {"Asistencia", "btnTarjetaDeAsistencia", nullptr, "sbSeleccionaEmpleado", "lblNombre"},
      {"Asistencia", "btnControlAsistencia", nullptr, "btnFiltarPeriodos", "lblPeriodo"},
  };
  for (const auto& p : pickers) {
    SCOPED_TRACE(std::string(p.window) + " " + p.opener);
    Open(p.tab, p.window);
    if (std::string(p.window) == "btnEmpleados") ASSERT_TRUE(Click("btnNuevo"));
    if (p.tabPage) ASSERT_TRUE(ClickTab("pcExpediente", QString::fromUtf8(p.tabPage)));
    const auto shown = [&] {
      if (auto* label = Find<QLabel>(p.shows)) return label->text().trimmed();
      if (auto* line = Find<QLineEdit>(p.shows)) return line->text().trimmed();
      return QString();
    };
    const QString before = shown();
    EXPECT_TRUE(PickFirstRowByEnter(p.opener)) << boxes.Last();
    EXPECT_NE(shown(), before);
    EXPECT_FALSE(shown().isEmpty());
    Close();
  }

  // The station picker of the quick registration loads the chosen terminal.
  {
    auto db = Admin();
    *db << "Insert Into Terminales (Estacion, Descripcion, IP, Port, Modelo, Serial, ADMS) "
           "Values (1, 'Recepción', '127.0.0.2', 4370, 'EMU-BW', 'EMUBW00001', 0)";
    db->commit();
  }
  ASSERT_TRUE(ClickTab("PageControlCA", "ZKTeco"));
  QTest::mouseClick(Find<QAbstractButton>("btnTerminales"), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_TRUE(ClickPopupEntry("Terminales"));
  ASSERT_TRUE(QTest::qWaitFor([] { return Find<QWidget>("btnRegistroLibre") != nullptr; }, 30000));
  EXPECT_TRUE(WithModal("btnSeleccionaEstaciones", [] { Click("btnRegistroLibre"); }, [] {
    EXPECT_TRUE(PickFirstRowByEnter("btnSeleccionaEstaciones"));
    EXPECT_EQ(Find<QLineEdit>("edSerial")->text().toStdString(), "EMUBW00001");
    QApplication::activeModalWidget()->close();
  }));
  Close();
}

// The keyboard and the mouse as a new operator uses them on the schedule
// and plan windows: digits typed right after a click or Tab fill a time
// box; the wheel over a box without the focus scrolls the form and leaves
// the value; one double click on a picker's row hands it back.
TEST_F(WorkingDayTest, TypedTimesTheWheelAndOneDoubleClick) {
  MessageAnswers boxes;
  ASSERT_TRUE(SignInAndShow());
  QWidget* frame = Find<QWidget>("pnlTop")->window();

  Open("Calendarios", "btnHorarios");
  ASSERT_TRUE(Click("btnNuevo"));
  auto* tipo = Find<QComboBox>("cbTipo");
  ASSERT_NE(tipo, nullptr);
  QTest::keyClick(tipo, Qt::Key_Home);
  QApplication::processEvents();
  // A click on the hours, then the digits of 09:30; Enter keeps them.
  auto* entrada = Find<QTimeEdit>("dtEntrada");
  ASSERT_NE(entrada, nullptr);
  auto* field = entrada->findChild<QLineEdit*>();
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(3, field->height() / 2));
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClicks(QApplication::focusWidget(), "0930");
  EXPECT_EQ(entrada->time(), QTime(9, 30));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(entrada->time(), QTime(9, 30));
  // Tab into the lunch start, then its digits.
  auto* comida = Find<QTimeEdit>("dtEntradaComida");
  ASSERT_NE(comida, nullptr);
  QWidget* before = PreviousTabStop(comida);
  ASSERT_NE(before, nullptr);
  before->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(before, Qt::Key_Tab);
  ASSERT_TRUE(comida->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
  QTest::keyClicks(QApplication::focusWidget(), "1330");
  EXPECT_EQ(comida->time(), QTime(13, 30));
  SaveScreenshot(frame, SCREENSHOT_DIR, "WorkingDay-HorarioTecleado");

  // The wheel over the lunch hours, which have no focus, scrolls the form.
  auto* horasComida = Find<QDoubleSpinBox>("edHorasComida");
  ASSERT_NE(horasComida, nullptr);
  auto* page = qobject_cast<QScrollArea*>(Find<QTabWidget>("dxTabbedMDIManager")->currentWidget());
  ASSERT_NE(page, nullptr);
  QScrollBar* bar = page->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "the schedule's form fits its tab: nothing to scroll";
  const double horas = horasComida->value();
  const int scrolled = bar->value();
  const int notch = scrolled == bar->maximum() ? 1 : -1;
  WheelOver(horasComida, notch);
  EXPECT_EQ(horasComida->value(), horas);
  EXPECT_NE(bar->value(), scrolled);
  EXPECT_FALSE(horasComida->hasFocus());
  // With the focus, the box takes the wheel and the form stays.
  QTest::mouseClick(horasComida, Qt::LeftButton);
  ASSERT_TRUE(horasComida->hasFocus());
  const int still = bar->value();
  WheelOver(horasComida, 1);
  EXPECT_EQ(horasComida->value(), horas + 1);
  EXPECT_EQ(bar->value(), still);
  Close();

  // One double click on a calendar that is not selected hands it back; the status line says how.
  // The main window sits at the bottom of the screen, so that the picker below its button must move up.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  frame->move(frame->x(), screen.bottom() + 1 - frame->frameGeometry().height());
  QApplication::processEvents();
  Open("Calendarios", "btnPlanDeAsistencia");
  // A date box takes its digits after a click on the day as well.
  auto* desde = Find<QDateEdit>("dtFechaINI");
  ASSERT_NE(desde, nullptr);
  auto* dateField = desde->findChild<QLineEdit*>();
  QTest::mouseClick(dateField, Qt::LeftButton, {}, QPoint(3, dateField->height() / 2));
  QTest::keyClicks(QApplication::focusWidget(), "02032026");
  EXPECT_EQ(desde->date(), QDate(2026, 3, 2));
  std::string chosen, hint;
  EXPECT_TRUE(WithModal("gcCalendarios", [] { Click("btnBuscaCalendario"); }, [&] {
    QTableView* calendarios = GridView("gcCalendarios");
    ASSERT_NE(calendarios, nullptr);
    ASSERT_GT(calendarios->model()->rowCount(), 0);
    // Placed below its button, and moved up as far as the screen needs.
    const QRect placed = QApplication::activeModalWidget()->frameGeometry();
    EXPECT_TRUE(screen.contains(placed))
        << placed.x() << ", " << placed.y() << " " << placed.width() << " x " << placed.height();
    if (auto* status = QApplication::activeModalWidget()->findChild<QStatusBar*>())
      for (QLabel* panel : status->findChildren<QLabel*>()) hint += panel->text().toStdString();
    const int last = calendarios->model()->rowCount() - 1;
    ASSERT_FALSE(calendarios->selectionModel()->isRowSelected(last, {}));
    chosen = CellText(calendarios, last, 1).trimmed().toStdString();
    SaveScreenshot(QApplication::activeModalWidget(), SCREENSHOT_DIR, "WorkingDay-SeleccionarCalendarios");
    DoubleClickAsAPerson(calendarios, last, 1);
    if (QWidget* still = QApplication::activeModalWidget(); still && still->findChild<QWidget*>("gcCalendarios")) {
      ADD_FAILURE() << "one double click left the picker open";
      still->close();
    }
  }));
  EXPECT_EQ(hint, ui::kPickHint);
  EXPECT_NE(Find<QLabel>("lblDescripcion")->text().toStdString().find(chosen), std::string::npos) << chosen;
  Close();
}

// The download of a terminal whose punches belong to an employee without a plan and to a key no
// employee has: nothing is stored, and the status tells the two reasons apart.
TEST_F(WorkingDayTest, TheDownloadCountsAnUnknownEmployeeApartFromOneWithoutPlan) {
  MessageAnswers boxes;
  zkem::emulator::TerminalState state = zkem::emulator::ExampleState(false);
  state.address = "127.0.0.2";
  state.port = 0;
  state.punches.clear();
  const DateTime today = Now();
  for (const auto& [id, hour] : std::vector<std::pair<std::string, int>>{{"1", 9}, {"777", 9}, {"777", 18}})
    state.punches.push_back({id, 1, 0, {today.Year(), today.Month(), today.Day(), hour, 0, 0}, 0});
  zkem::emulator::TerminalEmulator terminal(state);
  terminal.Start();
  {
    auto db = Admin();
    AddRosa(*db);
    const std::string ip = terminal.Address();
    const int port = terminal.Port();
    *db << "Insert Into Terminales (Estacion, Descripcion, IP, Port, Modelo, Serial, ADMS) "
           "Values (1, 'Entrada principal', :ip, :port, 'EMU-BW', 'EMUBW00001', 0)",
        soci::use(ip), soci::use(port);
    db->commit();
  }
  ASSERT_TRUE(SignInAndShow());

  ASSERT_TRUE(ClickTab("PageControlCA", "ZKTeco"));
  std::string status;
  EXPECT_TRUE(WithModal("cbLeerTodos", [] { Click("btnLecturaDeRegistros"); }, [&] {
    QTest::mouseClick(Find<QCheckBox>("cbLeerTodos"), Qt::LeftButton);
    QTest::mouseClick(Find<QCheckBox>("cbSelTerminales"), Qt::LeftButton);
    ASSERT_TRUE(Click("btnActualizarDB"));
    status = Find<QLabel>("pnlStatus")->text().toStdString();
    QApplication::activeModalWidget()->close();
  }));
  terminal.Stop();
  EXPECT_EQ(status,
            "Proceso concluido. Total de Registros Nuevos: 0. Sin registrar: 2 (empleado no registrado), 1 (sin plan de "
            "asistencia)")
      << boxes.Last();
  EXPECT_EQ(Text("Select Cast(Count(*) As VarChar(5)) From Checadas"), "0");
}

// Printed files go to the program folder's Exportaciones, and the screen says where each went: the card's
// PDF in the status line; the report's PDF is offered there under the report's name and today's date, and
// once written the preview says where it went.
TEST_F(WorkingDayTest, PrintedFilesGoToExportacionesAndTheScreenSaysWhere) {
  MessageAnswers boxes;
  {
    auto db = Admin();
    AddRosa(*db);
    db->commit();
  }
  ASSERT_TRUE(SignInAndShow());
  const std::filesystem::path exports = std::filesystem::path(AppPath()) / "Exportaciones";

  Open("Asistencia", "btnTarjetaDeAsistencia");
  ASSERT_TRUE(Type("edClaveEmpleado", "1"));
  const std::filesystem::path card = exports / ("TarjetaDeAsistencia-1-" + Now().Format("yyyyMMdd") + ".pdf");
  std::filesystem::remove(card);
  QTimer::singleShot(0, [] {
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000)) return;
    ClickPopupPath({"Tarjeta de asistencia sin foto", "Imprimir"});
  });
  ASSERT_TRUE(Click("btnReportes"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(card); }, 30000)) << boxes.Last();
  const QList<QLabel*> panels = Find<QWidget>("dxStatusBar")->findChildren<QLabel*>();
  ASSERT_FALSE(panels.isEmpty());
  EXPECT_EQ(panels.front()->text().toStdString(), "Archivo guardado en " + card.string());
  // Too long for the panel at the opening size, the line loses some of the folder and keeps the file's name.
  QTest::qWait(50);
  ASSERT_GT(panels.front()->fontMetrics().horizontalAdvance(panels.front()->text()), panels.front()->contentsRect().width());
  EXPECT_TRUE(PaintsWhole(panels.front(), QString::fromStdString(card.filename().string())));
  SaveScreenshot(Find<QWidget>("pnlTop")->window(), SCREENSHOT_DIR, "WorkingDay-TarjetaGuardada");
  std::filesystem::remove(card);
  Close();

  // The credential of an employee with a long name: in Exportaciones under the credential's name, the key and
  // today's date, and the whole name on the card.
  {
    auto db = Admin();
    *db << "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, Status) "
           "Values (601, 'Rosalinda Guadalupe', 'Bermúdez', 'Quintanilla', 0)";
    db->commit();
  }
  // The key box takes a key once "Nuevo" has opened the record; Enter loads the employee of that key.
  Open("Empleados", "btnEmpleados");
  ASSERT_TRUE(Click("btnNuevo"));
  ASSERT_TRUE(Type("edClaveEmpleado", "601"));
  ASSERT_TRUE(PressEnter("edClaveEmpleado"));
  const std::filesystem::path credential = exports / ("Credencial-601-" + Now().Format("yyyyMMdd") + ".pdf");
  std::filesystem::remove(credential);
  QTimer::singleShot(0, [] {
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000)) return;
    ClickPopupEntry("Imprimir");
  });
  ASSERT_TRUE(Click("btnImprimirCredencial"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(credential); }, 30000)) << boxes.Last();
  EXPECT_EQ(panels.front()->text().toStdString(), "Archivo guardado en " + credential.string());
  SaveScreenshot(Find<QWidget>("pnlTop")->window(), SCREENSHOT_DIR, "WorkingDay-CredencialGuardada");
  // The card's border lies 100 mm from the page's edge (its left margin and its width): 283.5 points.
  const std::vector<std::string> name{"Rosalinda", "Guadalupe", "Bermúdez", "Quintanilla"};
  const auto edges = RightEdges(credential.string(), name);
  EXPECT_EQ(edges.size(), name.size()) << PdfWordBoxes(credential.string());
  for (const auto& [word, right] : edges) EXPECT_LT(right, 283.5) << word;
  std::filesystem::remove(credential);
  Close();

  ASSERT_TRUE(ClickTab("PageControlCA", "Asistencia"));
  QTest::mouseClick(Find<QAbstractButton>("btnReportesAsistencia"), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_TRUE(ClickPopupEntry("Asistencia"));
  ASSERT_TRUE(QTest::qWaitFor([] { return Find<QWidget>("gcAsistencia") != nullptr; }, 30000));
  ASSERT_TRUE(Click("btnRefresh"));
  std::string folder, proposed, saved;
  bool previewed = false;
  ChooseImprimirWhenTheMenuShows();
  EXPECT_TRUE(WithModal("btnPDF", [&] {
    Click("btnImprimir");
    EXPECT_TRUE(QTest::qWaitFor([&] { return previewed; }, 30000));
  }, [&] {
    EXPECT_TRUE(WithModal("fileNameEdit", [] { Click("btnPDF"); }, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      folder = std::filesystem::weakly_canonical(dialog->directory().absolutePath().toStdString()).string();
      proposed = Find<QLineEdit>("fileNameEdit")->text().toStdString();
      EXPECT_TRUE(AnswerSaveDialog(QString::fromStdString(proposed)));
    }));
    saved = Find<QLabel>("pnlStatus")->text().toStdString();
    previewed = true;
    Click("btnCerrar");
  })) << boxes.Last();
  EXPECT_EQ(folder, std::filesystem::weakly_canonical(exports).string());
  EXPECT_EQ(proposed, "ReporteDeAsistenciaNormal-" + Now().Format("yyyyMMdd") + ".pdf");
  const std::filesystem::path file = exports / proposed;
  EXPECT_TRUE(std::filesystem::exists(file)) << boxes.Last();
  EXPECT_EQ(saved, "Archivo guardado en " + file.string());
  std::filesystem::remove(file);
  Close();
}

// A plan's range whose "a" lies before its "De" is refused as the other windows refuse theirs,
// and no day is added.
TEST_F(WorkingDayTest, APlanRefusesARangeThatEndsBeforeItStarts) {
  MessageAnswers boxes;
  ASSERT_TRUE(SignInAndShow());
  Open("Calendarios", "btnPlanDeAsistencia");
  ASSERT_TRUE(Click("btnNuevo"));
  ASSERT_TRUE(PickFirstRowByEnter("btnBuscaHorario")) << boxes.Last();
  if (auto* generar = Find<QCheckBox>("cbGenerarDias"); generar && generar->isChecked())
    QTest::mouseClick(generar, Qt::LeftButton);
  // "a" a year before "De": the year is the box's last section.
  auto* fin = Find<QDateEdit>("dtFechaFIN");
  ASSERT_NE(fin, nullptr);
  QTest::mouseClick(fin, Qt::LeftButton, {}, QPoint(8, fin->height() / 2));
  QTest::keyClick(fin, Qt::Key_End);
  QTest::keyClick(fin, Qt::Key_Down);
  QApplication::processEvents();
  ASSERT_LT(fin->date(), Find<QDateEdit>("dtFechaINI")->date());
  ASSERT_TRUE(Click("btnAplicar"));
  EXPECT_EQ(boxes.Last(), "Error en el rango de fechas");
  EXPECT_EQ(GridView("gcPlanAsistencia")->model()->rowCount(), 0);
  Close();
}
