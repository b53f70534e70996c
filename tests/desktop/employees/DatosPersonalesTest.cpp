// The personal data page: the profile sums and bars, the row inserted then
// updated with the lists of sports and hobbies renumbered, the catalogue
// references (confirmed or not), a sport picked twice, the defaults another
// employee brings, and the report.
#include <gtest/gtest.h>

#include "CataloguePickers.h"
#include "DatosPersonales.h"
#include "PersonnelFixture.h"

using namespace marvek;
using namespace marvek::employees;
using namespace marvek::test;

// The sums come back in the order dominance, influence, compliance, stability. Each trait counts 0
// to 3, so six traits at 3 give 6 * 3 = 18, the most a factor can reach.
TEST(PerfilDISCTest, EachFactorAddsItsSixTraits) {
  const char* all[] = {"Decidido", "Energetico", "Rapido", "Directo", "Independiente", "Exigente", "Efusivo",
                       "Entusiasta", "Comunicativo", "Demostrativo", "Sociable", "Inspirador", "Preciso", "Reservado",
                       "Formal", "Analitico", "Reflexivo", "Prudente", "Atento", "Ecuanime", "Cooperativo",
                       "Paciente", "Discreto", "Fiable"};
  std::map<std::string, int> siempre, nunca;
  for (const char* t : all) {
    siempre[t] = 3;
    nunca[t] = 0;
  }
  struct Case {
    std::map<std::string, int> traits;
    std::array<int, 4> sums;
  };
  // The last two cases leave most traits out of the map, and a missing trait counts as 0. In the
  // last one Rapido 1 goes to the first sum, Efusivo 2 to the second, Analitico 1 to the third and
  // Fiable 3 to the fourth, giving {1, 2, 1, 3}.
  const Case cases[] = {{siempre, {18, 18, 18, 18}},
                        {nunca, {0, 0, 0, 0}},
                        {{{"Decidido", 3}, {"Directo", 1}}, {4, 0, 0, 0}},
                        {{{"Efusivo", 2}, {"Analitico", 1}, {"Fiable", 3}, {"Rapido", 1}}, {1, 2, 1, 3}}};
  for (const Case& c : cases) EXPECT_EQ(PerfilDISC(c.traits), c.sums);
}

namespace {

// Both employees start without a personal data row, so the first load of either one finds nothing
// stored and shows the defaults. The queries made through Column read employee 7 only.
class DatosPersonalesTest : public PersonnelTest {
protected:
  DatosPersonalesTest() {
    AddEmployee({7, "Ana", "Ruiz", "Paz"});
    AddEmployee({8, "Luis", "Soto", "Lara"});
  }
  // Picks the catalogue row of the key in the picker that the click opens.
  void Pick(ui::Control& control, long long key) {
    // The handler has to be in place before the click, because the picker runs as a modal window
    // inside that click. A failed ASSERT in here leaves the handler only, not the test that called
    // Pick.
    ui.OnModal([&, key](ui::Form& form) {
      auto& p = dynamic_cast<CataloguePicker&>(form);
      const int at = p.gcLista->FindRow(0, ui::Value(key));
      ASSERT_GE(at, 0) << key;
      ui.DoubleClickRow(*p.gcLista, at);
      // The double click may already have closed the picker, so it is closed here only when it is
      // still shown.
      if (p.IsShown()) ui.CloseBox(p);
    });
    ui.Click(control);
  }
  // The grid row matters as well as the key: the list is saved with the row's position, counted
  // from 1, as its ID.
  void PickSport(TfrmDatosPersonales& w, int row, long long key) {
    ui.OnModal([&, key](ui::Form& form) {
      auto& p = dynamic_cast<CataloguePicker&>(form);
      ui.DoubleClickRow(*p.gcLista, p.gcLista->FindRow(0, ui::Value(key)));
      if (p.IsShown()) ui.CloseBox(p);
    });
    ui.ClickCell(*w.deportes->grid, row, w.deportes->Column("SelectDeporte"));
  }
  // The argument can be any SQL expression, not just one column. The tests join many columns with
  // || to check them in a single query, and one null among them makes the whole result null, so
  // the comparison fails.
  std::string Column(const std::string& column) {
    return Text("Select " + column + " From DatosPersonales Where ClaveEmpleado = 7");
  }
};

}  // namespace

