// The personnel-page pattern, on the work history page: every field saved
// and loaded back with the rows renumbered, an empty date stored empty, the
// delete-and-insert save in one transaction, the operator's scope, the
// question before unsaved edits are dropped, and the report.
#include <gtest/gtest.h>

#include "DesignRight.h"
#include "Expedientes.h"
#include "HistoriaLaboral.h"
#include "PersonnelFixture.h"

using namespace marvek;
using namespace marvek::employees;
using namespace marvek::test;

namespace {

// The two employees sit in different departments, Ana (7) in 3 and Luis (8) in 4, and the scope
// test depends on that difference. Neither has a stored job at the start, so whatever a test finds
// in HistoriaLaboral was put there by that test.
class HistoriaLaboralTest : public PersonnelTest {
protected:
  HistoriaLaboralTest() {
    AddEmployee({7, "Ana", "Ruiz", "Paz", 3});
    AddEmployee({8, "Luis", "Soto", "Lara", 4});
  }
  // Rows count from 0 and empresa goes through the grid as an operator's edit, so the page counts
  // itself as modified afterwards. A failed ASSERT here records the failure but returns from this
  // helper only; the calling test runs on.
  void Job(TfrmHistoriaLaboral& w, int row, const std::string& empresa) {
    ASSERT_TRUE(ui.EditCell(*w.gcHistoriaLaboral, row, w.historia->Column("Empresa"), empresa));
  }
  // Gives the employee's rows as "ID:Empresa" pairs, for instance "1:Uno,2:Dos". The inner Select
  // sorts by ID before List joins the rows, so the text has a fixed order to compare with. Blanks
  // around a name stay visible in the result.
  std::string Stored(int clave) {
    return Text("Select Cast(List(ID || ':' || Empresa, ',') As VarChar(2000)) From (Select ID, Empresa From HistoriaLaboral "
                "Where ClaveEmpleado = " + std::to_string(clave) + " Order By ID)");
  }
};

}  // namespace

