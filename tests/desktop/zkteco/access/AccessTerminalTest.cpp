// Time zones and access groups between the catalogues and emulated
// terminals on 127.0.73.x: a read that lists what the terminal holds and an
// update that stores the ticked rows without touching the catalogue's
// descriptions, a terminal without access control, another terminal chosen
// after a read; writes to ticked terminals where a refused zone or group
// makes the terminal's result an error naming it, and groups written and
// read by each terminal kind.
#include <soci/soci.h>

#include "AccessCatalogDb.h"
#include "EscribirGrupos.h"
#include "EscribirZonasHorarias.h"
#include "LeerGrupos.h"
#include "LeerZonasHorarias.h"
#include "TickList.h"
#include "ZkProtocol.h"
#include "ZktecoFixture.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::zkteco;
namespace emu = marvek::zkem::emulator;

namespace {

// Seven groups of eight digits, Sunday first, each a start and an end as HHMM: "08001800" is shown
// as "08:00-18:00" and the weekend's "23572356" as "23:57-23:56".
const std::string kOffice = "23572356" + std::string("08001800") + "08001800" + "08001800" + "08001800" + "08001800" +
                            "23572356";

// Each test puts rows in the catalogue and state in an emulated terminal, clicks through a window,
// then compares the grid, the tables and the terminal's snapshot, so a caption that claims success
// is not enough to pass.
class AccessTerminalTest : public ZktecoTest {
protected:
  // Counts the audit rows of one concept. An empty reference leaves that condition out and counts
  // them all; otherwise the text must match exactly.
  int Audits(int concepto, const std::string& reference = "") {
    return Cuenta("from Bitacora where ClaveConcepto = " + std::to_string(concepto) +
                  (reference.empty() ? "" : " and Referencia = '" + reference + "'"));
  }
  // The three zones go into ClaveZH1 to ClaveZH3 as given, zeros included. The insert is committed
  // at once, so a window opened afterwards finds the group.
  void AddGroup(int clave, const std::string& descripcion, int z1, int z2, int z3) {
    Sql() << "insert into Grupos (ClaveGrupo, DescripcionGrupo, ClaveZH1, ClaveZH2, ClaveZH3) "
             "values (:c, :d, :z1, :z2, :z3)",
        soci::use(clave), soci::use(descripcion), soci::use(z1), soci::use(z2), soci::use(z3);
    Sql().commit();
  }
  // Ticks only the rows whose key (by default the column after "Sel") is listed.
  static void TickOnly(ui::Grid& grid, std::initializer_list<long long> keys, int keyColumn = 1) {
    // Every tick is cleared first, so rows ticked at loading or by an earlier run cannot slip into
    // the next one. The listed keys must be in the grid, since the row found is not checked.
    SetAllTicks(grid, false);
    for (long long key : keys) grid.SetCell(grid.FindRow(keyColumn, key), 0, true);
  }
  // The row is looked up by station number, not by position, so the result does not depend on the
  // grid's order. The station must be listed.
  static std::string Status(const TerminalBatch& batch, int estacion) {
    const int row = batch.gcTerminales->FindRow(TerminalBatch::kEstacion, static_cast<long long>(estacion));
    return ui::ValueText(batch.gcTerminales->Cell(row, TerminalBatch::kStatus));
  }
};

// Runs one window through a whole session: a read, an update of two ticked rows, the change to a
// second terminal and the refusals that follow. The steps build on each other's state, so they
// cannot be reordered.
TEST_F(AccessTerminalTest, ReadZonesAreStoredForTheTickedRowsKeepingTheCatalogueDescriptions) {
  auto s = Emulated("127.0.73.10", true);
  // Zone 3 is already in the catalogue under its own description and zone 7 is not, so the one
  // update below has to both overwrite a row and add one.
  s.timeZones = {{3, kOffice}, {7, kOffice}};
  AddTerminal(1, s);
  auto none = Emulated("127.0.73.11", true);
  // Zero makes this a terminal without access control; it answers the connection but has no time
  // zones to read.
  none.acFun = 0;
  AddTerminal(2, none);

  auto w = Shown(std::make_unique<TfrmLeerZonasHorarias>(host));
  // Station 1 is chosen directly here; the picker dialog is exercised further down for station 2.
  w->TraeEstacion(1);
  ui.Click(*w->btnLeerTerminal);
  EXPECT_EQ(w->terminal.pnlStatus->Caption(), "Lectura de Zonas Horarias concluida");
  ASSERT_EQ(w->gcLista->RowCount(), kTerminalTimeZones);  // the emulator answers every index
  const int row7 = w->gcLista->FindRow(1, 7LL);
  EXPECT_EQ(ui::ValueText(w->gcLista->Cell(row7, 2)), "Zona Horaria 7");
  EXPECT_EQ(ui::ValueText(w->gcLista->Cell(row7, 3)), "23:57-23:56");  // Sunday
  EXPECT_EQ(ui::ValueText(w->gcLista->Cell(row7, 4)), "08:00-18:00");
  EXPECT_EQ(ui::ValueText(w->gcLista->Cell(row7, 10)), kOffice);
  EXPECT_EQ(w->terminal.lblSerial->Caption(), "EMUTFT0001");
  // The terminal must be left enabled after the read, or people could not use it.
  EXPECT_TRUE(terminals[1]->Snapshot().deviceEnabled);

  TickOnly(*w->gcLista, {3, 7});
  // The answer is queued before the click, because the confirmation appears while the click is
  // being handled.
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnActualizarTerminales);
  EXPECT_EQ(w->terminal.pnlStatus->Caption(), "Datos actualizados. 2 registros Procesados");
  EXPECT_EQ(ui::ValueText(w->gcLista->Cell(row7, w->StatusColumn())), "Actualizado");
  // The stored zone changes while the description stays as the catalogue had it.
  EXPECT_EQ(Text("select DescripcionZH || '|' || ZH from ZonasHorarias where ClaveZH = 3"),
            "Libre de lunes a sabado|" + kOffice);
  EXPECT_EQ(Text("select DescripcionZH || '|' || ZH from ZonasHorarias where ClaveZH = 7"), "Zona Horaria 7|" + kOffice);
  // Six zones were there before; zone 3 was updated in place and zone 7 added, which gives seven.
  EXPECT_EQ(Cuenta("from ZonasHorarias"), 7);
  EXPECT_EQ(w->gcCatalogo->RowCount(), 7);
  EXPECT_EQ(Audits(59, "Leyó Datos  IP: 127.0.73.10 Serial: EMUTFT0001"), 1);

