// The discovery utility against emulated terminals on loopback addresses of
// a range of its own: the scan finds exactly the terminals that listen,
// skips a host that answers on the Windows port, registers and later updates
// them, and a cancelled or replaced search reports nothing more. Every
// address probed is inside 127.0.0.0/8.
#include <gtest/gtest.h>
#include <soci/soci.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

#include "AppPath.h"
#include "Installation.h"
#include "RangeScan.h"
#include "StoredKey.h"
#include "TcpLink.h"
#include "TerminalEmulator.h"
#include "TextCipher.h"
#include "TfrmEstaciones.h"
#include "TfrmMainDravik.h"
#include "support/SeededDatabase.h"
#include "support/TempDir.h"
#include "ui/Headless.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace marvek::discovery {
namespace {

// A port that nothing listens on at 127.0.0.1 when called.
int FreePort() {
  // The port field stays zero from the initialisation, so bind lets the kernel pick an unused port
  // and getsockname writes the choice back into the same structure.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(fd);
  // The socket is closed by now, which leaves the port unbound: an emulator can bind it
  // afterwards, and while nothing does, a connection to it is refused.
  return ntohs(a.sin_port);
}

// A listener on an address and port, standing for a computer's RPC port.
class Listener {
public:
  // A constructor cannot return a failure, so the result of bind and listen is kept for Ok(),
  // which a test asserts before it relies on the port. Nothing here calls accept: the kernel
  // completes the handshake from the backlog, so a client gets its connection but never a byte of
  // reply.
  Listener(const std::string& address, int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    // Lets bind succeed while old connections on the same port are still in TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 8) == 0;
  }
  ~Listener() { ::close(fd_); }
  bool Ok() const { return ok_; }

private:
  int fd_ = -1;
  bool ok_ = false;
};

// Ties one program folder, one database and one headless user interface to a set of scan options.
// The windows of the tests find the database through the Marvek.ini written here, while Registry()
// and StoredKey() look at the same database through sessions of their own, so what they see has
// been committed.
class DiscoveryTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::PrepareProgramFolder(folder_);
    const ConnectionParams& p = db_.Params();
    // The password goes in enciphered with the installation's passphrase, because that is how the
    // window reads it in a folder without the server program. The file has to exist before a test
    // shows its window.
    folder_.Write("Marvek.ini", "[Firebird]\nDataBase=" + p.database + "\nServer=" + p.server +
                                    "\nUserName=" + p.user + "\nPort=" + std::to_string(p.port) + "\nPassword=" +
                                    CifraTexto(p.password, CurrentInstallation().passwordPassphrase) + "\n");
    auto s = db_.Open();
    // With the table empty, the first terminal found becomes station 1 and Registry() returns
    // nothing but what the test added. The commit makes that visible to the sessions opened later.
    s->begin();
    *s << "DELETE FROM Terminales";
    s->commit();
    // Nothing listens on either port yet. AddTerminal puts terminals on the first; the second
    // stays silent unless a test places a Listener there, which makes that address look like a
    // computer.
    options_.port = FreePort();
    options_.windowsPort = FreePort();
    // With eight hosts probed at once the order of the results is not fixed, so a test that finds
    // several terminals compares them by serial.
    options_.workers = 8;
    options_.connectTimeout = std::chrono::milliseconds(500);
    options_.windowsTimeout = std::chrono::milliseconds(500);
    options_.replyTimeout = std::chrono::milliseconds(3000);
  }
  std::string Address(int last) const { return prefix_ + std::to_string(last); }
  // All terminals share one port, since a scan tries a single port on each address; they can
  // because each binds an address of its own. The state must be complete before it is moved into
  // the emulator. An empty model is allowed and ends up in the table as SinModelo.
  void AddTerminal(int last, const std::string& serial, const std::string& model) {
    zkem::emulator::TerminalState state = zkem::emulator::ExampleState(false);
    state.address = Address(last);
    state.port = options_.port;
    state.serial = serial;
    state.productCode = model;
    terminals_.push_back(std::make_unique<zkem::emulator::TerminalEmulator>(std::move(state)));
    terminals_.back()->Start();
  }
  // Only starts the search: the click returns while the workers are still probing, so a test can
  // replace or cancel it. Results are complete only after Finish().
  void Search(TfrmMainDravik& w, int first, int last) {
    ui_.Type(*w.edOcteto1, 127);
    ui_.Type(*w.edOcteto2, octet_);
    ui_.Type(*w.edOcteto3, 9);
    ui_.Type(*w.edPrimero, first);
    ui_.Type(*w.edUltimo, last);
    ui_.Click(*w.btnBuscar);
  }
  // The order matters: the workers end first, and then the messages they left for the window are
  // handled. Without the second step the captions, the list and the grid would still lack the last
  // results.
  void Finish(TfrmMainDravik& w) {
    w.WaitForScan();
    ui_.ProcessMessages();
  }
  // The rows by station; by serial (stations left out) for scans whose order of finding varies.
  std::string Registry(bool bySerial = false) {
    auto s = db_.Open();
    std::string out;
    soci::rowset<soci::row> rows =
        (s->prepare << std::string(bySerial ? "SELECT 0, '', " : "SELECT Estacion, Descripcion, ") +
                           "IP, Port, Modelo, Serial, Password FROM Terminales ORDER BY " +
                           (bySerial ? "Serial" : "Estacion"));
    for (const soci::row& r : rows)
      out += std::to_string(r.get<int>(0)) + "," + r.get<std::string>(1) + "," + r.get<std::string>(2) + "," +
             std::to_string(r.get<int>(3)) + "," + r.get<std::string>(4) + "," + r.get<std::string>(5) + "," +
             PlainKeyText(r.get<std::string>(6)).value_or("?") + ";";
    return out;
  }

  // The key column as stored, which must never hold a typed key in clear.
  std::string StoredKey(const std::string& serial) {
    auto s = db_.Open();
    std::string key;
    *s << "SELECT Password FROM Terminales WHERE Serial = :Serial", soci::use(serial, "Serial"), soci::into(key);
    return key;
  }

  test::TempDir folder_;
  test::SeededDatabase db_;
  ui::HeadlessBackend ui_;
  ScanOptions options_;
  // A range of the loopback network of this process's own, away from other tests' terminals.
  int octet_ = 100 + static_cast<int>(::getpid() % 150);
  // Has to follow octet_, since members are initialised in the order of declaration. Process 12345
  // gives 12345 % 150 = 45, so octet 145 and the prefix "127.145.9."; the octet stays between 100
  // and 249.
  std::string prefix_ = "127." + std::to_string(octet_) + ".9.";
  // Keeps the emulators running until the test is over. As the last member it is destroyed first,
  // while the folder and the database still exist.
  std::vector<std::unique_ptr<zkem::emulator::TerminalEmulator>> terminals_;
};