TEST_F(HistoriaLaboralTest, EveryFieldIsSavedAndLoadedBackWithTheRowsRenumbered) {
  TfrmHistoriaLaboral w(state_);
  w.Show();
  EXPECT_EQ(w.pcPaginas->ActivePageIndex(), 1);
  // The grid has its 40 rows before any employee is loaded, which lets a test fill rows 1, 4 and 6
  // and leave gaps between them.
  EXPECT_EQ(w.gcHistoriaLaboral->RowCount(), 40);
  ASSERT_TRUE(w.TraeEmpleado(7)) << ::testing::PrintToString(ui.MessageTexts()) << Log();
  EXPECT_EQ(w.lblClaveYNombre->Caption(), "  7 | Ana Ruiz Paz");
  ui::Grid& g = *w.gcHistoriaLaboral;
  NumberedList& h = *w.historia;
  // The blanks around the name are deliberate: they must come through the save and the reload
  // unchanged, although a name of nothing but blanks is treated as no name.
  Job(w, 1, " Acme ");
  ui.EditCell(g, 1, h.Column("Puesto"), std::string("Analista"));
  ui.EditCell(g, 1, h.Column("Ingreso"), ui::Date{2010, 3, 1});
  ui.EditCell(g, 1, h.Column("Salida"), ui::Date{2015, 6, 30});
  ui.EditCell(g, 1, h.Column("SueldoINI"), 1234.5);
  ui.EditCell(g, 1, h.Column("SueldoFIN"), 2500.25);
  ui.EditCell(g, 1, h.Column("Separacion"), std::string("Cambio"));
  ui.EditCell(g, 1, h.Column("JefeInmediato"), std::string("Rosa"));
  ui.EditCell(g, 1, h.Column("Contacto"), std::string("555 1234"));
  Job(w, 4, "Beta");  // no dates, no salaries
  Job(w, 6, "   ");   // only blanks: not a job
  // A filled position does not turn row 6 into a job; the company name alone decides, so this text
  // must not reach the table.
  ui.EditCell(g, 6, h.Column("Puesto"), std::string("ignorado"));
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(LastMessage(), "El registro ha sido Actualizado");
  // The stored ID is the grid row plus one: row 1 becomes 2 and row 4 becomes 5. Row 6 has only a
  // blank company and leaves no trace.
  EXPECT_EQ(Stored(7), "2: Acme ,5:Beta");
  // Joining the columns in SQL compares the whole row at once. Dates appear in the database's own
  // timestamp text and salaries with the four decimals their columns keep, so 1234.5 reads
  // 1234.5000.
  EXPECT_EQ(Text("Select Puesto || '|' || Ingreso || '|' || Salida || '|' || SueldoINI || '|' || SueldoFIN || '|' || "
                 "Separacion || '|' || JefeInmediato || '|' || Contacto From HistoriaLaboral Where ID = 2"),
            "Analista|2010-03-01 00:00:00.0000|2015-06-30 00:00:00.0000|1234.5000|2500.2500|Cambio|Rosa|555 1234");
  // A job without dates stores none, and no salary as 0.
  EXPECT_EQ(Count("Select Count(*) From HistoriaLaboral Where ID = 5 And Ingreso Is Null And Salida Is Null "
                  "And SueldoINI = 0 And SueldoFIN = 0"),
            1);
  // One save writes one audit event naming the employee, although it stored two jobs.
  EXPECT_EQ(Count("Select Count(*) From Bitacora Where ClaveConcepto = 78 And Referencia = 'Empleado: 7'"), 1);

  // Loading the other employee empties the rows first, so the values checked after 7 is loaded
  // again come from the database and are not left over on the screen.
  ASSERT_TRUE(w.TraeEmpleado(8));
  EXPECT_EQ(TrimmedText(h.Cell(0, "Empresa")), "");
  ASSERT_TRUE(w.TraeEmpleado(7));
  EXPECT_EQ(ui::ValueText(h.Cell(0, "Empresa")), " Acme ");
  EXPECT_EQ(h.Cell(0, "Ingreso"), ui::Value(ui::Date{2010, 3, 1}));
  EXPECT_EQ(ui::ValueToDouble(h.Cell(0, "SueldoFIN")), 2500.25);
  // Loading packs the jobs from the top in ID order: the jobs stored as 2 and 5 now fill rows 0
  // and 1, and the gaps are gone.
  EXPECT_EQ(ui::ValueText(h.Cell(1, "Empresa")), "Beta");
  // A null date loads as a cell without a value, not as some default date that the next save would
  // store.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(h.Cell(1, "Salida")));
  // Filling the grid from the database must not count as an edit, or the next load would ask about
  // changes nobody made.
  EXPECT_FALSE(w.Modificado());
  // A save without edits still deletes and inserts the rows, so the new IDs follow the packed
  // rows: 2 and 5 become 1 and 2.
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(Stored(7), "1: Acme ,2:Beta");

  // "Suprimir" clears the row; the job goes at the next save.
  g.SetFocusedRow(0);
  ui.ChooseMenu(*h.mnuSuprimir);
  // The cleared row holds a date in Ingreso rather than no value. That date never reaches the
  // table, since a row without a company is not saved.
  EXPECT_EQ(h.Cell(0, "Ingreso"), ui::Value(ui::Date{2024, 7, 20}));
  EXPECT_EQ(Stored(7), "1: Acme ,2:Beta");
  ui.Click(*w.btnGuardar);
  // Beta stays in grid row 1 and so keeps ID 2; the gap left by the cleared row closes only after
  // a reload followed by another save.
  EXPECT_EQ(Stored(7), "2:Beta");
}