TEST_F(DatosPersonalesTest, TheRowAndItsListsAreSavedAndLoadedBack) {
  TfrmDatosPersonales w(state_);
  w.Show();
  EXPECT_EQ(w.pcPaginas->ActivePage()->Caption(), "Datos Personales");
  ASSERT_TRUE(w.TraeEmpleado(7));
  // The employee exists but has no personal data row yet, which is what bNuevo reports.
  EXPECT_TRUE(w.bNuevo);
  EXPECT_EQ(w.pais.edClave->IntValue(), 303);
  EXPECT_TRUE(w.Flag("PoseeAutomovil")->Checked());
  // The box already shows 303 as a default, but a default is not a confirmed key: saved untouched,
  // it is stored as 0. Typing the key and pressing Enter looks it up and makes Key() return it.
  ui.Type(*w.pais.edClave, 303);
  ui.PressEnter(*w.pais.edClave);
  EXPECT_EQ(w.pais.Key(), 303);
  ui.Type(*w.estado.edClave, 9);
  ui.PressEnter(*w.estado.edClave);
  EXPECT_EQ(w.edEstado->Text(), Text("Select Estado From Estados Where ClaveEstado = 9"));
  Pick(*w.religion.sbSelecciona, 6);
  EXPECT_EQ(w.religion.Key(), 6);
  // The languages and nationalities are never confirmed: they are stored as 0.
  ui.Type(*w.Text("MunicipioNacimiento"), "Coyoacán");
  ui.Type(*w.Text("GrupoEtnico"), "Náhuatl");
  // PoseeAutomovil starts ticked, so this round of toggles sets ParaViajar and Tren but clears
  // PoseeAutomovil.
  ui.Toggle(*w.Flag("ParaViajar"));
  ui.Toggle(*w.Flag("Tren"));
  ui.Toggle(*w.Flag("PoseeAutomovil"));
  ui.Choose(*w.Combo("EstadoCivil"), 3);
  ui.Choose(*w.Combo("TipoLicencia"), 12);
  ui.Choose(*w.Combo("AparienciaPersonal"), 4);
  ui.Type(*w.Number("NumDependientes"), 2);
  w.Time("CasaTrabajo")->SetTime({1, 15, 0});
  ui.Type(*w.Text("Zapatos"), "26.5");
  ui.Choose(*w.Combo("Decidido"), 3);
  ui.Choose(*w.Combo("Directo"), 1);
  ui.Choose(*w.Combo("Fiable"), 2);
  // Dominance is Decidido 3 + Directo 1 = 4. The bars grow 20 per point, so 4 gives a width of 80
  // and the stability of 2 gives 40.
  EXPECT_EQ(w.xDominancia, 4);
  EXPECT_EQ(w.lblDominancia->Width(), 80);
  EXPECT_EQ(w.lblEstabilidad->Width(), 40);
  // Row 1 is left empty between the two sports on purpose. The first save keeps the gap, with IDs
  // 1 and 3.
  PickSport(w, 0, 1);
  PickSport(w, 2, 2);
  ui.Click(*w.btnGuardar);
  ASSERT_EQ(LastMessage(), "El registro ha sido Actualizado");
  EXPECT_EQ(Column("ClavePaisNacimiento || '|' || ClaveEstadoNacimiento || '|' || EstadoNacimiento || '|' || "
                   "ClaveNacionalidad1 || '|' || ClaveIdioma || '|' || ClaveReligion || '|' || MunicipioNacimiento"),
            "303|9|" + w.edEstado->Text() + "|0|0|6|Coyoacán");
  // The flags read 1, 0, 1, 0, 0 in the order selected, and the lists are stored by their item
  // index. 312 is Decidido 3, Directo 1 and Fiable 2, while 4002 is the four sums side by side:
  // dominance 4, influence 0, compliance 0, stability 2.
  EXPECT_EQ(Column("ParaViajar || CambiarDomicilio || Tren || Metro || PoseeAutomovil || '|' || EstadoCivil || '|' || "
                   "TipoLicencia || '|' || AparienciaPersonal || '|' || NumDependientes || '|' || CasaTrabajo || '|' || "
                   "Zapatos || '|' || Decidido || Directo || Fiable || '|' || Dominancia || Influencia || "
                   "Cumplimiento || Estabilidad || '|' || Modifico"),
            "10100|3|12|4|2|01:15:00.0000|26.5|312|4002|" + state_.gLogin);
  // The inner Select orders the rows before List joins them, and the cast turns the joined value
  // into plain text that fits a string.
  EXPECT_EQ(Text("Select Cast(List(ID || ':' || ClaveDeporte) As VarChar(200)) From (Select * From DeportesEmpleado "
                 "Where ClaveEmpleado = 7 Order By ID)"),
            "1:1,3:2");
  // The second save must update the row, not add another. Dominance drops from 4 to 3 and the row
  // count stays at 1, but each of the two saves leaves its own entry in Bitacora.
  ui.Choose(*w.Combo("Directo"), 0);
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(Count("Select Count(*) From DatosPersonales"), 1);
  EXPECT_EQ(Column("Dominancia"), "3");
  EXPECT_EQ(Count("Select Count(*) From Bitacora Where ClaveConcepto = 75 And Referencia = 'Empleado: 7'"), 2);

  // Another employee brings the defaults, whatever the first one had ticked.
  ASSERT_TRUE(w.TraeEmpleado(8));
  EXPECT_TRUE(w.bNuevo);
  EXPECT_FALSE(w.Flag("Tren")->Checked());
  EXPECT_TRUE(w.Flag("PoseeAutomovil")->Checked());
  // The default shown for the religion is 6, the same key that was picked for employee 7. Only
  // Key() being 0 proves that the earlier choice was not carried over.
  EXPECT_EQ(w.religion.Key(), 0);
  EXPECT_EQ(w.religion.edClave->IntValue(), 6);
  EXPECT_EQ(w.lblDominancia->Width(), 0);
  EXPECT_EQ(ui::ValueToInt(w.deportes->Cell(0, "ClaveDeporte")), 0);

  ASSERT_TRUE(w.TraeEmpleado(7));
  EXPECT_FALSE(w.bNuevo);
  EXPECT_EQ(w.pais.Key(), 303);
  EXPECT_FALSE(w.pais.lblDescripcion->Caption().empty());
  // Never confirmed: the box shows the default key, the confirmed key stays 0.
  EXPECT_EQ(w.idioma.edClave->IntValue(), 2);
  EXPECT_EQ(w.idioma.Key(), 0);
  EXPECT_EQ(w.idioma.lblDescripcion->Caption(), "");
  EXPECT_EQ(w.Text("GrupoEtnico")->Text(), "Náhuatl");
  EXPECT_TRUE(w.Flag("Tren")->Checked());
  EXPECT_FALSE(w.Flag("PoseeAutomovil")->Checked());
  EXPECT_EQ(w.Combo("TipoLicencia")->ItemIndex(), 12);
  EXPECT_EQ(w.Number("NumDependientes")->IntValue(), 2);
  EXPECT_EQ(w.Time("CasaTrabajo")->Time(), (ui::Time{1, 15, 0}));
  EXPECT_EQ(w.Combo("Fiable")->ItemIndex(), 2);
  EXPECT_EQ(w.lblDominancia->Width(), 60);
  // The sport picked in the third row comes back in the second: the empty row between them is
  // gone. The save below therefore renumbers the list from 1:1,3:2 to 1:1,2:2.
  EXPECT_EQ(ui::ValueToInt(w.deportes->Cell(1, "ClaveDeporte")), 2);
  EXPECT_FALSE(ui::ValueText(w.deportes->Cell(1, "Deporte")).empty());
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(Text("Select Cast(List(ID || ':' || ClaveDeporte) As VarChar(200)) From (Select * From DeportesEmpleado "
                 "Where ClaveEmpleado = 7 Order By ID)"),
            "1:1,2:2");
  // The re-save keeps the stored 0s, whatever default the boxes show.
  EXPECT_EQ(Column("ClaveNacionalidad1 || '|' || ClaveNacionalidad2 || '|' || ClaveIdioma || '|' || "
                   "ClaveIdiomaLenguaMaterna || '|' || ClaveReligion"),
            "0|0|0|0|6");
}