TEST_F(DiscoveryTest, ARangeScanFindsExactlyTheListeningTerminalsAndRecordsThem) {
  AddTerminal(3, "SCAN0003", "MB20");
  AddTerminal(17, "SCAN0017", "");
  AddTerminal(29, "SCAN0029", "F22");
  Listener windows(Address(17), options_.windowsPort);  // the terminal at .17 looks like a computer
  ASSERT_TRUE(windows.Ok());
  TfrmMainDravik w(options_);
  w.Show();
  EXPECT_TRUE(ui_.Messages().empty());
  EXPECT_EQ(w.pnlConexion->Caption(), "Conectado a " + db_.Params().database + " | Usuario: " + db_.Params().user);
  Search(w, 1, 30);
  EXPECT_EQ(w.pgcPrincipal->ActivePage(), w.tsMensajes);
  Finish(w);
  EXPECT_EQ(w.lblStatus->Caption(), "Fin");
  EXPECT_FALSE(w.pbProgreso->Visible());
  // One line for .3 and one for .29; the host at .17 listens on the terminal port too but is left
  // out because its Windows port answers.
  EXPECT_EQ(w.lstMensajes->Items().size(), 2u);
  EXPECT_EQ(Registry(true), "0,," + Address(3) + "," + std::to_string(options_.port) + ",MB20,SCAN0003,0;" +
                                "0,," + Address(29) + "," + std::to_string(options_.port) + ",F22,SCAN0029,0;");
  // Either terminal may have become station 1, so this counts the rows whose description matches
  // their own number instead of naming which is which.
  auto s = db_.Open();
  int named = 0;
  *s << "SELECT COUNT(*) FROM Terminales WHERE Estacion IN (1, 2) AND Descripcion = 'Estación ' || Estacion",
      soci::into(named);
  EXPECT_EQ(named, 2);
  EXPECT_EQ(w.grdTerminales->RowCount(), 2);
}