TEST_F(HistoriaLaboralTest, AFailedInsertLeavesTheStoredJobsAsTheyWere) {
  TfrmHistoriaLaboral w(state_);
  w.Show();
  ASSERT_TRUE(w.TraeEmpleado(7));
  Job(w, 0, "Uno");
  Job(w, 1, "Dos");
  ui.Click(*w.btnGuardar);
  ASSERT_EQ(Stored(7), "1:Uno,2:Dos");
  // From here on an insert with FALLA as the company fails in the database. That name goes in the
  // second row, so the save breaks after the delete and one insert have already run.
  FailInsertsWhere("HistoriaLaboral", "Empresa", "FALLA");
  Job(w, 0, "Nuevo");
  Job(w, 1, "FALLA");
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(LastMessage(), "Error al actualizar los datos");
  EXPECT_EQ(ui.Messages().back().request.kind, ui::MessageKind::Error);
  // The delete and the first insert went back with the failed one.
  EXPECT_EQ(Stored(7), "1:Uno,2:Dos");
  EXPECT_NE(Log().find("|Historia Laboral|Error al modificar al Empleado en la DB|Error: |"), std::string::npos);
  // The one event belongs to the first save; the failed save must not leave a record of a change
  // that did not happen.
  EXPECT_EQ(Count("Select Count(*) From Bitacora Where ClaveConcepto = 78"), 1);
  // The edits stay on the screen, so the save can be tried again.
  EXPECT_EQ(ui::ValueText(w.historia->Cell(0, "Empresa")), "Nuevo");
  // The page must still count as modified after the failure, so that leaving it asks before the
  // edits are lost.
  EXPECT_TRUE(w.Modificado());
}

TEST_F(HistoriaLaboralTest, TheChecksBeforeASave) {
  TfrmHistoriaLaboral w(state_);
  w.Show();
  // No employee has been loaded yet, so the save must stop at the missing key, before it reaches
  // the tables.
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(LastMessage(), "Seleccione el Registro que desea Modificar");
  ASSERT_TRUE(w.TraeEmpleado(7));
  // The employee disappears after being loaded. The save has to look the key up again and not rely
  // on the earlier load.
  Exec("Delete From Empleados Where ClaveEmpleado = 7");
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(LastMessage(), "Necesita dar primero de alta al Empleado en Emplados");
  ui.ClearMessages();
  EXPECT_FALSE(w.TraeEmpleado(99));
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"La clave de Empleado 99 no ha sido registrada"});
  // An unregistered key unloads the page: 7 was loaded before this call and the loaded key is now
  // 0. A key refused for scope behaves differently and keeps the employee that was there.
  EXPECT_EQ(w.ClaveCargada(), 0);
}

// A page whose rows cannot be read is not left loaded, so a save cannot replace the stored rows with blanks.
TEST_F(HistoriaLaboralTest, APageThatCannotBeReadIsNotLeftLoaded) {
  Exec("Insert Into HistoriaLaboral (ClaveEmpleado, ID, Empresa) Values (7, 1, 'Guardada')");
  // Without this column the page's read fails while the row itself remains. Stored() reads just ID
  // and Empresa, so it can still show what the table holds.
  Exec("Alter Table HistoriaLaboral Drop Contacto");
  TfrmHistoriaLaboral w(state_);
  w.Show();
  EXPECT_FALSE(w.TraeEmpleado(7));
  EXPECT_EQ(LastMessage(), "Error al leer la tabla Historia Laboral");
  EXPECT_EQ(w.ClaveCargada(), 0);
  ui.Click(*w.btnGuardar);
  // With the loaded key at 0 the save ends at its first check. Had 7 stayed loaded over an empty
  // grid, the delete-and-insert save would have wiped the stored job.
  EXPECT_EQ(LastMessage(), "Seleccione el Registro que desea Modificar");
  EXPECT_EQ(Stored(7), "1:Guardada");
}

TEST_F(HistoriaLaboralTest, AKeyOutsideTheOperatorsScopeIsRefusedOnLoadAndOnSave) {
  TfrmHistoriaLaboral w(state_);
  w.Show();
  SetScope(3);
  ASSERT_TRUE(w.TraeEmpleado(7));
  EXPECT_FALSE(w.TraeEmpleado(8));
  // The refusal comes before the page changes, so the employee loaded earlier stays on it.
  EXPECT_EQ(w.ClaveCargada(), 7);
  EXPECT_EQ(LastMessage(), "Usted solo puede modificar empleados del Departamento 3");
  // The employee moved to another department meanwhile: the save is refused too.
  Job(w, 0, "Acme");
  Exec("Update Empleados Set ClaveDepartamento = 4 Where ClaveEmpleado = 7");
  // Clearing the messages lets the count below cover this save alone: one message, the refusal,
  // with no success text after it.
  ui.ClearMessages();
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(ui.MessageTexts().size(), 1u);
  EXPECT_EQ(Count("Select Count(*) From HistoriaLaboral"), 0);
}

