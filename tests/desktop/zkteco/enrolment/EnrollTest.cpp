// The enrolment window against emulated terminals on 127.0.30.x: a whole
// enrolment (terminal chosen with the picker, serial checked, two fingers
// captured at the chosen quality, a card read, the face, zones and group,
// the user written) on a colour and a black-and-white terminal; the question
// before a recapture; connections refused; the terminal gone in the middle;
// the user read back and deleted; and the mended faults.
#include <soci/soci.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <fstream>
#include <functional>

#include "Enroll.h"
#include "TerminalUserTransfer.h"
#include "IniFile.h"
#include "TerminalEventPump.h"
#include "EnrolmentSide.h"
#include "TCZKEM.h"
#include "Text.h"
#include "ZktecoFixture.h"

using namespace marvek;
using namespace marvek::test;
using marvek::zkteco::TfrmEnroll;
namespace emu = marvek::zkem::emulator;

namespace {

// One number serves as the row ID in UsuariosTerminal and, turned to text, as the user ID on the
// emulated terminal.
constexpr int kId = 4101;
constexpr int kEstacion = 30;

// Fixture shared by the window tests. Its helpers look at a result from three sides: the window's
// own controls, the row in UsuariosTerminal read through Column, Number and Face, and the emulated
// terminal's state through UserOn, TemplateOn and Snapshot.
class EnrollTest : public ZktecoTest {
protected:
  EnrollTest() {
    AgregaColumnasDeActualizacion(Sql(), {"UsuariosTerminal"});
    // As the employee record leaves it before it opens the enrolment.
    Sql() << "insert into UsuariosTerminal (ID, Nombre, Password, ClaveRol, ClaveDepartamento, RFID, FotoActiva) "
             "values (:id, '', '', 0, 2, '', 1)",
        soci::use(kId);
    // Group 3 has two zones and an empty third. The whole enrolment relies on this: choosing the
    // group shows "3" as its second zone, and the group profile grid has two rows, so a zone of 0
    // gives no row.
    Sql() << "insert into Grupos (ClaveGrupo, DescripcionGrupo, ClaveZH1, ClaveZH2, ClaveZH3) "
             "values (3, 'Turno mixto', 2, 3, 0)";
    Sql().commit();
  }

  // Registers the emulator as station 30 and then copies its serial into the row, because
  // connecting compares the two and refuses a terminal whose serial differs. The serial comes from
  // the snapshot, as s has already been moved from. A test that wants a wrong serial must
  // overwrite it after this call.
  emu::TerminalEmulator& AddEnrolTerminal(emu::TerminalState s, const std::string& key = "") {
    emu::TerminalEmulator& t = AddTerminal(kEstacion, std::move(s), key);
    const std::string serial = t.Snapshot().serial;
    Sql() << "update Terminales set Serial = :s where Estacion = :e", soci::use(serial), soci::use(kEstacion);
    Sql().commit();
    return t;
  }

  // The window as the employee record opens it, the terminal chosen in the picker.
  std::unique_ptr<TfrmEnroll> Open(bool chooseTerminal = true) {
    // The caption, name, ID and department are set before Show, because showing the window saves
    // the row from them; set later, they would miss that first save.
    auto w = std::make_unique<TfrmEnroll>(host, false);
    w->SetCaption("Enrolando a Luisa Rey Mora");
    w->Nombre = "Luisa Rey Mora";
    w->lblID->SetCaption(std::to_string(kId));
    w->ClaveDepartamento = 2;
    w->Show();
    if (chooseTerminal) {
      // The handler is registered before the click, since the picker is modal and has to be
      // answered while the click is still being handled.
      ui.OnModal([this](ui::Form& picker) {
        auto& grid = picker.Get<ui::Grid>("gcTerminales");
        ui.DoubleClickRow(grid, grid.FindRow(0, ui::Value(static_cast<long long>(kEstacion))));
      });
      ui.Click(*w->btnSeleccionaEstaciones);
    }
    return w;
  }

  // Lets the terminal's events in until done, for up to 30 s.
  static bool PumpUntil(TfrmEnroll& w, const std::function<bool()>& done) {
    // The deadline uses the steady clock, so a change of the system time can neither shorten nor
    // stretch it. The condition is tested before each pump, so one that already holds returns true
    // without letting in further events.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      w.PumpTerminalEvents(50);
    }
    return true;
  }

  // The column name is joined into the statement because a bind variable can stand for a value but
  // not for a column. Callers pass fixed column names.
  std::string Column(const std::string& column) {
    return Text("select " + column + " from UsuariosTerminal where ID = " + std::to_string(kId));
  }
  // Reads a numeric column of the test user. The commit before the select ends any open
  // transaction, so the read starts in a new one. There is no indicator, so a NULL in the column
  // throws instead of passing for 0.
  int Number(const std::string& column) {
    int value = -1;
    Sql().commit();
    Sql() << "select " + column + " from UsuariosTerminal where ID = :id", soci::use(kId), soci::into(value);
    Sql().commit();
    return value;
  }
  // Returns the stored face, keeping NULL apart from empty: a NULL column gives the text "NULL", a
  // blob of length 0 gives an empty string. The length is asked first so that the blob is opened
  // only when there are bytes to fetch.
  std::string Face() {
    Sql().commit();
    long long length = -1;
    soci::indicator ind = soci::i_null;
    Sql() << "select octet_length(TemplateRostro) from UsuariosTerminal where ID = :id", soci::use(kId),
        soci::into(length, ind);
    if (ind != soci::i_ok) {
      Sql().commit();
      return "NULL";
    }
    std::string text;
    if (length > 0) {
      // The bytes are copied out before the commit below, since in many databases a blob handle is
      // good only within its transaction.
      soci::blob blob(Sql());
      Sql() << "select TemplateRostro from UsuariosTerminal where ID = :id", soci::use(kId), soci::into(blob);
      text.resize(blob.get_len());
      blob.read(0, text.data(), text.size());
    }
    Sql().commit();
    return text;
  }

