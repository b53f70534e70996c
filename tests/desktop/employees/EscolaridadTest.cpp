// The schooling page: the four lists saved in one transaction and loaded
// back renumbered, the rules for filled rows, the languages picker writing
// its row, "Suprimir", and the report with the four lists.
#include <gtest/gtest.h>

#include "CataloguePickers.h"
#include "Escolaridad.h"
#include "PersonnelFixture.h"

using namespace marvek;
using namespace marvek::employees;
using namespace marvek::test;

namespace {

// Employee 7 is added before each test, and the Rows helper reads that key alone.
class EscolaridadTest : public PersonnelTest {
protected:
  EscolaridadTest() { AddEmployee({7, "Ana", "Ruiz", "Paz"}); }
  // Rows are counted from 0 here, while the stored ID counts from 1: row 4 is saved as ID 5. The
  // assertion only says that the edit could be made. A value the list refuses, such as 150 per
  // cent, passes here and leaves the cell empty.
  void Edit(NumberedList& list, int row, const std::string& field, ui::Value value) {
    ASSERT_TRUE(ui.EditCell(*list.grid, row, list.Column(field), std::move(value))) << field;
  }
  // The language of the picker's first row whose key is the given one.
  void PickLanguage(TfrmEscolaridad& w, int row, long long key) {
    // The handler is set before the click, because the click opens the picker and does not return
    // until it is closed. The key is looked for in the picker's column 0, so its position in the
    // list does not matter, and the double click both chooses and closes.
    ui.OnModal([&, key](ui::Form& form) {
      auto& p = dynamic_cast<CataloguePicker&>(form);
      const int at = p.gcLista->FindRow(0, ui::Value(key));
      ASSERT_GE(at, 0);
      ui.DoubleClickRow(*p.gcLista, at);
    });
    ui.ClickCell(*w.gcIdiomas, row, w.idiomas->Column("SelectIdioma"));
  }
  // Gives the stored rows as one text, such as "2:Carpintería|Regular", with a comma between rows.
  // List skips nulls, and one null column makes the whole row null, so callers wrap columns that
  // may be null in Coalesce. The inner Order By fixes the order, and the cast turns the blob that
  // List returns into plain text.
  std::string Rows(const std::string& table, const std::string& columns) {
    return Text("Select Cast(List(ID || ':' || " + columns + ", ',') As VarChar(2000)) From (Select * From " + table +
                " Where ClaveEmpleado = 7 Order By ID)");
  }
};

}  // namespace