TEST_F(HistoriaLaboralTest, UnsavedEditsAreKeptUnlessTheOperatorDropsThem) {
  TfrmHistoriaLaboral w(state_);
  w.Show();
  ASSERT_TRUE(w.TraeEmpleado(7));
  EXPECT_TRUE(w.TraeEmpleado(8)) << "nothing edited: no question";
  EXPECT_TRUE(ui.Messages().empty());
  Job(w, 0, "Acme");
  // Answers are scripted before the action that raises the question. After No the load returns
  // false, and both the loaded key 8 and the edited cell stay as they were.
  ui.AnswerMessages({ui::Answer::No});
  EXPECT_FALSE(w.TraeEmpleado(7));
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].request.buttons, ui::Buttons::YesNo);
  EXPECT_EQ(w.ClaveCargada(), 8);
  EXPECT_EQ(ui::ValueText(w.historia->Cell(0, "Empresa")), "Acme");
  // Closing asks the same.
  ui.AnswerMessages({ui::Answer::No});
  ui.CloseBox(w);
  EXPECT_TRUE(w.IsShown());
  ui.AnswerMessages({ui::Answer::Yes});
  EXPECT_TRUE(w.TraeEmpleado(7));
  EXPECT_EQ(w.ClaveCargada(), 7);
  // Acme was typed on the page of employee 8 and never saved. After Yes it must not linger in the
  // rows shown for employee 7.
  EXPECT_EQ(TrimmedText(w.historia->Cell(0, "Empresa")), "");
}

