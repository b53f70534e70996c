// The synchronisation window against emulated terminals on 127.0.122.x:
// clock, time zones, groups and the users of each terminal's zones with
// cards, passwords, fingerprints of both algorithms, faces and access
// profiles on colour and black-and-white terminals of old and new firmware;
// a second run that changes nothing; terminals that refuse the key, answer
// nobody, lack access control, refuse a zone or a group, or drop in the
// middle; an unreadable key; unreadable templates; an empty registry; and a
// cancelled run.
#include <soci/soci.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "HelpPage.h"
#include "Sincronizar.h"
#include "TerminalUser.h"
#include "TerminalUserRecord.h"
#include "ZkProtocol.h"
#include "ZktecoFixture.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::zkteco;
namespace emu = marvek::zkem::emulator;

namespace {

// Runs the synchronisation window from its button to the end of its memo and compares three
// records of the run: the memo lines, the emulator snapshots and the event with its totals. Fresh
// builds terminals without zones, groups or templates, so what is found there later was written by
// the run. The fixture empties the catalogues, its helpers fill them, and Run opens the window and
// starts it; ResultOf then picks one step's outcome for one terminal. Faults set in a terminal's
// state before AddTerminal decide which step fails.
const std::string kAllDay = "00002359000023590000235900002359000023590000235900002359";
// Seven blocks of eight digits, each a start and an end time: 08001200 is 08:00 to 12:00, and
// 00002359 above is the whole day.
const std::string kMornings = "08001200080012000800120008001200080012000800120008001200";

// Gives 48 bytes that rise by one from seed * 31, cut to a byte. Seed 1107 starts at 34317 mod 256
// = 13, seed 1007 at 241 and wraps to 0 after 255. Seeds 256 apart would give the same bytes, so
// tests that must tell templates apart need to avoid that.
zkem::Bytes Sample(int seed) {
  zkem::Bytes data(48);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(seed * 31 + i);
  return data;
}
// Puts the four device texts before the template text, the form in which the database keeps a
// template and from which the run reads it.
std::string Stored(int seed) { return StoredTemplateText({{"M", "Ver 6.60", "S", "6.2"}, zkem::TemplateText(Sample(seed))}); }

// A fresh terminal: the example users (1 and 25, in no zone of the database), no fingers.
emu::TerminalState Fresh(const std::string& address, bool colour, int algorithm, const std::string& firmware) {
  auto s = Emulated(address, colour);
  s.algorithm = algorithm;
  s.firmware = firmware;
  s.timeZones.clear();
  s.groups.clear();
  s.templates.clear();
  // Two hours off is far beyond the ten minutes the clock check allows, so a clock that was not
  // set is noticed.
  s.clockOffsetSeconds = 7200;
  return s;
}

// What a terminal holds, line by line in a fixed order.
std::string Dump(const emu::TerminalState& s) {
  // Writes users, templates, zones and groups as text, then splits and sorts the lines, so two
  // snapshots compare equal whatever order the terminal keeps its records in. Clock offset and the
  // connection and write counters are left out, since a repeated run can move them without
  // changing what is stored.
  std::ostringstream out;
  for (const auto& u : s.users)
    out << "u " << u.enrollNumber << '|' << u.name << '|' << u.password << '|' << u.privilege << '|' << u.card << '|'
        << u.group << '|' << u.ownZones << '|' << u.tz1 << ':' << u.tz2 << ':' << u.tz3 << '\n';
  for (const auto& t : s.templates) out << "t " << t.enrollNumber << '|' << t.finger << '|' << zkem::TemplateText(t.data) << '\n';
  for (const auto& [n, z] : s.timeZones) out << "z " << n << '|' << z << '\n';
  for (const auto& [n, g] : s.groups) out << "g " << n << '|' << g.tz1 << ':' << g.tz2 << ':' << g.tz3 << '\n';
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  std::string sorted;
  for (const auto& line : lines) sorted += line + "\n";
  return sorted;
}

// Starts each test from empty catalogues and offers helpers that insert one row set and commit it,
// so the data is in place before the window reads it.
class SincronizarTest : public ZktecoTest {
protected:
  SincronizarTest() {
    AgregaColumnasDeActualizacion(Sql(), {"UsuariosTerminal"});
    // Rows already present would change the totals and the lists of users the tests compare word
    // for word.
    for (const char* table : {"ZAUsuario", "ZonasTerminal", "UsuariosTerminal", "ZonasHorarias", "Grupos"})
      Sql() << std::string("delete from ") + table;
    Sql().commit();
    // The window looks for the guide when it opens and raises a message if it is missing, which
    // would mix with the answers and messages of a run.
    InstallSyncGuide(Carpeta().Path());
  }