// The state's name is free text: one typed beside the default key the box
// shows is saved as typed, with key 0, and survives the next save; a key the
// operator types is looked up at the save and brings the catalogue's name.
TEST_F(DatosPersonalesTest, ATypedStateOfBirthIsKeptUnlessAKeyIsTyped) {
  TfrmDatosPersonales w(state_);
  w.Show();
  ASSERT_TRUE(w.TraeEmpleado(7));
  // The rest of the test depends on the box showing a key, here 9, beside the name that is typed.
  // Without a default there would be nothing that could wrongly be saved with the name.
  ASSERT_EQ(w.estado.edClave->IntValue(), 9);
  ui.Type(*w.edEstado, "Texas");
  ui.Click(*w.btnGuardar);
  ASSERT_EQ(LastMessage(), "El registro ha sido Actualizado");
  const std::string state = "ClavePaisNacimiento || '|' || ClaveEstadoNacimiento || '|' || EstadoNacimiento";
  EXPECT_EQ(Column(state), "0|0|Texas");

  ASSERT_TRUE(w.TraeEmpleado(7));
  EXPECT_EQ(w.edEstado->Text(), "Texas");
  // Nothing is touched between the load and this save, so the typed name and its key 0 must come
  // through the load unchanged.
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(Column(state), "0|0|Texas");

  // Enter is not pressed here, so the save itself has to look the key up. It then replaces the
  // typed name with the one in the catalogue.
  ui.Type(*w.estado.edClave, 12);
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(Column(state), "0|12|" + Text("Select Estado From Estados Where ClaveEstado = 12"));
}

