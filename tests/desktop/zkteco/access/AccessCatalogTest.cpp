// The time-zone and access-group catalogues and their pickers on a seeded
// database: the six zones of a new database, a new zone with its open and
// blocked days, the question before a new entry overwrites an existing key,
// the refusals of an empty description or key, deletion refused while users
// or groups still use an entry, the zone slots of a group that count only
// once confirmed, the profile grid, and the pickers handing keys back.
#include <soci/soci.h>

#include "AccessCatalogDb.h"
#include "Grupos.h"
#include "SeleccionarAcceso.h"
#include "ZonasHorarias.h"
#include "ZktecoFixture.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::zkteco;

namespace {

// Drives the time-zone and access-group windows with simulated clicks and typing, then checks the
// result in the widgets, in rows read back by SQL and in the number of Bitacora rows per concept.
// The fixture first adds the update columns of UsuariosTerminal and registers the pickers, and
// both must be done before a test body runs. AddUser and AddGroup insert the rows that make a zone
// or group count as used. The last test opens no catalogue window: it calls the registered pickers
// directly with an opener that records the keys it receives.
class AccessCatalogTest : public ZktecoTest {
protected:
  AccessCatalogTest() {
    AgregaColumnasDeActualizacion(Sql(), {"UsuariosTerminal"});
    RegisterAccessPickers();
  }
  // The zone goes into the first slot, ClaveZH1, and 0 for group or zone leaves the user without
  // one. The commit settles the row before a window reads the tables.
  void AddUser(int id, int grupo, int zona) {
    Sql() << "insert into UsuariosTerminal (ID, Nombre, Password, ClaveRol, ClaveDepartamento, RFID, FotoActiva, "
             "ClaveGrupo, ClaveZH1) values (:id, 'U', '', 0, 0, '', 1, :g, :z)",
        soci::use(id), soci::use(grupo), soci::use(zona);
    Sql().commit();
  }
  // A 0 leaves a slot empty. The slot position matters to the tests: zone 5 in the second slot
  // must block deletion just as a zone in the first would.
  void AddGroup(int clave, const std::string& descripcion, int z1, int z2, int z3) {
    Sql() << "insert into Grupos (ClaveGrupo, DescripcionGrupo, ClaveZH1, ClaveZH2, ClaveZH3) "
             "values (:c, :d, :z1, :z2, :z3)",
        soci::use(clave), soci::use(descripcion), soci::use(z1), soci::use(z2), soci::use(z3);
    Sql().commit();
  }
  // Counts over the whole table, so within one test the expected numbers add up from step to step.
  int Audits(int concepto) { return Cuenta("from Bitacora where ClaveConcepto = " + std::to_string(concepto)); }
};

TEST_F(AccessCatalogTest, ANewZoneTakesTheNextKeyAndItsOpenAndBlockedDays) {
  auto w = Shown(std::make_unique<TfraZonasHorarias>(host));
  ASSERT_EQ(w->gcZonasHorarias->RowCount(), 6);
  EXPECT_EQ(w->lblClaveZH->Caption(), "1");
  EXPECT_EQ(w->edDescripcionZH->Text(), "Libre toda la semana");
  // A start later than its end is how a blocked day looks; btnB stores the same pair further down.
  EXPECT_EQ(ui::ValueText(w->gcZonasHorarias->Cell(1, kZoneFirstDayColumn)), "23:57-23:56");

  // Guardar without a description, then a new zone: Sunday blocked, Monday open.
  ui.Click(*w->btnNuevo);
  // The key box proposes the highest key plus one, 6 + 1 = 7, while the label, which shows the key
  // of the loaded zone, stays empty until the new one is saved.
  EXPECT_EQ(w->edClaveZH->IntValue(), 7);
  EXPECT_EQ(w->lblClaveZH->Caption(), "");
  EXPECT_EQ(statuses.back(), "Editando nuevo registro");
  // Spaces alone count as a missing description, so this Guardar must write nothing.
  ui.Type(*w->edDescripcionZH, "   ");
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(ui.MessageTexts().back(), "Falta la descripción");
  // The start times are set before the buttons are clicked, because btnB and btnP then replace the
  // times of days 0 and 1. Days 2 onward keep 08:30.
  for (int day = 0; day < kZHDays; ++day) w->dtINI[day]->SetTime({8, 30, 0});
  ui.Click(*w->btnB[0]);
  ui.Click(*w->btnP[1]);
  ui.Type(*w->edDescripcionZH, "Oficina");
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(statuses.back(), "Se actualizarón los datos");
  const std::string zh = Text("select ZH from ZonasHorarias where ClaveZH = 7");
  // ZH holds eight digits a day, start HHMM then end HHMM. Day 0 is 2357 to 2356, blocked; day 1
  // is 0000 to 2359, open; day 2 starts at offset 16 with the typed 0830 and the untouched end
  // 2359.
  EXPECT_EQ(zh.substr(0, 16), "2357235600002359");
  EXPECT_EQ(zh.substr(16, 8), "08302359");
  EXPECT_EQ(Text("select DescripcionZH from ZonasHorarias where ClaveZH = 7"), "Oficina");
  EXPECT_EQ(w->gcZonasHorarias->RowCount(), 7);
  EXPECT_EQ(w->gcZonasHorarias->FocusedRow(), 6);
  EXPECT_EQ(w->lblClaveZH->Caption(), "7");
  // One row after two clicks on Guardar: the refused save left no audit.
  EXPECT_EQ(Audits(42), 1);

  // Enter in the key box finds a zone, or says it is not there.
  ui.Type(*w->edClaveZH, 4);
  ui.PressEnter(*w->edClaveZH);
  EXPECT_EQ(w->edDescripcionZH->Text(), "Al entrar turno mixto de lunes a viernes");
  ui.Type(*w->edClaveZH, 40);
  ui.PressEnter(*w->edClaveZH);
  EXPECT_EQ(statuses.back(), "Registro no encontrado");
}

// The key box counts only after Nuevo. Once the Yes has saved zone 3, that zone is the loaded one,
// so the last save goes back to 3 without a question.
TEST_F(AccessCatalogTest, AKeyTypedAfterNuevoOverwritesAZoneOnlyWhenTheOperatorSaysSo) {
  auto w = Shown(std::make_unique<TfraZonasHorarias>(host));
  ui.Click(*w->btnNuevo);
  ui.Type(*w->edClaveZH, 3);
  ui.Type(*w->edDescripcionZH, "Sustituida");
  // The answer is queued before the click, because the question is asked and answered inside it.
  ui.AnswerMessages({ui::Answer::No});
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(ui.MessageTexts().back(), "La Zona Horaria 3 ya existe.\n\r¿Desea sustituirla?");
  EXPECT_EQ(Text("select DescripcionZH from ZonasHorarias where ClaveZH = 3"), "Libre de lunes a sabado");
  EXPECT_EQ(Audits(43), 0);

  // A No leaves the edit as it was, with key and description still in their boxes, so a second
  // click repeats the question without retyping.
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(Text("select DescripcionZH from ZonasHorarias where ClaveZH = 3"), "Sustituida");
  // Still six rows: the zone was replaced, not added beside the old one.
  EXPECT_EQ(Cuenta("from ZonasHorarias"), 6);
  const int row = w->gcZonasHorarias->FindRow(kZoneKeyColumn, 3LL);
  EXPECT_EQ(ui::ValueText(w->gcZonasHorarias->Cell(row, kZoneDescColumn)), "Sustituida");
  EXPECT_EQ(Audits(43), 1);

  // A loaded zone is saved under its own key, whatever the key box says.
  ui.Type(*w->edClaveZH, 5);
  ui.Type(*w->edDescripcionZH, "Otra vez");
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(Text("select DescripcionZH from ZonasHorarias where ClaveZH = 3"), "Otra vez");
  EXPECT_EQ(Text("select DescripcionZH from ZonasHorarias where ClaveZH = 5"), "Al salir turno mixto de lunes a viernes");
}

// Zone 2 is held by user 9001 alone and zone 5 by group 4 alone, so the two refusals that count 1
// prove that both tables are searched. Group 4 is held by user 9002, while zone 6 and group 5 are
// free to go.
TEST_F(AccessCatalogTest, AZoneOrGroupStillInUseIsNotDeleted) {
  AddUser(9001, 0, 2);
  AddGroup(4, "Mixto", 0, 5, 0);
  AddGroup(5, "Libre", 1, 0, 0);
  AddUser(9002, 4, 0);
  {
    auto w = Shown(std::make_unique<TfraZonasHorarias>(host));
    const struct {
      int zona;
      std::string message;
    } refused[] = {{2, "La Zona Horaria está asignada a 1 usuarios o grupos y no puede suprimirse"},
                   {5, "La Zona Horaria está asignada a 1 usuarios o grupos y no puede suprimirse"}};
    for (const auto& c : refused) {
      // Suprimir acts on the loaded zone, so each key is loaded first.
      w->BuscaReg(c.zona);
      ui.Click(*w->btnSuprimir);
      EXPECT_EQ(ui.MessageTexts().back(), c.message) << c.zona;
      EXPECT_EQ(Cuenta("from ZonasHorarias where ClaveZH = " + std::to_string(c.zona)), 1);
    }
    w->BuscaReg(6);
    ui.AnswerMessages({ui::Answer::Yes});
    ui.Click(*w->btnSuprimir);
    EXPECT_EQ(Cuenta("from ZonasHorarias where ClaveZH = 6"), 0);
    EXPECT_EQ(statuses.back(), "¡Se suprimió la Zona Horaria de la DB!");
    EXPECT_EQ(w->gcZonasHorarias->RowCount(), 5);
    EXPECT_EQ(Audits(44), 1);
    // Deleted by someone else meanwhile.
    w->BuscaReg(4);
    Sql() << "delete from ZonasHorarias where ClaveZH = 4";
    Sql().commit();
    ui.Click(*w->btnSuprimir);
    EXPECT_EQ(ui.MessageTexts().back(), "La Zona Horaria ya ha sido suprimida o no existe");
  }
  auto g = Shown(std::make_unique<TfraGrupos>(host));
  g->BuscaReg(4);
  ui.Click(*g->btnSuprimir);
  EXPECT_EQ(ui.MessageTexts().back(), "El Grupo está asignado a 1 usuarios y no puede suprimirse");
  // Group 5 itself refers to zone 1, which does not hinder its deletion; only users hold a group.
  g->BuscaReg(5);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*g->btnSuprimir);
  EXPECT_EQ(Cuenta("from Grupos"), 1);
  EXPECT_EQ(statuses.back(), "¡Se suprimió el Grupo de la DB!");
  EXPECT_EQ(Audits(47), 1);
}