  // Builds the four lines that precede a template in its column: product code, firmware, serial
  // and SDK version, each closed by CR LF. A stored finger or face is this header followed
  // directly by the template text.
  static std::string Device(const emu::TerminalState& s, const std::string& sdkVersion) {
    return s.productCode + "\r\n" + s.firmware + "\r\n" + s.serial + "\r\n" + sdkVersion + "\r\n";
  }

  // A colour terminal holding the user with finger 2, while the record holds finger 4.
  emu::TerminalState ReadBackTerminal(const std::string& address) {
    emu::TerminalState s = Emulated(address, true);
    const std::string id = std::to_string(kId);
    // The password "77", privilege 1 and group 3 are the values the read-back test later expects
    // in the password edit, ClaveRol and MarvekPorGrupo.
    s.users.push_back({{3, id, "Luisa T", "77", 1, true, 0, 3}, false, 0, 0, 0});
    s.templates.push_back({id, 2, 1, emu::SampleTemplate(id, 2)});
    const std::string finger4 = kStoredFinger4;
    // The text is held in a named string because soci::use binds by reference, so the object has
    // to live until the statement has run. The row is written here, before any window is opened on
    // it.
    Sql() << "update UsuariosTerminal set Template104 = :t where ID = :id", soci::use(finger4, "t"), soci::use(kId, "id");
    Sql().commit();
    return s;
  }
  // Four header lines and then the template, the same layout that Device builds. The values are
  // arbitrary, so the text can be told from anything the emulator produces.
  static constexpr const char* kStoredFinger4 = "M\r\nF\r\nS\r\nV\r\nDEDO4";
};

// The column name is made of the algorithm and the finger: algorithm 10 with finger 6 gives
// Template106, algorithm 9 with finger 6 gives Template96.
struct Kind {
  bool colour;
  int algorithm;
  const char* fingerColumn1;  // where finger 1 is stored
  const char* fingerColumn6;
};