// The edits leave gaps on purpose. Stored IDs must first follow the grid rows, gaps included, and
// only a load followed by another save closes them.
TEST_F(EscolaridadTest, TheFourListsAreSavedTogetherAndLoadedBackRenumbered) {
  TfrmEscolaridad w(state_);
  w.Show();
  EXPECT_EQ(w.pcPaginas->ActivePage()->Caption(), "Escolaridad");
  // The grids have their full number of empty rows before an employee is loaded. Row 49, the last
  // of the 50 languages, already shows the "?" of a language not yet chosen.
  EXPECT_EQ(w.gcEscolaridad->RowCount(), 200);
  EXPECT_EQ(w.gcIdiomas->RowCount(), 50);
  EXPECT_EQ(ui::ValueText(w.idiomas->Cell(49, "SelectIdioma")), "?");
  ASSERT_TRUE(w.TraeEmpleado(7));
  NumberedList& e = *w.escolaridad;
  Edit(e, 0, "TipoEscolaridad", std::string("Licenciatura"));
  // The blank at the end is deliberate: it has to come back as typed, which the expected "UNAM |"
  // checks.
  Edit(e, 0, "Institucion", std::string("UNAM "));
  Edit(e, 0, "Comprobante", std::string("Título"));
  Edit(e, 0, "PorCienConcluido", 100LL);
  Edit(e, 0, "FechaINI", 1998LL);
  Edit(e, 0, "FechaFIN", 2003LL);
  Edit(e, 0, "Direccion", std::string("CU"));
  Edit(e, 2, "TipoEscolaridad", std::string("Posgrado"));  // no institution: not stored
  Edit(e, 4, "TipoEscolaridad", std::string("Técnico"));
  Edit(e, 4, "Institucion", std::string("CONALEP"));
  Edit(e, 4, "PorCienConcluido", 150LL);  // refused: beyond 100
  // std::monostate is the empty value, so the refused number has left nothing in the cell. The row
  // is still stored, with 0 as its percentage.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(e.Cell(4, "PorCienConcluido")));
  Edit(*w.habilidades, 1, "Descripcion", std::string("Carpintería"));
  Edit(*w.habilidades, 1, "Dominio", std::string("Regular"));
  Edit(*w.habilidades, 2, "Dominio", std::string("Mucho"));  // not one of the four choices
  EXPECT_TRUE(std::holds_alternative<std::monostate>(w.habilidades->Cell(2, "Dominio")));
  PickLanguage(w, 0, 2);
  PickLanguage(w, 3, 2);  // the same language twice is allowed
  Edit(*w.idiomas, 3, "PorCienHablado", 40LL);
  Edit(*w.idiomas, 5, "PorCienEscrito", 30LL);  // only a percentage: not stored
  Edit(*w.software, 0, "Software", std::string("Excel"));
  Edit(*w.software, 0, "PorCienDominio", 80LL);
  // One click saves all four lists; the page is not saved list by list.
  ui.Click(*w.btnGuardar);
  ASSERT_EQ(LastMessage(), "El registro ha sido Actualizado");
  // Rows 0 and 4 become IDs 1 and 5, and row 2 is absent because it has no institution. In row 4
  // the numbers left empty are stored as 0, while the texts left empty are null and appear as "-".
  EXPECT_EQ(Rows("Escolaridad", "TipoEscolaridad || '|' || Institucion || '|' || Coalesce(Comprobante, '-') || '|' || "
                                "Cast(PorCienConcluido As Integer) || '|' || FechaINI || '|' || FechaFIN || '|' || "
                                "Coalesce(Direccion, '-')"),
            "1:Licenciatura|UNAM |Título|100|1998|2003|CU,5:Técnico|CONALEP|-|0|0|0|-");
  EXPECT_EQ(Rows("Habilidades", "Descripcion || '|' || Dominio"), "2:Carpintería|Regular");
  EXPECT_EQ(Rows("IdiomaEmpleado", "ClaveIdioma || '|' || Idioma || '|' || Cast(PorCienHablado As Integer) || '|' || "
                                   "Cast(PorCienEscrito As Integer)"),
            "1:2|Español|0|0,4:2|Español|40|0");
  EXPECT_EQ(Rows("SoftwareEmpleado", "Software || '|' || Cast(PorCienDominio As Integer)"), "1:Excel|80");
  // The save leaves a single Bitacora entry for the employee, not one for each list.
  EXPECT_EQ(Count("Select Count(*) From Bitacora Where ClaveConcepto = 77 And Referencia = 'Empleado: 7'"), 1);

  // Loading closes the gaps; the next save numbers the rows 1..k again.
  w.Close();
  // A second window is used so that the values checked below come from the database and not from
  // the grids just edited.
  TfrmEscolaridad again(state_);
  again.Show();
  ASSERT_TRUE(again.TraeEmpleado(7));
  // Stored as ID 5, this row is now grid row 1, directly after the first. In the same way language
  // ID 4 loads as row 1.
  EXPECT_EQ(ui::ValueText(again.escolaridad->Cell(1, "Institucion")), "CONALEP");
  EXPECT_EQ(ui::ValueToInt(again.escolaridad->Cell(0, "FechaFIN")), 2003);
  EXPECT_EQ(ui::ValueText(again.habilidades->Cell(0, "Dominio")), "Regular");
  EXPECT_EQ(ui::ValueToInt(again.idiomas->Cell(1, "PorCienHablado")), 40);
  ui.Click(*again.btnGuardar);
  // The skill held ID 2 until this save, which wrote it from grid row 0 and so gave it ID 1.
  EXPECT_EQ(Rows("Habilidades", "Descripcion"), "1:Carpintería");
  EXPECT_EQ(Rows("IdiomaEmpleado", "Idioma"), "1:Español,2:Español");

  // "Suprimir" clears a row, which the next save no longer stores.
  again.gcEscolaridad->SetFocusedRow(0);
  ui.ChooseMenu(*again.escolaridad->mnuSuprimir);
  // A cleared row is not entirely blank: its start year shows 2024 instead of the 1998 loaded.
  // Without an institution the row is still left out of the save.
  EXPECT_EQ(ui::ValueToInt(again.escolaridad->Cell(0, "FechaINI")), 2024);
  again.gcIdiomas->SetFocusedRow(0);
  ui.ChooseMenu(*again.idiomas->mnuSuprimir);
  EXPECT_EQ(ui::ValueText(again.idiomas->Cell(0, "SelectIdioma")), "?");
  ui.Click(*again.btnGuardar);
  // Clearing a row does not move up the ones below it. CONALEP stays in grid row 1 and keeps ID 2
  // until the employee is loaded again.
  EXPECT_EQ(Rows("Escolaridad", "Institucion"), "2:CONALEP");
  EXPECT_EQ(Rows("IdiomaEmpleado", "Idioma"), "2:Español");
}