  // Another terminal: the list empties before anything of it could be stored.
  ui.OnModal([this](ui::Form& picker) {
    // This handler is registered before the click that opens the picker, as the dialog has to be
    // answered while it is open.
    auto& grid = picker.Get<ui::Grid>("gcTerminales");
    ui.DoubleClickRow(grid, grid.FindRow(0, ui::Value(2LL)));
  });
  ui.Click(*w->terminal.btnSeleccionaEstaciones);
  // Were the rows of station 1 kept, an update would store them under the name of station 2.
  EXPECT_EQ(w->gcLista->RowCount(), 0);
  EXPECT_EQ(w->terminal.lblIP->Caption(), "127.0.73.11");
  ui.Click(*w->btnLeerTerminal);
  EXPECT_EQ(w->terminal.pnlStatus->Caption(), "La Terminal no soporta Zonas Horarias (apertura de puertas)");
  EXPECT_EQ(w->gcLista->RowCount(), 0);
  EXPECT_TRUE(terminals[2]->Snapshot().deviceEnabled);
  // The refused read left the list empty, so the update stops with a message; no answer is queued
  // because no confirmation is expected.
  ui.Click(*w->btnActualizarTerminales);
  EXPECT_EQ(ui.MessageTexts().back(), "No hay registros por procesar");
}