TEST_F(HistoriaLaboralTest, TheReportListsTheStoredJobs) {
  TfrmHistoriaLaboral w(state_);
  w.Show();
  ui.ChooseMenu(*w.mnuImprimir);
  EXPECT_EQ(LastMessage(), "Seleccione un Empleado");
  ASSERT_TRUE(w.TraeEmpleado(7));
  Job(w, 0, "Acme");
  ui.EditCell(*w.gcHistoriaLaboral, 0, w.historia->Column("Ingreso"), ui::Date{2010, 3, 1});
  ui.EditCell(*w.gcHistoriaLaboral, 0, w.historia->Column("SueldoINI"), 1234.5);
  ui.Click(*w.btnGuardar);
  // The report text shows values in their printed form: 2010-03-01 as "01 mar 2010" and 1234.5 as
  // "$1,234.50". Finding "Página 2" shows that the report runs past its first page.
  const std::string text = ReportText(w);
  for (const char* expected : {"Datos Generales", "7 Ana Ruiz Paz", "Historia Laboral", "Empresa o Institución",
                               "Acme", "01 mar 2010", "$1,234.50", "Página 2"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(HistoriaLaboralTest, DesigningAndGoingBackToTheBuiltInDesign) {
  TfrmHistoriaLaboral w(state_);
  w.Show();
  ui.ChooseMenu(*w.mnuDisenar);
  EXPECT_EQ(LastMessage(), "Seleccione un Empleado");
  ASSERT_TRUE(w.TraeEmpleado(7));
  // The designer opens on the built-in design; answering No stores nothing.
  std::string shown;
  // The handler must be set before the menu is chosen, because the designer is modal and runs
  // inside that call. It also fills shown, which the second handler uses again as its starting
  // text.
  ui.OnModal([&](ui::Form& designer) {
    shown = designer.Get<ui::Memo>("memDiseno").Text();
    // The added line makes the text differ from the design that was opened, so closing the
    // designer has a change to ask about.
    ui.Type(designer.Get<ui::Memo>("memDiseno"), shown + "# cambio\n");
    ui.AnswerMessages({ui::Answer::No});
    ui.CloseBox(designer);
  });
  ui.ChooseMenu(*w.mnuDisenar);
  // The built-in text names this page's own dataset, which shows that the designer opened the
  // right design.
  EXPECT_NE(shown.find("dataset=frxDBDatasetHistoriaLaboral"), std::string::npos);
  EXPECT_EQ(Count("Select Count(*) From Reportes Where ClaveReporte = -33"), 0);
  // Yes stores it under the page's key; "Original" removes it again.
  ui.OnModal([&](ui::Form& designer) {
    ui.Type(designer.Get<ui::Memo>("memDiseno"), shown + "# cambio\n");
    ui.AnswerMessages({ui::Answer::Yes});
    ui.CloseBox(designer);
  });
  ui.ChooseMenu(*w.mnuDisenar);
  EXPECT_EQ(Count("Select Count(*) From Reportes Where ClaveReporte = -33"), 1);
  ui.ChooseMenu(*w.mnuOriginal);
  EXPECT_EQ(Count("Select Count(*) From Reportes Where ClaveReporte = -33"), 0);
}

TEST_F(HistoriaLaboralTest, OnlyTheDesignRightReplacesOrRemovesTheSharedDesigns) {
  // Stored designs share one table, keyed by page: -33 is the work history page and -1 the record
  // window. Both start with a row, so a removal that slips through would show in the count.
  Exec("Insert Into Reportes (ClaveReporte, Reporte) Values (-33, 'propio')");
  Exec("Insert Into Reportes (ClaveReporte, Reporte) Values (-1, 'propio')");
  TfrmHistoriaLaboral page(state_);
  page.Show();
  ASSERT_TRUE(page.TraeEmpleado(7));
  TfrmExpedientes record(state_);
  record.Show();
  state_.gPermisos = std::string(100, '1');
  // The permissions are a string of '1' and '0' characters. The right's number counts from 1 and
  // the string from 0, hence the minus one. The other rights stay granted, so the refusal can come
  // only from this one.
  state_.gPermisos[kDerechoDisenos - 1] = '0';
  for (ui::MenuItem* item : {page.mnuDisenar, page.mnuOriginal, record.mnuDisenar, record.mnuOriginal}) {
    ui.ClearMessages();
    ui.ChooseMenu(*item);  // a designer opened here would fail the test: no modal is scripted
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"No tiene permiso para cambiar los diseños de los reportes"})
        << item->Name();
  }
  EXPECT_EQ(Count("Select Count(*) From Reportes Where ClaveReporte In (-33, -1)"), 2);
  state_.gPermisos[kDerechoDisenos - 1] = '1';
  // With the right restored, the same menu items work on the same open windows, so the permission
  // is read at each choice and not once when the window opens.
  ui.ChooseMenu(*page.mnuOriginal);
  ui.ChooseMenu(*record.mnuOriginal);
  EXPECT_EQ(Count("Select Count(*) From Reportes Where ClaveReporte In (-33, -1)"), 0);
}

TEST_F(HistoriaLaboralTest, ThePhotosTabShowsTheJpegPhotosAndLogsAnyOther) {
  // A JPEG starts with the bytes FF D8 FF, so the first photo passes and the second, 01 02, does
  // not. FotoActiva = 1 picks Foto1 as the active photo.
  Exec("Insert Into UsuariosTerminal (ID, Nombre, FotoActiva, Foto1, Foto2) Values (7, 'Ana', 1, x'FFD8FF00', x'0102')");
  TfrmHistoriaLaboral w(state_);
  w.Show();
  ASSERT_TRUE(w.TraeEmpleado(7));
  EXPECT_EQ(w.imgFoto1->Data(), (std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0x00}));
  EXPECT_EQ(w.imgFotoActiva->Data(), w.imgFoto1->Data());
  EXPECT_TRUE(w.imgFoto2->Empty());
  EXPECT_NE(Log().find("|Historia Laboral|Formato de foto no soportado. Use JPG|ID: 7|Error"), std::string::npos)
      << Log();
  // The rest of the employee loads all the same.
  EXPECT_EQ(w.ClaveCargada(), 7);
  ASSERT_TRUE(w.TraeEmpleado(8));
  // Employee 8 has no photo row, so the pictures of employee 7 must be cleared and not left under
  // another name.
  EXPECT_TRUE(w.imgFoto1->Empty());
}