TEST_F(DiscoveryTest, AFoundTerminalUpdatesItsRowAndKeepsTheStoredKeyUnlessANewOneIsTyped) {
  AddTerminal(5, "SCAN0005", "");
  TfrmMainDravik w(options_);
  w.Show();
  Search(w, 5, 5);
  Finish(w);
  EXPECT_EQ(Registry(), "1,Estación 1," + Address(5) + "," + std::to_string(options_.port) + ",SinModelo,SCAN0005,0;");
  {
    // Makes the row differ from what the terminal reports, so that anything the next search
    // overwrites shows up. The key is put in as plain digits, which PlainKeyText gives back as 77.
    auto s = db_.Open();
    s->begin();
    *s << "UPDATE Terminales SET IP = '10.0.0.9', Descripcion = 'Caseta', Password = '77'";
    s->commit();
  }
  // Found at another address: the row moves only when the operator says so.
  const std::string said = "La terminal de " + Address(5) + " tiene el mismo número de serie que la Estación 1 (10.0.0.9)";
  for (ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
    // Clears the earlier messages, so that the count of one below belongs to this search alone.
    ui_.ClearMessages();
    ui_.AnswerMessages({answer});
    Search(w, 4, 6);
    Finish(w);
    EXPECT_EQ(w.lstMensajes->Items().back(), said);
    ASSERT_EQ(ui_.Messages().size(), 1u);
    EXPECT_EQ(ui_.Messages()[0].request.defaultAnswer, ui::Answer::No);
    EXPECT_EQ(Registry(), "1,Caseta," + (answer == ui::Answer::Yes ? Address(5) : std::string("10.0.0.9")) + "," +
                              std::to_string(options_.port) + ",SinModelo,SCAN0005,77;");
  }
  // A key typed for the search is stored enciphered.
  terminals_.back()->With([](zkem::emulator::TerminalState& s) { s.commKey = 4321; });
  // The terminal now demands 4321, so the search succeeds only if the typed key is used. The
  // blanks around it must be dropped before it is sent and stored.
  ui_.Type(*w.edPassword, " 4321 ");
  Search(w, 5, 5);
  Finish(w);
  EXPECT_EQ(Registry(), "1,Caseta," + Address(5) + "," + std::to_string(options_.port) + ",SinModelo,SCAN0005,4321;");
  EXPECT_EQ(StoredKey("SCAN0005").find("4321"), std::string::npos);
}

TEST_F(DiscoveryTest, ACancelledOrReplacedSearchCountsNothingMore) {
  AddTerminal(2, "SCAN0002", "MB20");
  TfrmMainDravik w(options_);
  w.Show();
  // Replaced before its results reach the window: only the second search counts.
  Search(w, 1, 10);
  // Both ranges contain .2. If a result of the first search were still counted, the list would
  // hold two lines instead of one.
  Search(w, 2, 2);
  Finish(w);
  EXPECT_EQ(w.lblStatus->Caption(), "Fin");
  EXPECT_EQ(w.Procesos(), 0);
  EXPECT_EQ(w.lstMensajes->Items().size(), 1u);

  // A host that takes the connection and never answers keeps the search running until cancelled.
  Listener silent(Address(30), options_.port);
  ASSERT_TRUE(silent.Ok());
  // What was found before the cancel stays listed; nothing found after it is added.
  Search(w, 1, 40);
  ui_.Click(*w.btnCancelar);
  // Taken before Finish() handles any further message. The terminal at .2 may or may not have been
  // listed by the time of the cancel, so the test compares with this copy rather than with a fixed
  // count.
  const std::vector<std::string> listed = w.lstMensajes->Items();
  Finish(w);
  EXPECT_EQ(w.lblStatus->Caption(), "Cancelado");
  EXPECT_EQ(w.Procesos(), 0);
  EXPECT_EQ(w.lstMensajes->Items(), listed);
}

// No terminal runs in this range, so the callback is seen to be called for hosts without an answer
// as well. With a single worker no other probe is under way when the third result cancels the
// scan, which makes the count exactly three out of thirty addresses.
TEST_F(DiscoveryTest, CancelStopsHandingOutHosts) {
  RangeScan scan;
  std::atomic<int> results{0};
  ScanOptions one = options_;
  one.workers = 1;
  // The callback runs on the worker's thread, hence the atomic counter. It calls Cancel() from
  // there, so Cancel() must not wait for the worker to end.
  scan.Start(RangeAddresses(127, octet_, 9, 1, 30), one, [&](int, const ProbeResult&) {
    if (++results == 3) scan.Cancel();
  });
  // Needed before the count is read, and before the test returns, because the callback refers to
  // local variables.
  scan.Wait();
  EXPECT_EQ(results, 3);
  // A reversed range and one that reaches 255 both give no addresses at all, while equal ends give
  // a single one.
  EXPECT_TRUE(RangeAddresses(127, 0, 0, 9, 8).empty());
  EXPECT_TRUE(RangeAddresses(127, 0, 0, 1, 255).empty());
  EXPECT_EQ(RangeAddresses(127, 0, 0, 10, 10), std::vector<std::string>{"127.0.0.10"});
}