TEST_F(EnrollTest, AWholeEnrolmentLeavesTheRowsAndTheUserOnTheTerminal) {
  for (const Kind& k : {Kind{true, 10, "Template101", "Template106"}, Kind{false, 9, "Template91", "Template96"}}) {
    SCOPED_TRACE(k.colour ? "colour" : "black-and-white");
    // Both passes register station 30 and use the same user, so the terminal's row is removed and
    // the user's columns are emptied. A finger left from the first pass would bring up the
    // recapture question or satisfy a wait too early.
    Sql() << "delete from Terminales";
    Sql() << "update UsuariosTerminal set Nombre = '', Template101 = '', Template106 = '', Template91 = '', "
             "Template96 = '', RFID = '', TemplateRostro = NULL, MarvekPorGrupo = 0, ClaveGrupo = 0, ClaveZH1 = 0, "
             "ClaveZH2 = 0, ClaveRol = 0 where ID = :id",
        soci::use(kId);
    Sql().commit();
    emu::TerminalState s = Emulated(k.colour ? "127.0.30.1" : "127.0.30.2", k.colour);
    s.algorithm = k.algorithm;
    emu::TerminalEmulator& t = AddEnrolTerminal(s);
    auto w = Open();
    // Showing the window saved the row with the opener's name.
    EXPECT_EQ(Column("Nombre"), "Luisa Rey Mora");
    EXPECT_EQ(w->lblEstacion->Caption(), std::to_string(kEstacion));

    // The password and the role are typed before connecting, and nothing later in the pass retypes
    // them. The last write must still carry both to the terminal.
    ui.Type(*w->edPassword, "4821");
    ui.Choose(*w->cbRol, 2);
    ui.Click(*w->btnConectar);
    ASSERT_EQ(w->pnlMensaje->Caption(), "Conectado a " + t.Address());
    EXPECT_NE(w->lblIP->Caption().find("Algoritmo: " + std::to_string(k.algorithm)), std::string::npos);
    EXPECT_FALSE(w->btnConectar->Enabled());
    EXPECT_EQ(w->btnLeerRostro->Enabled(), k.colour);  // face terminal
    ui.Click(*w->btnGuardar);
    ui.Click(*w->btnEscribirTerminal);  // the user must be on the terminal before a capture
    EXPECT_EQ(w->pnlMensaje->Caption(), "Se actualizarón los datos en la terminal del usuario selecconado");

    // Two fingers at 70 %: the first with good samples only, the second with one below.
    ui.Type(*w->edCalidad, 70);
    // One capture: the scores the emulator reports for the three samples, the column that must
    // fill, and the message expected after the last sample.
    struct Capture {
      int finger;
      std::vector<int> scores;
      const char* column;
      const char* lastText;
    };
    // The SDK version is the last line of the stored header. It is asked of a separate object that
    // is never connected, so the expected text does not depend on the window's own connection.
    const std::string sdk = [&] {
      zkem::TCZKEM probe;
      std::string version;
      probe.GetSDKVersion(version);
      return version;
    }();
    // The limit of 70 is inclusive: 80, 100, 70 all pass and the last message reports "70%". With
    // 100, 69, 100 the second sample falls one short, which changes the message and that sample's
    // flag, yet the template is still stored.
    for (const Capture& c : {Capture{1, {80, 100, 70}, k.fingerColumn1, "70% Fin. Tercera y última muestra correcta."},
                             Capture{6, {100, 69, 100}, k.fingerColumn6, "Fin. Hubo errores vuelva a intentarlo"}}) {
      // The scores are set in the emulator before the capture starts, because the samples are
      // taken from there as events arrive.
      t.With([&](emu::TerminalState& st) { st.enrollScores = c.scores; });
      ui.Choose(*w->cbDedo, c.finger);
      ui.Click(*w->btnIniciaEnroll);
      EXPECT_EQ(w->Shape[c.finger]->BackColour(), zkteco::FingerEnrollingColour());
      // The wait is on the stored column, not on the caption, because the caption also changes
      // between samples. A timeout stops the test here, as the checks below would only repeat the
      // failure.
      ASSERT_TRUE(PumpUntil(*w, [&] { return !Column(c.column).empty(); })) << c.finger;
      EXPECT_EQ(w->pnlMensaje->Caption(), c.lastText);
      EXPECT_EQ(w->NumMuestra, 3);
      EXPECT_EQ(Column(c.column), Device(t.Snapshot(), sdk) +
                                      zkem::TemplateText(emu::SampleTemplate(std::to_string(kId), c.finger)));
    }
    // The flags belong to the latest capture, finger 6: 100 is good, 69 is not, 100 is good.
    EXPECT_TRUE(w->GoodMuestra1 && !w->GoodMuestra2 && w->GoodMuestra3);

    // A card held to the reader: shown only, until the card mode is ticked; then assigned to the user.
    ui.ClearMessages();
    // Card numbers are shown padded with zeros to ten digits, so 777 becomes 0000000777. With the
    // card mode off there is no question and the RFID edit stays empty.
    t.With([](emu::TerminalState& st) { emu::PresentCard(st, 777); });
    ASSERT_TRUE(PumpUntil(*w, [&] { return w->pnlMensaje->Caption() == "El dispositivo leyó el RFID 0000000777"; }));
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(w->edRFID->Text(), "");
    ui.Toggle(*w->cbLecturaRF);
    // The answer is queued before the card is presented, since the question comes up while
    // PumpUntil is handling the card event.
    ui.AnswerMessages({ui::Answer::Yes});
    t.With([](emu::TerminalState& st) { emu::PresentCard(st, 12345); });
    ASSERT_TRUE(PumpUntil(*w, [&] { return w->edRFID->Text() == "0000012345"; }));
    EXPECT_EQ(ui.Messages().back().request.text, "¿Desea asignar el RFID 0000012345 al usuario 4101?");
    EXPECT_EQ(Column("RFID"), "0000012345");
    // The terminal holds the card as a number, so the zeros seen in the edit and the column are
    // gone here.
    EXPECT_EQ(UserOn(t, std::to_string(kId))->card, 12345u);

    // The face, enrolled at the terminal itself, read into the row.
    if (k.colour) {
      // The face is placed straight into the emulator's state, as if the person had enrolled at
      // the device. The window learns of it only when the read button is clicked.
      t.With([](emu::TerminalState& st) { emu::EnrolFace(st, std::to_string(kId)); });
      ui.Click(*w->btnLeerRostro);
      const std::string face = Device(t.Snapshot(), sdk) + zkem::TemplateText(emu::SampleFace(std::to_string(kId)));
      EXPECT_EQ(Face(), face);
      // TemplateFace receives the first 1000 characters of the same text, header included, while
      // TemplateRostro holds it whole. The memo checked next shows the template without the
      // header.
      EXPECT_EQ(Column("TemplateFace"), face.substr(0, 1000));
      EXPECT_EQ(w->mmTemplateRostro->Text(), zkem::TemplateText(emu::SampleFace(std::to_string(kId))));
    }

    // Zones typed, one of them unknown; the group, then group mode saved.
    ui.Type(*w->edClaveZH[0], 2);
    ui.PressEnter(*w->edClaveZH[0]);
    ui.Type(*w->edClaveZH[1], 99);
    ui.PressEnter(*w->edClaveZH[1]);
    EXPECT_EQ(w->lblDescripcionZH[0]->Caption(), "Libre de lunes a viernes");
    EXPECT_EQ(w->lblClaveZH[1]->Caption(), "");
    EXPECT_EQ(Number("ClaveZH1"), 2);
    EXPECT_EQ(Number("ClaveZH2"), 0);
    ui.Type(*w->edClaveGrupo, 3);
    ui.PressEnter(*w->edClaveGrupo);
    EXPECT_EQ(Number("ClaveGrupo"), 3);
    EXPECT_EQ(w->lblClaveZHG[1]->Caption(), "3");
    ui.Click(*w->btnVerPerfilGrupo);
    ASSERT_EQ(w->gcPerfilGrupo->RowCount(), 2);
    EXPECT_EQ(ui::ValueText(w->gcPerfilGrupo->Cell(0, 1)), "23:57-23:56");  // zone 2 on Sunday
    ui.Toggle(*w->cbMarvekPorGrupo);
    ui.Click(*w->btnGuardar);
    EXPECT_EQ(Number("MarvekPorGrupo"), 1);
    EXPECT_EQ(Number("ClaveRol"), 2);

    // The whole user written again: data, card, both fingers and the group.
    ui.Click(*w->btnEscribirTerminal);
    const auto user = UserOn(t, std::to_string(kId));
    // A fatal check, because the lines below dereference the user and must not run when the
    // terminal lacks it.
    ASSERT_TRUE(user);
    EXPECT_EQ(user->password, "4821");
    EXPECT_EQ(user->privilege, 2);
    EXPECT_EQ(user->group, 3);
    for (int f : {1, 6}) EXPECT_EQ(TemplateOn(t, std::to_string(kId), f), emu::SampleTemplate(std::to_string(kId), f));
    // Templates are looked up by user and index. Fingers use their own number, and the face sits
    // at index 50.
    if (k.colour) { EXPECT_EQ(TemplateOn(t, std::to_string(kId), 50), emu::SampleFace(std::to_string(kId))); }
    EXPECT_TRUE(t.Snapshot().deviceEnabled);  // every operation released the terminal

    ui.Click(*w->btnDesconectar);
    EXPECT_EQ(w->pnlMensaje->Caption(), "Desconectado de " + t.Address());
    EXPECT_TRUE(w->btnConectar->Enabled());
    // The user's password and card never reach the text log.
    EXPECT_EQ(Bitacora().find("4821"), std::string::npos);
    EXPECT_EQ(Bitacora().find("0000012345"), std::string::npos);
    // Has to stay last in the pass: nothing may use t once the list is emptied, and the next pass
    // adds a terminal of its own under the same station.
    terminals.clear();
  }
}