  void Zone(int clave, const std::string& zh) {
    Sql() << "insert into ZonasHorarias (ClaveZH, DescripcionZH, ZH) values (:c, 'Zona', :z)", soci::use(clave),
        soci::use(zh);
    Sql().commit();
  }
  // A 0 fills a slot without a time zone, so Group(1, 1, 0, 0) is group 1 with time zone 1 alone.
  void Group(int clave, int z1, int z2, int z3) {
    Sql() << "insert into Grupos (ClaveGrupo, DescripcionGrupo, ClaveZH1, ClaveZH2, ClaveZH3) "
             "values (:g, 'Grupo', :a, :b, :c)",
        soci::use(clave), soci::use(z1), soci::use(z2), soci::use(z3);
    Sql().commit();
  }
  // Takes the terminal first and the access zone second, the reverse of the column order in the
  // insert; swapped arguments would compile without a word.
  void TerminalInZone(int estacion, int zona) {
    Sql() << "insert into ZonasTerminal (ClaveZA, Estacion) values (:z, :e)", soci::use(zona), soci::use(estacion);
    Sql().commit();
  }
  // zonas holds up to three time zones, the keys given to Zone, while zonasDeAcceso lists the
  // access zones that tie a user to terminals through TerminalInZone. With porGrupo 1 access comes
  // from grupo, with 0 from zonas.
  struct User {
    int id;
    std::string nombre, password, rfid;
    int rol = 0, porGrupo = 0, grupo = 0;
    std::array<int, 3> zonas{};
    std::vector<int> zonasDeAcceso;
  };
  // The soci::use calls carry no names and so bind by position: their order must follow the
  // placeholders, with the role between password and card.
  void AddUser(const User& u) {
    Sql() << "insert into UsuariosTerminal (ID, Nombre, Password, ClaveRol, RFID, MarvekPorGrupo, ClaveGrupo, "
             "ClaveZH1, ClaveZH2, ClaveZH3, FotoActiva) values (:id, :n, :p, :r, :c, :pg, :g, :z1, :z2, :z3, 1)",
        soci::use(u.id), soci::use(u.nombre), soci::use(u.password), soci::use(u.rol), soci::use(u.rfid),
        soci::use(u.porGrupo), soci::use(u.grupo), soci::use(u.zonas[0]), soci::use(u.zonas[1]), soci::use(u.zonas[2]);
    // One row for each access zone; a user with an empty list would belong to no terminal.
    for (int z : u.zonasDeAcceso)
      Sql() << "insert into ZAUsuario (ClaveZA, ClaveEmpleado) values (:z, :id)", soci::use(z), soci::use(u.id);
    Sql().commit();
  }
  // Finger f of both algorithms, told apart by their seeds.
  void AddFingers(int id, std::initializer_list<int> fingers) {
    for (int f : fingers) {
      // User 101, finger 6 gets seed 1007 here and 1107 below, so a template taken from the other
      // algorithm's columns shows at once. Id and finger are added, so finger 1 of 101 and finger
      // 0 of 102 would share a seed: choose pairs whose sums differ.
      WriteFingerTemplate(Sql(), id, f, 9, Stored(900 + id + f));
      WriteFingerTemplate(Sql(), id, f, 10, Stored(1000 + id + f));
    }
    Sql().commit();
  }