TEST_F(EscolaridadTest, AFailureInTheLastListLeavesAllFourAsTheyWere) {
  Exec("Insert Into Habilidades (ClaveEmpleado, ID, Descripcion, Dominio) Values (7, 1, 'Dibujo', 'Poco')");
  // Only a software row named FALLA is made to fail. Software is the last list, so the writes of
  // the other three have to be undone when the error comes.
  FailInsertsWhere("SoftwareEmpleado", "Software", "FALLA");
  TfrmEscolaridad w(state_);
  w.Show();
  ASSERT_TRUE(w.TraeEmpleado(7));
  Edit(*w.escolaridad, 0, "TipoEscolaridad", std::string("Primaria"));
  Edit(*w.escolaridad, 0, "Institucion", std::string("Benito Juárez"));
  Edit(*w.software, 0, "Software", std::string("FALLA"));
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(LastMessage(), "Error al actualizar los datos");
  // The school was filled in properly and would have been stored by itself; finding none shows
  // that it went with the failed transaction.
  EXPECT_EQ(Count("Select Count(*) From Escolaridad"), 0);
  // Dibujo was loaded into the page and belonged to the same save, so it must be there exactly
  // once, with the ID it had.
  EXPECT_EQ(Rows("Habilidades", "Descripcion"), "1:Dibujo");
  EXPECT_NE(Log().find("|Escolaridad|Error al modificar al Empleado en la DB|Error: |"), std::string::npos);
}

TEST_F(EscolaridadTest, TheReportPrintsTheFourLists) {
  // 87.6 is stored so that rounding shows: the report has to print "88 %".
  Exec("Insert Into Escolaridad (ClaveEmpleado, ID, TipoEscolaridad, Institucion, Comprobante, PorCienConcluido, "
       "FechaINI, FechaFIN) Values (7, 1, 'Bachillerato', 'Prepa 6', 'Boleta', 87.6, 1994, 1997)");
  Exec("Insert Into Habilidades (ClaveEmpleado, ID, Descripcion, Dominio) Values (7, 1, 'Dibujo', 'Poco')");
  Exec("Insert Into IdiomaEmpleado (ClaveEmpleado, ID, ClaveIdioma, Idioma, PorCienHablado, PorCienEscrito) "
       "Values (7, 1, 3, 'Inglés', 75, 60)");
  Exec("Insert Into SoftwareEmpleado (ClaveEmpleado, ID, Software, PorCienDominio) Values (7, 1, 'Word', 90)");
  TfrmEscolaridad w(state_);
  w.Show();
  ASSERT_TRUE(w.TraeEmpleado(7));
  const std::string text = ReportText(w);
  // Each text is looked for anywhere in the report, so the order is not checked. "Página 2" also
  // requires a second page. A failure prints the whole text with the one that is missing.
  for (const char* expected : {"Datos Generales", "Marvek 3.0", "Escuela o Institución", "Prepa 6", "Boleta",
                               "1994", "88 %", "Habilidades y Conocimiento Autodidacta", "Dibujo", "Poco", "Inglés",
                               "75 %", "60 %", "Manejo de Software", "Word", "90 %", "Página 2"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}