TEST_F(EnrollTest, ARecaptureOfAStoredFingerAsksFirst) {
  // The old template is written again for each answer, so the Yes pass does not depend on what the
  // No pass left. The row is set before the window opens, which is why finger 1 already has the
  // stored colour.
  for (ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
    SCOPED_TRACE(answer == ui::Answer::Yes ? "yes" : "no");
    Sql() << "delete from Terminales";
    Sql() << "update UsuariosTerminal set Template101 = 'M\r\nF\r\nS\r\nV\r\nVIEJO' where ID = :id", soci::use(kId);
    Sql().commit();
    emu::TerminalState s = Emulated("127.0.30.3", true);
    // The user is put on the terminal beforehand, as a capture needs it there; the test can then
    // skip saving and writing the user.
    s.users.push_back({{3, std::to_string(kId), "Luisa", "", 0, true, 0, 1}, false, 0, 0, 0});
    AddEnrolTerminal(s);
    auto w = Open();
    ui.Click(*w->btnConectar);
    ui.Choose(*w->cbDedo, 1);
    EXPECT_EQ(w->Shape[1]->BackColour(), zkteco::FingerStoredColour());
    ui.ClearMessages();
    ui.AnswerMessages({answer});
    ui.Click(*w->btnIniciaEnroll);
    ASSERT_EQ(ui.MessageTexts(),
              std::vector<std::string>{
                  "Ya hay un registro para este dedo\r\nEl template se perderá\r\n¿Desea recapturar la huella?"});
    // No is the default, so pressing Enter without reading does not lose the stored finger.
    EXPECT_EQ(ui.Messages()[0].request.defaultAnswer, ui::Answer::No);
    if (answer == ui::Answer::No) {
      EXPECT_EQ(w->PumpTerminalEvents(300), 0);  // no capture was started
      EXPECT_EQ(Column("Template101"), "M\r\nF\r\nS\r\nV\r\nVIEJO");
    } else {
      // The column is filled from the start, so waiting for it to be non-empty would end at once.
      // The wait is for the old text to disappear.
      ASSERT_TRUE(PumpUntil(*w, [&] { return Column("Template101").find("VIEJO") == std::string::npos; }));
      EXPECT_NE(Column("Template101").find(zkem::TemplateText(emu::SampleTemplate(std::to_string(kId), 1))),
                std::string::npos);
    }
    // The window is still connected here, so it is closed before its terminal goes away.
    w.reset();
    terminals.clear();
  }
}