// Each slot pairs a key box with a label, and what is saved follows the label. Slot 0 is confirmed
// with Enter, slot 1 is only typed, and slot 2 is picked and then spoilt, which gives 2, 0 and 0
// in the row.
TEST_F(AccessCatalogTest, AGroupKeepsOnlyConfirmedZonesAndShowsTheirProfile) {
  auto g = Shown(std::make_unique<TfraGrupos>(host));
  EXPECT_EQ(g->gcGrupos->RowCount(), 0);
  ui.Click(*g->btnGuardar);
  EXPECT_EQ(ui.MessageTexts().back(), "Para registrar un nuevo Grupo oprima el botón Nuevo");
  ui.Click(*g->btnNuevo);
  EXPECT_EQ(g->edClaveGrupo->IntValue(), 1);
  ui.Type(*g->edDescripcionGrupo, "  Turno A ");
  ui.Type(*g->edClaveZH[0], 2);
  ui.PressEnter(*g->edClaveZH[0]);
  EXPECT_EQ(g->lblDescripcionZH[0]->Caption(), "Libre de lunes a viernes");
  // Picked from the zone picker into the third slot.
  ui.OnModal([this](ui::Form& picker) {
    auto& grid = picker.Get<ui::Grid>("gcLista");
    ui.DoubleClickRow(grid, grid.FindRow(0, ui::Value(4LL)));
  });
  ui.Click(*g->btnBuscarZH[2]);
  EXPECT_EQ(g->lblClaveZH[2]->Caption(), "4");
  ui.Type(*g->edClaveZH[1], 3);  // typed, never confirmed
  // Slot 2 already holds the confirmed zone 4; an unknown key must drop it rather than leave the
  // earlier choice to be saved.
  ui.Type(*g->edClaveZH[2], 99);
  ui.PressEnter(*g->edClaveZH[2]);  // not in the catalogue: the slot empties
  EXPECT_EQ(g->lblClaveZH[2]->Caption(), "");
  ui.Click(*g->btnGuardar);
  // The spaces around the description are stored as typed; it is not trimmed.
  EXPECT_EQ(Text("select DescripcionGrupo || '|' || ClaveZH1 || '|' || ClaveZH2 || '|' || ClaveZH3 from Grupos "
                 "where ClaveGrupo = 1"),
            "  Turno A |2|0|0");
  EXPECT_EQ(Audits(45), 1);

  // One row, for the one confirmed slot. Columns 1 and 2 are the first two days of zone 2: the
  // first blocked, the second open.
  ui.Click(*g->btnVerPerfilDeMarvekPersonal);
  ASSERT_EQ(g->gcPerfil->RowCount(), 1);
  EXPECT_EQ(ui::ValueText(g->gcPerfil->Cell(0, 1)), "23:57-23:56");
  EXPECT_EQ(ui::ValueText(g->gcPerfil->Cell(0, 2)), "00:00-23:59");

  // A key typed over the loaded group is ignored; after Nuevo an existing key asks first.
  ui.Type(*g->edClaveGrupo, 9);
  ui.Type(*g->edDescripcionGrupo, "Turno B");
  ui.Click(*g->btnGuardar);
  EXPECT_EQ(Cuenta("from Grupos"), 1);
  EXPECT_EQ(Text("select DescripcionGrupo from Grupos where ClaveGrupo = 1"), "Turno B");
  EXPECT_EQ(Audits(46), 1);
  ui.Click(*g->btnNuevo);
  ui.Type(*g->edClaveGrupo, 1);
  ui.Type(*g->edDescripcionGrupo, "Turno C");
  ui.Click(*g->btnGuardar);  // the question defaults to No
  EXPECT_EQ(ui.MessageTexts().back(), "El Grupo 1 ya existe.\n\r¿Desea sustituirlo?");
  EXPECT_EQ(Text("select DescripcionGrupo from Grupos where ClaveGrupo = 1"), "Turno B");
}