// A religion is confirmed first so that the failed lookups have a key they could overwrite. After
// them Key() is still 6, but the description is blank, so the two no longer go together.
TEST_F(DatosPersonalesTest, ReferencesAndListsRefuseWhatTheyCannotTake) {
  TfrmDatosPersonales w(state_);
  w.Show();
  ASSERT_TRUE(w.TraeEmpleado(7));
  ASSERT_TRUE(w.TraeReligion(6));
  const std::string name = w.religion.lblDescripcion->Caption();
  EXPECT_FALSE(w.TraeReligion(0));
  EXPECT_EQ(LastMessage(), "La clave de la Religión no puede ser cero");
  EXPECT_FALSE(w.TraeReligion(9999));
  EXPECT_EQ(LastMessage(), "La clave de la Religión 9999 no ha sido registrada");
  EXPECT_EQ(w.religion.Key(), 6);
  EXPECT_EQ(w.religion.lblDescripcion->Caption(), "");
  EXPECT_FALSE(w.TraeEstado(77));
  EXPECT_EQ(LastMessage(), "La clave del estado 77 no ha sido registrada");
  PickSport(w, 0, 1);
  // The earlier refusals are cleared so that the comparison below can demand exactly one message.
  ui.ClearMessages();
  // The duplicate is found although the rows are apart, 0 and 4, and the refused row stays empty
  // with key 0.
  PickSport(w, 4, 1);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Este Deporte ya esta incluido"});
  EXPECT_EQ(ui::ValueToInt(w.deportes->Cell(4, "ClaveDeporte")), 0);
  // The menu deletes the focused row, so the focus must be set first. An emptied row has key 0 and
  // shows a question mark in its selection cell.
  w.deportes->grid->SetFocusedRow(0);
  ui.ChooseMenu(*w.deportes->mnuSuprimir);
  EXPECT_EQ(ui::ValueToInt(w.deportes->Cell(0, "ClaveDeporte")), 0);
  EXPECT_EQ(ui::ValueText(w.deportes->Cell(0, "SelectDeporte")), "?");
}

TEST_F(DatosPersonalesTest, TheReportHasTheFourPagesWithTheProfile) {
  TfrmDatosPersonales w(state_);
  w.Show();
  ASSERT_TRUE(w.TraeEmpleado(7));
  ASSERT_TRUE(w.TraeReligion(6));
  ui.Choose(*w.Combo("Decidido"), 3);
  ui.Choose(*w.Combo("TipoVivienda"), 1);
  ui.Toggle(*w.Flag("Metro"));
  PickSport(w, 0, 1);
  w.Time("TrabajoCasa")->SetTime({0, 45, 0});
  ui.Click(*w.btnGuardar);
  // The name is read from the grid rather than written out, so the test follows whatever the
  // catalogue calls this sport.
  const std::string sport = ui::ValueText(w.deportes->Cell(0, "Deporte"));
  const std::string text = ReportText(w);
  EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
  // The expected texts pair values that were set with ones left alone: Metro was ticked and
  // Bicicleta was not, Decidido is at item 3 and Fiable still at item 0. The time drops its
  // seconds, so {0, 45, 0} prints as 00:45. Every item is built as a std::string because the
  // braced list needs one type and sport is a string already.
  for (const std::string& expected :
       {std::string("Datos Generales"), std::string("Deportes que practica:"), sport, std::string("Pasatiempos:"),
        std::string("Datos Personales (continuación...)"), std::string("Metro: Si"), std::string("Bicicleta: No"),
        std::string("Vivienda: Rentada"), std::string("Trabajo a casa: 00:45"), std::string("Rasgos de Personalidad"), std::string("Dominancia:"),
        std::string("Decidido: Siempre"), std::string("Fiable: Nunca"), std::string("Página 4")})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}