TEST_F(EnrollTest, RefusedConnectionsLeaveTheWindowDisconnected) {
  struct Case {
    const char* name;
    std::string registeredKey;
    bool wrongSerial;
    std::string expected;
  };
  // The cases fail at different steps. The terminal's key is 1234: 999 is refused outright, while
  // 1234 is accepted and the connection then fails on the serial.
  for (const Case& c : {Case{"key refused", "999", false, "Terminal protegida por password de seguridad"},
                        Case{"other serial", "1234", true, "Los datos de la Terminal difieren de los de la DB"}}) {
    SCOPED_TRACE(c.name);
    Sql() << "delete from Terminales";
    Sql().commit();
    emu::TerminalState s = Emulated("127.0.30.4", true);
    s.commKey = 1234;
    emu::TerminalEmulator& t = AddEnrolTerminal(s, c.registeredKey);
    // This follows AddEnrolTerminal because that helper has just stored the true serial.
    if (c.wrongSerial) {
      Sql() << "update Terminales set Serial = 'OTRA' where Estacion = :e", soci::use(kEstacion);
      Sql().commit();
    }
    auto w = Open();
    ui.Click(*w->btnConectar);
    EXPECT_EQ(w->pnlMensaje->Caption(), c.expected);
    EXPECT_FALSE(w->isConnectedTerminal);
    EXPECT_TRUE(w->btnConectar->Enabled());
    // A refused connection must not leave the terminal disabled, or nobody could use it at the
    // door.
    EXPECT_TRUE(t.Snapshot().deviceEnabled);
    terminals.clear();
  }
  // No terminal chosen: a box, nothing opened.
  auto w = Open(false);
  ui.ClearMessages();
  ui.Click(*w->btnConectar);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Seleccione una terminal"});
  EXPECT_EQ(ui.Messages()[0].request.title, "Marvek");
}

TEST_F(EnrollTest, ATerminalGoneInTheMiddleFailsEachOperationPlainly) {
  emu::TerminalState s = Emulated("127.0.30.5", false);
  s.users.push_back({{3, std::to_string(kId), "Luisa", "", 0, true, 0, 1}, false, 0, 0, 0});
  s.faults.dropOnTemplateRead = true;  // gone once the person has placed the finger
  emu::TerminalEmulator& t = AddEnrolTerminal(s);
  auto w = Open();
  ui.Click(*w->btnConectar);
  ASSERT_TRUE(w->isConnectedTerminal);
  // No finger is chosen, so the capture is for finger 1, whose column and shape are checked below.
  ui.Click(*w->btnIniciaEnroll);
  ASSERT_TRUE(PumpUntil(*w, [&] { return w->pnlMensaje->Caption() == "Error al recuperar la huella de la terminal"; }));
  EXPECT_EQ(Column("Template101"), "");
  EXPECT_EQ(w->Shape[1]->BackColour(), zkteco::FingerFreeColour());
  // From here the emulator no longer answers, although the window still counts itself connected.
  // Each button must therefore report its own failure.
  t.Stop();
  ui.Click(*w->btnIniciaEnroll);
  // Searching with rfind from position 0 tests that the caption starts with this text. The error
  // code that follows is left open; the caption is printed if the check fails.
  EXPECT_EQ(w->pnlMensaje->Caption().rfind("Función no soportada por la terminal (Código = ", 0), 0u)
      << w->pnlMensaje->Caption();
  EXPECT_EQ(w->PumpTerminalEvents(100), 0);
  ui.Click(*w->btnEscribirTerminal);
  EXPECT_EQ(w->pnlMensaje->Caption().rfind("Error al actualizar la terminal. Código de Error: ", 0), 0u)
      << w->pnlMensaje->Caption();
  EXPECT_NE(Bitacora().find("|MarvekEnroll|Error al actualizar la terminal. Código de Error: "), std::string::npos);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnLeerTerminal);
  EXPECT_EQ(w->pnlMensaje->Caption(), "Error al recuperar los datos de la terminal");
  EXPECT_EQ(Column("Nombre"), "Luisa Rey Mora");  // the row keeps what it had
  ui.Click(*w->btnDesconectar);
  EXPECT_FALSE(w->isConnectedTerminal);
  EXPECT_TRUE(w->btnConectar->Enabled());
}

TEST_F(EnrollTest, AUserIsReadBackThenDeletedWithFingersAndFace) {
  emu::TerminalState s = ReadBackTerminal("127.0.30.6");
  // Algorithm 10 decides that the fingers read back go to the Template10x columns, so finger 2
  // arrives in Template102.
  s.algorithm = 10;
  const std::string id = std::to_string(kId);
  emu::EnrolFace(s, id);
  emu::TerminalEmulator& t = AddEnrolTerminal(s);
  auto w = Open();
  ui.Click(*w->btnConectar);

  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnLeerTerminal);
  EXPECT_EQ(Column("Nombre"), "Luisa T");
  EXPECT_EQ(Number("ClaveRol"), 1);
  // The column holds more than 0 or 1: reading back stores the terminal's group number, 3, whereas
  // ticking the box and saving stores 1.
  EXPECT_EQ(Number("MarvekPorGrupo"), 3);  // the terminal's group is group mode
  EXPECT_EQ(w->edPassword->Text(), "77");
  // A search, not an equality, because the device header stands before the template in the column.
  EXPECT_NE(Column("Template102").find(zkem::TemplateText(emu::SampleTemplate(id, 2))), std::string::npos);
  EXPECT_EQ(Column("Template104"), "");  // a finger the terminal lacks is cleared

  ui.ClearMessages();
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnSuprimirTerminal);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"¿Desea suprimir al usuario 4101 de la Terminal?"});
  EXPECT_EQ(w->pnlMensaje->Caption(), "Se suprimió al usuario 4101 de la terminal");
  EXPECT_FALSE(UserOn(t, id));
  EXPECT_FALSE(TemplateOn(t, id, 2));
  EXPECT_FALSE(TemplateOn(t, id, 50));
  EXPECT_EQ(Column("Nombre"), "Luisa T");  // the row stays

  // The face leaves the database only after the question, and works unconnected.
  ui.Click(*w->btnDesconectar);
  // A known text is put in the column while the window is disconnected, so emptying it can only
  // come from the delete button working on the database alone.
  Sql() << "update UsuariosTerminal set TemplateFace = 'CARA' where ID = :id", soci::use(kId);
  Sql().commit();
  for (ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
    ui.AnswerMessages({answer});
    ui.Click(*w->btnSuprimirRostroDB);
  }
  EXPECT_EQ(Face(), "NULL");
  EXPECT_EQ(Column("TemplateFace"), "");
}