// Implements both opener interfaces, so one object serves both pickers. The vectors keep each
// call, so a key handed over twice would show.
struct ZoneTaker : ZonaHorariaOpener, GrupoOpener {
  bool TraeZH(int clave) override {
    zones.push_back(clave);
    return true;
  }
  bool TraeGrupo(int clave) override {
    groups.push_back(clave);
    return true;
  }
  std::vector<int> zones, groups;
};

TEST_F(AccessCatalogTest, ThePickersHandTheKeyOnlyToTheOpenersTheyKnow) {
  AddGroup(8, "Noche", 1, 0, 0);
  ZoneTaker taker;
  const struct {
    std::string opcion;
    employees::PickerResult result;
    std::size_t handed;
  } cases[] = {{"AsignarZonasHorarias", employees::PickerResult::Accepted, 1},
               {"Otra", employees::PickerResult::UnknownOpcion, 0}};
  for (const auto& c : cases) {
    // The taker is shared by the cases, so keys from the case before must go.
    taker.zones.clear();
    ui.OnModal([this](ui::Form& picker) {
      auto& grid = picker.Get<ui::Grid>("gcLista");
      // This click has to come first, because a double click on a real row accepts it and ends the
      // picker.
      ui.DoubleClickRow(grid, -1);  // the empty area: nothing happens
      ui.DoubleClickRow(grid, 5);
    });
    // The finder returns what RegisterAccessPickers registered in the fixture's constructor;
    // without that there would be no picker to call.
    EXPECT_EQ((*FindZonaHorariaPicker())(host, c.opcion, taker, nullptr), c.result) << c.opcion;
    // Stops the test before zones[0] is read from an empty vector.
    ASSERT_EQ(taker.zones.size(), c.handed) << c.opcion;
    if (c.handed) {
      EXPECT_EQ(taker.zones[0], 6);
    }
  }
  ui.OnModal([this](ui::Form& picker) { ui.DoubleClickRow(picker.Get<ui::Grid>("gcLista"), 0); });
  EXPECT_EQ((*FindGrupoPicker())(host, "AsignarGrupos", taker, nullptr), employees::PickerResult::Accepted);
  EXPECT_EQ(taker.groups, std::vector<int>{8});
}

}  // namespace