// Five terminals, each with a different outcome for the same write: accepted, zone refused, no
// access control, wrong key and not listed. A second run then mixes an accepted zone with a
// refused one.
TEST_F(AccessTerminalTest, ARefusedZoneMakesTheTerminalsResultAnErrorNamingIt) {
  // The catalogue accepts zone 60, but the emulated terminal turns it down in the second run.
  Sql() << "insert into ZonasHorarias (ClaveZH, DescripcionZH, ZH) values (60, 'Fuera', :zh)", soci::use(kOffice);
  Sql().commit();
  AddTerminal(1, Emulated("127.0.73.20", true));
  auto refusing = Emulated("127.0.73.21", false);
  // Only the time zone write is refused, so the connection succeeds and the failure comes from the
  // zone itself.
  refusing.faults.refusedCommands.insert(zkem::cmd::kTzWrq);
  AddTerminal(2, refusing);
  auto none = Emulated("127.0.73.22", true);
  none.acFun = 0;
  AddTerminal(3, none);
  auto locked = Emulated("127.0.73.23", true);
  // The terminal expects key 5 and the registry holds "6", so this one fails at the connection,
  // before any zone is sent.
  locked.commKey = 5;
  AddTerminal(4, locked, "6");
  Register(5, "127.0.73.24", 4370);
  // Replacing the address with 'USB' is what keeps station 5 out of the window: five are
  // registered and four are listed.
  Sql() << "update Terminales set IP = 'USB' where Estacion = 5";
  Sql().commit();

  auto w = Shown(std::make_unique<TfrmEscribirZonasHorarias>(host));
  ASSERT_EQ(w->gcCatalogo->RowCount(), 7);
  EXPECT_EQ(w->batch.gcTerminales->RowCount(), 4);  // the USB terminal is not listed
  TickOnly(*w->gcCatalogo, {2});
  SetAllTicks(*w->batch.gcTerminales, true);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnActualizarTerminales);
  EXPECT_EQ(Status(w->batch, 1), "Actualizada");
  EXPECT_EQ(terminals[1]->Snapshot().timeZones.at(2), Text("select ZH from ZonasHorarias where ClaveZH = 2"));
  EXPECT_EQ(Status(w->batch, 2), "Error: la terminal rechazó Zona Horaria 2 (Código de Error: -1)");
  EXPECT_EQ(Status(w->batch, 3), "Esta terminal no soporta Zonas Horarias");
  EXPECT_EQ(Status(w->batch, 4), "Terminal protegida por password");
  // These three were reached over the network, and each must be enabled again even when its zone
  // was refused or unsupported. Station 4 turned the connection down.
  for (int e : {1, 2, 3}) EXPECT_TRUE(terminals[e]->Snapshot().deviceEnabled) << e;
  EXPECT_EQ(w->batch.pnlStatus->Caption(), "Proceso concluido");
  // One audit row stands for the whole run, not one for each terminal.
  EXPECT_EQ(Audits(58), 1);

  // Zone 1 is removed from the terminal first, so finding it there afterwards proves that the
  // second run wrote it.
  terminals[1]->With([](emu::TerminalState& st) { st.timeZones.erase(1); });
  TickOnly(*w->gcCatalogo, {1, 60});
  // The terminals' key sits in its own column, so the default key column of the helper does not
  // apply here.
  TickOnly(*w->batch.gcTerminales, {1}, TerminalBatch::kEstacion);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnActualizarTerminales);
  // Only the beginning is compared, which leaves the terminal's error code open.
  EXPECT_EQ(Status(w->batch, 1).rfind("Error: la terminal rechazó Zona Horaria 60 (Código de Error: ", 0), 0u)
      << Status(w->batch, 1);
  // The refusal of zone 60 does not take back zone 1, which was accepted in the same run.
  EXPECT_EQ(terminals[1]->Snapshot().timeZones.at(1), Text("select ZH from ZonasHorarias where ClaveZH = 1"));
  EXPECT_EQ(Audits(58), 2);
}