  // The click returns when the run is over, so callers may read the memo and the snapshots
  // straight away.
  std::unique_ptr<TfrmSincronizar> Run() {
    auto w = Shown(std::make_unique<TfrmSincronizar>(host));
    RunAgain(*w);
    return w;
  }
  void RunAgain(TfrmSincronizar& w) {
    // The run asks for confirmation first; the answer has to be queued before the click.
    ui.AnswerMessages({ui::Answer::Yes});
    ui.Click(*w.btnSincronizar);
  }
  static bool Has(const TfrmSincronizar& w, const std::string& text) {
    return w.mmStatus->Text().find(text) != std::string::npos;
  }
  // Finds the first line that begins with the lead and the station number and returns it from its
  // arrow to the line end. The comma after the number keeps station 1 from matching 10. "(sin
  // línea)" tells a step that was never reported from one that failed.
  static std::string ResultOf(const TfrmSincronizar& w, const std::string& lead, int estacion) {
    const std::string& memo = w.mmStatus->Text();
    const auto at = memo.find(lead + std::to_string(estacion) + ",");
    if (at == std::string::npos) return "(sin línea)";
    const auto arrow = memo.find(" => ", at);
    return memo.substr(arrow, memo.find('\n', arrow) - arrow);
  }
};

TEST_F(SincronizarTest, WritesClockZonesGroupsAndZoneUsersToEveryKindOfTerminal) {
  auto& tftNew = AddTerminal(1, [] {
    auto s = Fresh("127.0.122.1", true, 10, "Ver 6.60 Apr 28 2017");
    s.faceCapacity = 400;
    return s;
  }());
  auto& bw = AddTerminal(2, Fresh("127.0.122.2", false, 9, "Ver 6.40 Jan 1 2012"));
  auto& tftOld = AddTerminal(3, [] {
    auto s = Fresh("127.0.122.3", true, 9, "Ver 6.40 Jan 1 2012");
    s.faceCapacity = 0;
    s.cardFun = 0;
    return s;
  }());
  Zone(1, kAllDay);
  Zone(2, kMornings);
  // Group 50 alone has a second time zone. Group 150 is beyond what either kind of terminal takes
  // and must be passed over without turning the step into an error.
  for (int g : {1, 50, 150}) Group(g, 1, g == 50 ? 2 : 0, 0);
  // Terminal 1 is in zones 10 and 20, terminal 2 in 10 and terminal 3 in 20, so user 101, who is
  // in both zones, reaches all three.
  TerminalInZone(1, 10);
  TerminalInZone(1, 20);
  TerminalInZone(2, 10);
  TerminalInZone(3, 20);
  // The two leading blanks must go before the name is cut to 23 characters; otherwise they would
  // use up the room and the final V would be lost.
  AddUser({100, "  Maximiliano Hernandez Villalobos ", "1357", "4455", 0, 1, 50, {}, {10}});
  AddUser({101, "Rosa Peña", "", "", 1, 0, 0, {1, 2, 0}, {10, 20}});
  AddUser({102, "Luis Mora", "", "7788", 0, 1, 0, {}, {20}});
  AddFingers(101, {0, 6});
  AddFingers(102, {3});
  // The terminal keeps a face among the templates under finger number 50, which is where the
  // checks below look for it.
  WriteFace(Sql(), 102, StoredTemplateText({{"M", "F", "S", "V"}, zkem::TemplateText(Sample(7))}));
  Sql().commit();

  auto w = Run();
  for (int e : {1, 2, 3})
    for (const char* lead : {"Fecha y Hora a la Estación ", "Zonas Horarias a la Estación ", "Grupos a la Estación ",
                             "Usuarios a la Estación "})
      EXPECT_EQ(ResultOf(*w, lead, e), " => Actualizada") << lead << e << "\n" << w->mmStatus->Text();
  EXPECT_TRUE(w->mmStatus->Text().starts_with("Iniciando sincronización...\n\n"));
  EXPECT_TRUE(Has(*w, "Estación: 1 en  127.0.122.1\n\n"));
  EXPECT_TRUE(w->mmStatus->Text().ends_with("Fin del Proceso\n\n"));

  for (auto* t : {&tftNew, &bw, &tftOld}) {
    const auto s = t->Snapshot();
    EXPECT_LT(std::abs(s.clockOffsetSeconds), 600) << s.address;  // set from 2 h off to the computer's time
    // Asserted, because at(2) would throw on a terminal that took no zones.
    ASSERT_EQ(s.timeZones.size(), 2u) << s.address;
    EXPECT_EQ(s.timeZones.at(2), kMornings);
  }
  // Colour terminals take groups 1 to 99, black-and-white ones 1 to 5.
  for (auto* t : {&tftNew, &tftOld}) {
    const auto s = t->Snapshot();
    EXPECT_EQ(s.groups.size(), 2u);
    EXPECT_EQ(s.groups.at(50).tz2, 2);
  }
  EXPECT_EQ(bw.Snapshot().groups.size(), 1u);

  // Terminal 1 is in both zones: all three users, each with its own access profile.
  const auto maxi = UserOn(tftNew, "100");
  // UserOn yields nothing for a user not found, so each result is asserted before it is
  // dereferenced.
  ASSERT_TRUE(maxi);
  EXPECT_EQ(maxi->name, "Maximiliano Hernandez V");  // 23 characters
  EXPECT_EQ(maxi->password, "1357");
  EXPECT_EQ(maxi->card, 4455u);
  EXPECT_EQ(maxi->group, 50);
  const auto rosa = UserOn(tftNew, "101");
  ASSERT_TRUE(rosa);
  EXPECT_EQ(rosa->privilege, 1);
  EXPECT_TRUE(rosa->ownZones);
  EXPECT_EQ(zkem::JoinZones(rosa->tz1, rosa->tz2, rosa->tz3), "1:2:0");
  const auto luis = UserOn(tftNew, "102");
  ASSERT_TRUE(luis);
  EXPECT_FALSE(luis->ownZones);  // group mode without a group: neither
  EXPECT_EQ(TemplateOn(tftNew, "101", 6), Sample(1000 + 101 + 6));  // algorithm 10 columns
  EXPECT_EQ(TemplateOn(tftNew, "102", 50), Sample(7));               // the face
  // The black-and-white terminal of zone 10: numbers, algorithm 9, no per-user access.
  EXPECT_FALSE(UserOn(bw, "102"));
  ASSERT_TRUE(UserOn(bw, "101"));
  EXPECT_FALSE(UserOn(bw, "101")->ownZones);
  EXPECT_EQ(TemplateOn(bw, "101", 0), Sample(900 + 101));
  // The older colour terminal of zone 20, without cards and faces.
  EXPECT_EQ(TemplateOn(tftOld, "102", 3), Sample(900 + 102 + 3));
  EXPECT_EQ(UserOn(tftOld, "102")->card, 0u);
  EXPECT_FALSE(TemplateOn(tftOld, "102", 50));
  // Who is on a terminal outside its zones is named, and keeps its place.
  EXPECT_TRUE(Has(*w, "Usuarios en la Estación 1 fuera de sus Zonas de Marvek: 1, 25\n"));
  EXPECT_TRUE(UserOn(tftNew, "25"));

  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 56"), 1);
  // Clock, zones and groups give 9 for three terminals, and the users step counts once per access
  // zone: 2 + 1 + 1 = 4, in all 13. The users are counted the same way: 4 on terminal 1, where 101
  // comes up in both zones, and 2 on each of the others, which makes 8.
  EXPECT_EQ(Text("select Referencia from Bitacora where ClaveConcepto = 56"),
            "Sincronizar: 13 actualizadas, 0 con error, 8 usuarios escritos");
  EXPECT_NE(Bitacora().find("|Sincronizar|Fin del Proceso"), std::string::npos);

  // A second run finds everything in line and leaves the terminals as they were.
  const std::string before = Dump(tftNew.Snapshot()) + Dump(bw.Snapshot()) + Dump(tftOld.Snapshot());
  RunAgain(*w);
  EXPECT_EQ(Dump(tftNew.Snapshot()) + Dump(bw.Snapshot()) + Dump(tftOld.Snapshot()), before);
  // The second run changes nothing on the terminals and still leaves its own event.
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 56"), 2);
}

TEST_F(SincronizarTest, ReportsEachTerminalThatCannotTakeAStepAndGoesOn) {
  auto locked = Fresh("127.0.122.10", true, 10, "Ver 6.60");
  // The terminal asks for 4321 while 1234 is stored for it, so each of its four steps reports the
  // protection.
  locked.commKey = 4321;
  AddTerminal(1, locked, "1234");
  Register(2, "127.0.122.11", 1);
  auto noAccess = Fresh("127.0.122.12", true, 10, "Ver 6.60");
  // Without access control the zones and groups are reported as not supported, while clock and
  // users still go through.
  noAccess.acFun = 0;
  AddTerminal(3, noAccess);
  auto zoneRefused = Fresh("127.0.122.13", false, 9, "Ver 6.60");
  // Refusing a single command fails a single step; the others on the same terminal must still be
  // carried out.
  zoneRefused.faults.refusedCommands = {zkem::cmd::kTzWrq};
  AddTerminal(4, zoneRefused);
  auto groupRefused = Fresh("127.0.122.14", true, 10, "Ver 6.60");
  groupRefused.faults.refusedCommands = {zkem::cmd::kGrpTzWrq};
  AddTerminal(5, groupRefused);
  auto drops = Fresh("127.0.122.15", true, 10, "Ver 6.60");
  // The connection breaks after one user is written, leaving two of the three unwritten.
  drops.faults.dropAfterUserWrites = 1;
  auto& dropping = AddTerminal(6, drops);
  // The healthy terminal comes last, so its four good results show that none of the earlier
  // failures ended the run.
  auto& last = AddTerminal(7, Fresh("127.0.122.16", true, 10, "Ver 6.60"));
  Zone(1, kAllDay);
  Group(1, 1, 0, 0);
  for (int e : {1, 2, 3, 4, 5, 6, 7}) TerminalInZone(e, 10);
  for (int id : {200, 201, 202}) AddUser({id, "Usuario " + std::to_string(id), "", "", 0, 0, 0, {1, 0, 0}, {10}});

  auto w = Run();
  const struct {
    int estacion;
    const char *clock, *zones, *groups, *users;
  } expected[] = {
      {1, " => Terminal protegida por password", " => Terminal protegida por password",
       " => Terminal protegida por password", " => Terminal protegida por password"},
      {2, " => Status: Error", " => Status: Error", " => Status: Error", " => Status: Error"},
      {3, " => Actualizada", " => Esta terminal no soporta Zonas Horarias", " => Esta terminal no soporta Grupos de Marvek",
       " => Actualizada"},
      {4, " => Actualizada", " => Status: Error", " => Actualizada", " => Actualizada"},
      {5, " => Actualizada", " => Actualizada", " => Status: Error", " => Actualizada"},
      {6, " => Actualizada", " => Actualizada", " => Actualizada", " => Status: Error"},
      {7, " => Actualizada", " => Actualizada", " => Actualizada", " => Actualizada"},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(ResultOf(*w, "Fecha y Hora a la Estación ", e.estacion), e.clock) << e.estacion;
    EXPECT_EQ(ResultOf(*w, "Zonas Horarias a la Estación ", e.estacion), e.zones) << e.estacion;
    EXPECT_EQ(ResultOf(*w, "Grupos a la Estación ", e.estacion), e.groups) << e.estacion;
    EXPECT_EQ(ResultOf(*w, "Usuarios a la Estación ", e.estacion), e.users) << e.estacion;
  }
  EXPECT_TRUE(Has(*w, "Terminal protegida por password de seguridad\n\n"));
  EXPECT_TRUE(Has(*w, "No se pudo establecer la conexión con la terminal 127.0.122.11 Código de Error: "));
  EXPECT_TRUE(Has(*w, "Error al aplicar la ZH|4|127.0.122.13 Code: "));
  EXPECT_TRUE(Has(*w, "Error al aplicar Grupos|5|127.0.122.14 Code: "));
  EXPECT_TRUE(Has(*w, "Error al registrar al usuario. Código de Error: "));
  EXPECT_EQ(dropping.Snapshot().userWrites, 1);
  EXPECT_TRUE(UserOn(last, "202"));
  EXPECT_TRUE(w->mmStatus->Text().ends_with("Fin del Proceso\n\n"));
  // Seven terminals with four steps make 28. Errors are 4 + 4 for terminals 1 and 2 and one each
  // for 4, 5 and 6, so 11; the two unsupported steps of terminal 3 fall among the 17. Users are 3
  // on terminals 3, 4, 5 and 7 and 1 on terminal 6, so 13.
  EXPECT_EQ(Text("select Referencia from Bitacora where ClaveConcepto = 56"),
            "Sincronizar: 17 actualizadas, 11 con error, 13 usuarios escritos");
  EXPECT_NE(Bitacora().find("|Sincronizar|Zonas Horarias a la Estación 4, "), std::string::npos);
}

TEST_F(SincronizarTest, AKeyThatCannotBeReadSkipsTheTerminal) {
  auto& t = AddTerminal(1, Fresh("127.0.122.20", true, 10, "Ver 6.60"));
  Sql() << "update Terminales set Password = 'no es una clave' where Estacion = 1";
  Sql().commit();
  // A zone and a group exist so that the errors below can come from the key alone and not from an
  // empty catalogue.
  Zone(1, kAllDay);
  Group(1, 1, 0, 0);
  auto w = Run();
  EXPECT_TRUE(Has(*w, "Error al leer el Password de la terminal|"));
  for (const char* lead : {"Fecha y Hora a la Estación ", "Zonas Horarias a la Estación ", "Grupos a la Estación ",
                           "Usuarios a la Estación "})
    EXPECT_EQ(ResultOf(*w, lead, 1), " => Status: Error") << lead;
  EXPECT_EQ(t.Snapshot().connectionCount, 0);  // never tried without its key
}

TEST_F(SincronizarTest, TemplatesThatCannotBeReadLeaveTheTerminalsFingers) {
  auto s = Fresh("127.0.122.21", true, 10, "Ver 6.60");
  // The terminal already knows user 300 and holds finger 2, which the database does not have.
  s.users.push_back({{3, "300", "Ana", "", 0, true, 0, 1}, false, 0, 0, 0});
  s.templates.push_back({"300", 2, 1, Sample(5)});
  auto& t = AddTerminal(1, s);
  Zone(1, kAllDay);
  Group(1, 1, 0, 0);
  TerminalInZone(1, 10);
  AddUser({300, "Ana", "", "", 0, 0, 0, {1, 0, 0}, {10}});
  // If the failed read were taken for a user without fingers, the run would delete finger 2 from
  // the terminal.
  Sql() << "alter table UsuariosTerminal drop Template105";  // the template read now fails
  Sql().commit();
  auto w = Run();
  EXPECT_TRUE(Has(*w, "Error al leer los templates de la DB | "));
  EXPECT_EQ(ResultOf(*w, "Usuarios a la Estación ", 1), " => Status: Error");
  EXPECT_EQ(TemplateOn(t, "300", 2), Sample(5));
}

TEST_F(SincronizarTest, EmptyRegistryAndEmptyCataloguesEndWithErrors) {
  // A terminal registered as USB is not one the run can reach over the network, so the registry
  // counts as empty and the run ends before any step.
  Register(1, "USB", 0);
  {
    auto w = Run();
    const std::string& memo = w->mmStatus->Text();
    EXPECT_TRUE(memo.starts_with("Iniciando sincronización...\n\n")) << memo;
    EXPECT_NE(memo.find("|No hay Terminales Registradas\n\n"), std::string::npos);
    EXPECT_TRUE(memo.ends_with("Fin del Proceso con Errores\n\n"));
    EXPECT_EQ(memo.find("Zonas Horarias a la Estación"), std::string::npos);
  }
  // No zones, no groups, a terminal in no zone: each step says so and the run goes on.
  AddTerminal(2, Fresh("127.0.122.22", true, 10, "Ver 6.60"));
  auto w = Run();
  EXPECT_TRUE(Has(*w, "No hay Zonas Horarias Registradas\n\n"));
  EXPECT_TRUE(Has(*w, "No hay Grupos de Marvek Registrados\n\n"));
  // A terminal tied to no access zone is reported under zone 0.
  EXPECT_TRUE(Has(*w, "No hay Usuarios registrados para la Zona de Marvek 0\n\n"));
  EXPECT_EQ(ResultOf(*w, "Usuarios a la Estación ", 2), " => Status: Error");
  // Steps that fail leave the normal closing line; the one "con Errores" came from having no
  // terminal at all.
  EXPECT_TRUE(w->mmStatus->Text().ends_with("Fin del Proceso\n\n"));
}

TEST_F(SincronizarTest, ACancelStopsBeforeTheNextTerminal) {
  auto& first = AddTerminal(1, Fresh("127.0.122.23", true, 10, "Ver 6.60"));
  auto& second = AddTerminal(2, Fresh("127.0.122.24", true, 10, "Ver 6.60"));
  auto w = Shown(std::make_unique<TfrmSincronizar>(host));
  // The operator presses Cancelar once the first terminal's clock line is there.
  std::function<void()> cancelAfterFirst = [&] {
    if (Has(*w, "Fecha y Hora a la Estación 1,")) ui.Click(*w->btnCancelar);
    else ui.Post(cancelAfterFirst);
  };
  ui.Post(cancelAfterFirst);
  RunAgain(*w);
  EXPECT_TRUE(Has(*w, "Proceso cancelado por el usuario\n\n"));
  EXPECT_FALSE(Has(*w, "Estación: 2 en"));
  EXPECT_GT(first.Snapshot().connectionCount, 0);
  EXPECT_EQ(second.Snapshot().connectionCount, 0);
  // The buttons return to their idle state, so another run can be started after a cancel.
  EXPECT_TRUE(w->btnSincronizar->Enabled());
  EXPECT_FALSE(w->btnCancelar->Enabled());
  // A cancelled run still leaves its event.
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 56"), 1);
}

TEST_F(SincronizarTest, TheGuideComesFromTheProgramFolder) {
  auto w = Shown(std::make_unique<TfrmSincronizar>(host));
  EXPECT_EQ(w->pcSincronizar->ActivePageIndex(), 0);
  EXPECT_EQ(w->rvInfo->File(), Carpeta().File(kSyncGuideName));
  std::filesystem::remove(Carpeta().File(kSyncGuideName));
  // Clears what came before, so the single message counted below belongs to the window opened
  // without a guide.
  ui.ClearMessages();
  auto missing = Shown(std::make_unique<TfrmSincronizar>(host));
  EXPECT_TRUE(missing->rvInfo->File().empty());
  // Asserted, because the next line reads the first message.
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].request.text.find(kSyncGuideName), std::string::npos);
}

}  // namespace