TEST_F(DiscoveryTest, AFailedConnectionIsShownAndTheWindowStays) {
  // Replaces the settings of SetUp with a port where nothing listens, so the connection is
  // refused.
  folder_.Write("Marvek.ini", "[Firebird]\nServer=127.0.0.1\nPort=" + std::to_string(FreePort()) + "\n");
  TfrmMainDravik w(options_);
  w.Show();
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].request.kind, ui::MessageKind::Error);
  EXPECT_EQ(ui_.Messages()[0].request.text.rfind("Error al conectarse a ", 0), 0u);
  EXPECT_FALSE(ui_.QuitRequested());
  EXPECT_TRUE(w.IsShown());
}

TEST_F(DiscoveryTest, DeletingFromTheGridAsksFirst) {
  AddTerminal(8, "SCAN0008", "MB20");
  TfrmMainDravik w(options_);
  w.Show();
  Search(w, 8, 8);
  Finish(w);
  ASSERT_EQ(w.grdTerminales->RowCount(), 1);
  w.grdTerminales->SetFocusedRow(0);
  // The answer is queued beforehand because the question is asked and answered inside the menu
  // call.
  ui_.AnswerMessages({ui::Answer::No});
  ui_.ChooseMenu(*w.mnuSuprimir);
  EXPECT_EQ(ui_.Messages().back().request.text, "¿Desea suprimir este registro de la DB?");
  EXPECT_EQ(w.grdTerminales->RowCount(), 1);
  ui_.AnswerMessages({ui::Answer::Yes});
  ui_.ChooseMenu(*w.mnuSuprimir);
  EXPECT_EQ(w.grdTerminales->RowCount(), 0);
  EXPECT_EQ(Registry(), "");
}

}  // namespace
}  // namespace marvek::discovery

namespace marvek::discovery {
namespace {

TEST_F(DiscoveryTest, TheRegistryFormReadsTheTerminalAndSavesOnlyACompleteRow) {
  AddTerminal(12, "FORM0012", "MB460");
  // The terminal is protected from here on, so the form has to send key 55 before it can read
  // anything.
  terminals_.back()->With([](zkem::emulator::TerminalState& s) { s.commKey = 55; });
  auto session = db_.Open();
  TfrmEstaciones form(session.get());
  form.Show();
  EXPECT_EQ(form.edEstacion->Value(), 1);
  ui_.Type(*form.edDescripcion, "Almacén");
  ui_.Type(*form.edIP, Address(12));
  ui_.Type(*form.edPuerto, options_.port);
  // Description, address and port are filled in, but serial and model come from the terminal
  // itself, so saving is refused until it has been read.
  ui_.Click(*form.btnGuardar);
  EXPECT_EQ(ui_.MessageTexts().back(), "Oprima el botón \"Leer datos de la Terminal\"");
  ui_.Type(*form.edPassword, "54");
  ui_.Click(*form.btnLeerDatos);
  EXPECT_EQ(ui_.MessageTexts().back(), "Terminal protegida por password de seguridad");
  ui_.Type(*form.edPassword, "55");
  ui_.Click(*form.btnLeerDatos);
  EXPECT_EQ(form.edSerial->Text(), "FORM0012");
  EXPECT_EQ(form.edModelo->Text(), "MB460");
  ui_.Click(*form.btnGuardar);
  EXPECT_EQ(form.lblStatus->Caption(), "Se actualizarón los datos");
  EXPECT_EQ(Registry(), "1,Almacén," + Address(12) + "," + std::to_string(options_.port) + ",MB460,FORM0012,55;");
  // Registry() showed the deciphered 55; the column itself must hold something else.
  EXPECT_NE(StoredKey("FORM0012"), "55");

  ui_.AnswerMessages({ui::Answer::No});
  ui_.Click(*form.btnSuprimir);
  EXPECT_EQ(ui_.MessageTexts().back(), "¿Desea suprimir este registro de la DB?");
  EXPECT_NE(Registry(), "");
  ui_.AnswerMessages({ui::Answer::Yes});
  ui_.Click(*form.btnSuprimir);
  EXPECT_EQ(Registry(), "");
  // With its row gone the form offers station 1 again, as it did on the empty table.
  EXPECT_EQ(form.edEstacion->Value(), 1);
}

}  // namespace
}  // namespace marvek::discovery