// The same three groups go to a colour and a black-and-white terminal, then two are read back from
// the latter into the catalogue.
TEST_F(AccessTerminalTest, GroupsReachEachTerminalKindAndComeBackWithTheirZones) {
  AddGroup(2, "Turno A", 3, 0, 12);
  AddGroup(6, "Turno B", 1, 2, 0);
  // Group 100 fits neither terminal and group 6 only the colour one. Groups out of a terminal's
  // range are passed over without spoiling its result, unlike a refused time zone.
  AddGroup(100, "Fuera", 1, 0, 0);
  AddTerminal(1, Emulated("127.0.73.30", true));
  AddTerminal(2, Emulated("127.0.73.31", false));

  auto w = Shown(std::make_unique<TfrmEscribirGrupos>(host));
  ASSERT_EQ(w->gcCatalogo->RowCount(), 3);
  SetAllTicks(*w->batch.gcTerminales, true);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnActualizarTerminales);
  for (int e : {1, 2}) EXPECT_EQ(Status(w->batch, e), "Actualizada") << e;
  const auto colour = terminals[1]->Snapshot().groups, mono = terminals[2]->Snapshot().groups;
  // Asserted before the lookup, because at() throws when the group is missing.
  ASSERT_EQ(colour.count(2), 1u);
  EXPECT_EQ(colour.at(2).tz3, 12);
  EXPECT_EQ(colour.count(6), 1u);
  EXPECT_EQ(colour.count(100), 0u);
  ASSERT_EQ(mono.count(2), 1u);
  EXPECT_EQ(mono.at(2).tz1, 3);
  EXPECT_EQ(mono.at(2).tz3, 12);
  EXPECT_EQ(mono.count(6), 0u);
  EXPECT_EQ(Audits(60), 1);

  // Read back from the black-and-white terminal: groups 1 to 5, catalogue descriptions kept.
  terminals[2]->With([](emu::TerminalState& s) { s.groups[4] = {4, 7, 8, 9, 0, 0}; });
  auto r = Shown(std::make_unique<TfrmLeerGrupos>(host));
  r->TraeEstacion(2);
  ui.Click(*r->btnLeerTerminal);
  EXPECT_EQ(r->terminal.pnlStatus->Caption(), "Lectura de Grupos Horarios concluida");
  ASSERT_EQ(r->gcLista->RowCount(), 5);
  // Rows count from zero, so row 3 holds group 4.
  EXPECT_EQ(ui::ValueText(r->gcLista->Cell(3, 2)), "Grupo Horario 4");
  TickOnly(*r->gcLista, {2, 4});
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*r->btnActualizarTerminales);
  // The zones are joined without separators: 3, 0 and 12 read "3012".
  EXPECT_EQ(Text("select DescripcionGrupo || '|' || ClaveZH1 || ClaveZH2 || ClaveZH3 from Grupos where ClaveGrupo = 2"),
            "Turno A|3012");
  // Group 4 existed only on the terminal, with zones 7, 8 and 9, so it is added under a default
  // description.
  EXPECT_EQ(Text("select DescripcionGrupo || '|' || ClaveZH1 || ClaveZH2 || ClaveZH3 from Grupos where ClaveGrupo = 4"),
            "Grupo Horario 4|789");
  EXPECT_EQ(Audits(61, "IP: 127.0.73.31 Serial: EMUBW00001"), 1);
  EXPECT_EQ(r->gcCatalogo->RowCount(), 4);
}

// Exactly three pieces are needed for a result. Blanks around a number are tolerated, so " 3: 4:x"
// gives 3, 4 and 0.
TEST(GroupZonesText, OnlyTheColonSeparatesAndAPieceThatIsNotANumberCountsZero) {
  const struct {
    std::string text;
    // Empty means that the text does not have three pieces, which differs from three zones of
    // zero.
    std::optional<std::array<int, 3>> zones;
  } cases[] = {{"3:0:12", std::array<int, 3>{3, 0, 12}},
               {" 3: 4:x", std::array<int, 3>{3, 4, 0}},
               {"1:2", std::nullopt},
               {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(GroupZonesOfText(c.text), c.zones) << c.text;
}

}  // namespace