TEST_F(EnrollTest, AReadBackThatLosesTheTerminalKeepsTheStoredFingers) {
  emu::TerminalState s = ReadBackTerminal("127.0.30.10");
  // The user's data can still be read and the connection drops at the first template. The new name
  // is therefore stored, but finger 4 must survive: a finger is cleared when the terminal is known
  // to lack it, not when reading failed.
  s.faults.dropOnTemplateRead = true;
  AddEnrolTerminal(s);
  auto w = Open();
  ui.Click(*w->btnConectar);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnLeerTerminal);
  EXPECT_EQ(Column("Nombre"), "Luisa T");
  EXPECT_EQ(Column("Template104"), kStoredFinger4);
  EXPECT_EQ(w->pnlMensaje->Caption(), "Error al recuperar los datos de la terminal");
  EXPECT_NE(Bitacora().find("|Enroll|Error al recuperar las huellas de la terminal|ID: " + std::to_string(kId)),
            std::string::npos);
}

TEST_F(EnrollTest, MendedFaults) {
  auto w = Open(false);
  // The password shows only while "Mostrar" is ticked.
  EXPECT_TRUE(w->edPassword->Password());
  ui.Toggle(*w->cbMostrar);
  EXPECT_FALSE(w->edPassword->Password());
  // Switching group mode must leave the password's visibility alone; it follows cbMostrar.
  ui.Toggle(*w->cbMarvekPorGrupo);
  EXPECT_FALSE(w->edPassword->Password());
  ui.Toggle(*w->cbMostrar);
  EXPECT_TRUE(w->edPassword->Password());

  // Enter in the quality edit stores no group.
  ui.Type(*w->edClaveGrupo, 3);
  ui.PressEnter(*w->edCalidad);
  EXPECT_EQ(Number("ClaveGrupo"), 0);

  // A zone picker that is not in this build stores nothing.
  ui.ClearMessages();
  ui.Click(*w->btnBuscarZH[0]);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Este módulo no está disponible en esta versión de Marvek"});

  // "Borrar Foto" asks first: No keeps the photo, Yes empties its column.
  const std::string jpeg = Carpeta().File("foto.jpg");
  {
    std::ofstream out(jpeg, std::ios::binary);
    out << "\xFF\xD8\xFF\xE0 jpeg";
  }
  // The file dialog's answer is set before the click that opens it. btnFoto counts from 0, so
  // index 1 is photo 2, stored in Foto2 and made the active photo.
  ui.AnswerFileDialog(jpeg);
  ui.Click(*w->btnFoto[1]);
  EXPECT_EQ(Number("FotoActiva"), 2);
  EXPECT_EQ(w->lblFotoActiva->Caption(), "Foto Activa: 2");
  // The large view's menu: its display modes start centred, proportional and
  // sized to the picture, and "Copiar" (Ctrl+C) copies the active photo.
  EXPECT_EQ(w->imgFotoActiva->Modes(), (ui::PictureModes{.centre = true, .proportional = true, .autoSize = true}));
  ui.ChooseMenu(*w->mnuFotoModos.estirar);
  EXPECT_TRUE(w->imgFotoActiva->Modes().stretch);
  ui.ChooseMenu(*w->mnuFotoModos.copiar);
  EXPECT_TRUE(ui.PressKeys(*w->imgFotoActiva, "Ctrl+C"));
  // One copy comes from the menu and one from Ctrl+C. The second entry is the key press, and its
  // bytes must equal those of the file that was loaded.
  ASSERT_EQ(ui.ClipboardHistory().size(), 2u);
  EXPECT_EQ(ui.ClipboardHistory()[1].control, "imgFotoActiva");
  EXPECT_EQ(std::string(ui.ClipboardHistory()[1].picture.begin(), ui.ClipboardHistory()[1].picture.end()),
            "\xFF\xD8\xFF\xE0 jpeg");
  for (ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
    ui.AnswerMessages({answer});
    ui.ChooseMenu(*w->mnuBorrarFoto);
    EXPECT_EQ(Trim(Text("select case when Foto2 is null then 'NULL' else 'FOTO' end from UsuariosTerminal "
                        "where ID = " + std::to_string(kId))),
              answer == ui::Answer::Yes ? "NULL" : "FOTO");
  }
  // Deleting the photo empties its column but does not choose another: photo 2 stays active and
  // the view is blank.
  EXPECT_EQ(Number("FotoActiva"), 2);
  EXPECT_TRUE(w->imgFotoActiva->Empty());
  // An active photo outside 1-3 shows the placeholder as photo 1.
  Sql() << "update UsuariosTerminal set FotoActiva = 4 where ID = :id", soci::use(kId);
  Sql().commit();
  // The row was changed behind the window's back, so the photo is loaded again by a direct call.
  w->TraeFoto(kId);
  EXPECT_EQ(w->lblFotoActiva->Caption(), "Foto Activa: 1");
  EXPECT_TRUE(w->imgFotoActiva->Empty());
}

TEST_F(EnrollTest, WritingTheUserFillsWhatTheProfileLeavesEmpty) {
  // The user starts on the terminal in group 5. Personal mode without zones keeps group 5 and
  // fills its own zones with 1, 1, 1; group mode without a group falls back to group 1; with acFun
  // 0 the access settings stay untouched, so group 5 remains.
  struct Case {
    const char* name;
    bool byGroup;
    int acFun;
    int group;  // on the terminal afterwards
    bool ownZones;
  };
  for (const Case& c : {Case{"personal without zones", false, 15, 5, true},
                        Case{"group mode without a group", true, 15, 1, false},
                        Case{"no access control", true, 0, 5, false}}) {
    SCOPED_TRACE(c.name);
    Sql() << "delete from Terminales";
    Sql().commit();
    emu::TerminalState s = Emulated("127.0.30.7", true);
    s.acFun = c.acFun;
    s.users.push_back({{3, std::to_string(kId), "Luisa", "", 0, true, 0, 5}, false, 0, 0, 0});
    emu::TerminalEmulator& t = AddEnrolTerminal(s);
    auto w = Open();
    // The name is trimmed first and then cut to 23 characters: "Maximiliana Guadalupe H". Cutting
    // first would lose two of them to the leading spaces.
    ui.Type(*w->edNombre, "  Maximiliana Guadalupe Herrera Oroz  ");
    // Toggled only when it differs from the case, so the state in which the box comes up does not
    // matter.
    if (w->cbMarvekPorGrupo->Checked() != c.byGroup) ui.Toggle(*w->cbMarvekPorGrupo);
    ui.Click(*w->btnConectar);
    ui.Click(*w->btnEscribirTerminal);
    const auto user = UserOn(t, std::to_string(kId));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->name, "Maximiliana Guadalupe H");
    EXPECT_EQ(user->group, c.group);
    EXPECT_EQ(user->ownZones, c.ownZones);
    if (c.ownZones) {
      EXPECT_EQ((std::vector<int>{user->tz1, user->tz2, user->tz3}), (std::vector<int>{1, 1, 1}));
    }
    w.reset();
    terminals.clear();
  }
}

TEST_F(EnrollTest, OnlyAnOlderColourTerminalWarnsBeforeACaptureByTheFirmwareNumberEveryWindowReads) {
  struct Case {
    const char* firmware;
    bool colour;
    bool warns;
    const char* shown;  // the firmware number the window reads
  };
  // The warning needs both a colour terminal and an old firmware: 6.50 warns on colour but not on
  // black-and-white, and 6.60 does not warn. Version 10.5 shows that the comparison is numeric,
  // since as text "10.5" would sort before "6.5".
  for (const Case& c : {Case{"Ver 6.50 Jan 10 2015", true, true, "6.5"}, Case{"Ver 6.60 Apr 28 2017", true, false, "6.6"},
                        Case{"Ver 10.5 Mar 3 2021", true, false, "10.5"},
                        Case{"Ver 6.50 Jan 10 2015", false, false, "6.5"}}) {
    SCOPED_TRACE(std::string(c.firmware) + (c.colour ? " colour" : " black-and-white"));
    Sql() << "delete from Terminales";
    // Finger 1 is emptied so that the recapture question cannot add a message to the count below.
    Sql() << "update UsuariosTerminal set Template101 = '' where ID = :id", soci::use(kId);
    Sql().commit();
    emu::TerminalState s = Emulated("127.0.30.8", c.colour);
    s.firmware = c.firmware;
    s.users.push_back({{3, std::to_string(kId), "Luisa", "", 0, true, 0, 1}, false, 0, 0, 0});
    AddEnrolTerminal(s);
    auto w = Open();
    ui.Click(*w->btnConectar);
    // The label and the call choices read the firmware by the same rule.
    EXPECT_NE(w->lblIP->Caption().find("Firmware Version: " + std::string(c.shown) + " "), std::string::npos);
    // The comma after the number, like the space in the label check above, makes the match exact:
    // "6.50" would not pass for "6.5".
    EXPECT_NE(zkteco::TemplateRefusedText(w->Terminal()).find(", Firmware: " + std::string(c.shown) + ","), std::string::npos);
    ui.ClearMessages();
    // The answer is used up only in the case that warns; the others must show no message at all.
    ui.AnswerMessages({ui::Answer::No});
    ui.Click(*w->btnIniciaEnroll);
    EXPECT_EQ(ui.MessageTexts().size(), c.warns ? 1u : 0u);
    // Refused, nothing started; without the warning the capture runs.
    if (c.warns) { EXPECT_EQ(w->PumpTerminalEvents(300), 0); }
    else EXPECT_TRUE(PumpUntil(*w, [&] { return w->NumMuestra == 3; }));
    w.reset();
    terminals.clear();
  }
}

TEST_F(EnrollTest, TheDefaultTerminalComesFromTheSettingsFileOnlyWhenItExists) {
  emu::TerminalEmulator& t = AddEnrolTerminal(Emulated("127.0.30.9", true));
  const std::string path = Carpeta().File("Marvek.ini");
  {
    // No settings file: none read, and choosing a terminal creates none.
    auto w = Open();
    EXPECT_EQ(w->lblIP->Caption(), t.Address());
    EXPECT_FALSE(IniFile(path).Exists());
  }
  struct Case {
    const char* name;
    std::string estacion, ip;
    std::string shownIP;  // address label after opening
    bool logsMissing;
  };
  // The first case shows that the address in Terminales wins over the one in the file. Without an
  // address in the file nothing is chosen, even though station 30 exists. Station 77 is not
  // registered, so the label stays empty, while the window keeps the file's IP with port 0.
  for (const Case& c : {Case{"registered station", std::to_string(kEstacion), "10.1.1.1", t.Address(), false},
                        Case{"no address", std::to_string(kEstacion), "", "", false},
                        Case{"station gone", "77", "10.1.1.1", "", true}}) {
    SCOPED_TRACE(c.name);
    {
      // The inner block closes the stream, so the file is complete on disk before the window reads
      // it.
      std::ofstream out(path, std::ios::trunc);
      out << "[Enrol]\r\nEstacion=" << c.estacion << "\r\nIP=" << c.ip << "\r\nModelo=X\r\nSerial=Y\r\n";
    }
    auto w = Open(false);
    EXPECT_EQ(w->lblIP->Caption(), c.shownIP);
    EXPECT_EQ(Bitacora().find("|Enroll|La estación 77 no existe") != std::string::npos, c.logsMissing);
    if (c.logsMissing) {
      EXPECT_EQ(w->IP, "10.1.1.1");
      EXPECT_EQ(w->Port, 0);
    }
    if (c.ip.empty()) {
      ui.ClearMessages();
      ui.Click(*w->btnConectar);
      EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Seleccione una terminal"});
    }
  }
  // Choosing a terminal writes the default while the file exists.
  auto w = Open();
  // The last case left station 77 in the file, so finding 30 proves that choosing the terminal
  // rewrote it.
  EXPECT_EQ(IniFile(path).ReadString("Enrol", "Estacion"), std::to_string(kEstacion));
  EXPECT_EQ(IniFile(path).ReadString("Enrol", "IP"), t.Address());
  EXPECT_EQ(IniFile(path).ReadString("Enrol", "Serial"), t.Snapshot().serial);
}

TEST_F(EnrollTest, ShowingTheWindowMakesSureOfTheRow) {
  // With the row gone, Show has to insert it instead of updating it. The name and department come
  // from what Open sets; role 0 and active photo 1 are the starting values.
  Sql() << "delete from UsuariosTerminal where ID = :id", soci::use(kId);
  Sql().commit();
  auto w = Open(false);
  EXPECT_EQ(Column("Nombre"), "Luisa Rey Mora");
  EXPECT_EQ(Number("ClaveDepartamento"), 2);
  EXPECT_EQ(Number("ClaveRol"), 0);
  EXPECT_EQ(Number("FotoActiva"), 1);
  EXPECT_EQ(w->pnlMensaje->Caption(), "Se actualizaron los datos en la DB");
}

TEST(TerminalEventPump, PollsRunOnTheWindowThreadAndStopWithThePump) {
  ui::HeadlessBackend ui;
  // The counter and the flag are atomic so that a poll arriving on the wrong thread is reported by
  // the test and is not itself a data race.
  std::atomic<int> polls{0};
  std::atomic<bool> elsewhere{false};
  const std::thread::id window = std::this_thread::get_id();
  auto pump = std::make_unique<zkteco::TerminalEventPump>(
      [&] {
        if (std::this_thread::get_id() != window) elsewhere = true;
        ++polls;
      },
      std::chrono::milliseconds(2));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (polls < 3 && std::chrono::steady_clock::now() < until) {
    // Polls are handed to the window thread as messages, so the loop has to process them for the
    // count to rise. The deadline ends the loop if none arrive.
    ui.ProcessMessages();
    std::this_thread::yield();
  }
  EXPECT_GE(polls, 3);
  EXPECT_FALSE(elsewhere);
  pump.reset();
  // The count is taken after the pump is destroyed, so that any later increase can only come from
  // a poll that outlived it.
  const int after = polls;
  ui.ProcessMessages();  // a poll still queued does nothing now
  EXPECT_EQ(polls, after);
}

}  // namespace
