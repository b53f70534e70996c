// Requests that no terminal sends, played against the real MarvekADMS binary
// over 127.0.0.1: unreadable queries, bodies at and over the limit, clients
// that send their request slowly, forwarded requests to the routes kept for
// this machine, unknown serials in a loop.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <soci/soci.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PushTerminal.h"
#include "support/FileTime.h"

namespace marvek::test {
namespace {

constexpr const char* kSerial = "HS5Z203661099";
constexpr std::size_t kMaxBody = 8 * 1024 * 1024;
using Clock = std::chrono::steady_clock;

// A raw connection to the server, for clients that no HTTP library plays.
class RawClient {
public:
  explicit RawClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~RawClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Connected() const { return connected_; }
  bool Send(const std::string& text) { return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size()); }
  // True once the server has closed the connection (within the wait).
  bool ClosedByServer(std::chrono::milliseconds wait) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return false;
    char buffer[512];
    return ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT) <= 0;
  }

private:
  int fd_;
  bool connected_ = false;
};

class HostileRequestTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    suite_ = new PushTerminalSuite();
    suite_->Db().AddTerminal(3, kSerial);
    server_ = &suite_->Server();
  }
  static void TearDownTestSuite() {
    delete suite_;
    suite_ = nullptr;
    server_ = nullptr;
  }

  // Rows of the push log of that kind and serial (a text of the test's own).
  static long long LogRows(int tipo, const std::string& serial) {
    return suite_->Count("SELECT COUNT(*) FROM LogADMS WHERE TipoLog = " + std::to_string(tipo) + " AND Serial = '" +
                         serial + "'");
  }
  static std::string LastSummary() {
    return suite_->Text(std::string("SELECT FIRST 1 Descripcion FROM LogADMS WHERE TipoLog = 2 AND Serial = '") +
                        kSerial + "' ORDER BY NumLog DESC");
  }
  static std::string AttlogPath() { return std::string("/iclock/cdata?SN=") + kSerial + "&table=ATTLOG&Stamp=1"; }

  std::unique_ptr<httplib::Client> client_ = server_->Client();
  static PushTerminalSuite* suite_;
  static ServerProcess* server_;
};

PushTerminalSuite* HostileRequestTest::suite_ = nullptr;
ServerProcess* HostileRequestTest::server_ = nullptr;

TEST_F(HostileRequestTest, UnreadableQueriesAreAnsweredWithAnError) {
  struct Case {
    const char* method;
    std::string path;
    const char* label;  // of the log line
  };
  const std::string sn = std::string("SN=") + kSerial;
  const Case cases[] = {
      {"GET", "/iclock/cdata?" + sn + "&pushver=2.4.1&x=%zz", "iclock_cdata:"},
      {"POST", "/iclock/cdata?" + sn + "&table=ATTLOG&x=%zz", "iclock_cdata_post: "},
      {"POST", "/iclock/querydata?" + sn + "&tablename=transaction&x=%zz", "iclock_querydata: "},
      {"POST", "/iclock/fdata?" + sn + "&x=%zz", "iclock_cdata_photolog: "},
      {"GET", "/iclock/getrequest?" + sn + "&x=%zz", "request: "},
      {"POST", "/iclock/devicecmd?" + sn + "&x=%zz", "iclock_devicecmd: "},
      {"POST", "/iclock/registry?" + sn + "&x=%zz", "iclock_registry: "},
      {"GET", "/iclock/push?x=%zz", "iclock_push: "},
      {"POST", "/iclock/push?x=%zz", "iclock_push_post: "},
      {"GET", "/iclock/ping?x=%zz", "iclock_ping: "},
      {"POST", "/iclock/ping_post?x=%zz", "iclock_ping: "},
  };
  for (const Case& c : cases) {
    const std::string body = "1\t2026-06-10 08:00:00\t0\t15\t\t0\t0\t255\t36.5\n";
    auto res = std::string(c.method) == "GET" ? client_->Get(c.path) : client_->Post(c.path, body, "text/plain");
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, 400) << c.path;
    EXPECT_EQ(res->body, "ERROR\n") << c.path;
    EXPECT_NE(server_->Log().find(std::string("|") + c.label + "invalid URL escape \"%zz\"\n"), std::string::npos)
        << c.path;
  }
  // Nothing of the refused upload was taken.
  EXPECT_EQ(LogRows(2, kSerial), 0);
}

TEST_F(HostileRequestTest, BodiesUpToTheLimitPassWhateverTheirTypeLargerOnesAreRefused) {
  // One record of an unknown employee, then a line of key 0 that fills the body to the byte.
  const std::string record = "77\t2026-06-10 08:00:00\t0\t15\t\t0\t0\t255\t36.5\n";
  std::string body = record + "0\t";
  body += std::string(kMaxBody - body.size(), 'x');
  ASSERT_EQ(body.size(), kMaxBody);
  for (const char* type : {"application/x-www-form-urlencoded", "text/plain"}) {
    auto res = client_->Post(AttlogPath(), body, type);
    ASSERT_TRUE(res) << type;
    EXPECT_EQ(res->status, 200) << type;
    EXPECT_EQ(res->body, "OK\n") << type;
    EXPECT_EQ(LastSummary().rfind("Registros enviados por la terminal: 2\nEmpleados sin alta en la db: 1\n", 0), 0u)
        << type;
  }
  const long long summaries = LogRows(2, kSerial);
  body += 'x';
  for (const char* type : {"application/x-www-form-urlencoded", "text/plain"}) {
    auto res = client_->Post(AttlogPath(), body, type);
    ASSERT_TRUE(res) << type;
    EXPECT_EQ(res->status, 413) << type;
  }
  EXPECT_EQ(LogRows(2, kSerial), summaries);
  const std::string log = server_->Log();
  EXPECT_NE(log.find("Petición rechazada por el tamaño de su contenido: POST /iclock/cdata de 127.0.0.1, " +
                     std::to_string(kMaxBody + 1) + " bytes; el máximo es " + std::to_string(kMaxBody) + " bytes"),
            std::string::npos);
  // The verbose line of the long record shows its beginning only.
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 4200u);
}

TEST_F(HostileRequestTest, SlowClientsDoNotStopTerminalsAndAreCutOff) {
  constexpr int kSlowClients = 70;
  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < kSlowClients; ++i) {
    slow.push_back(std::make_unique<RawClient>(server_->Port()));
    ASSERT_TRUE(slow.back()->Connected());
    ASSERT_TRUE(slow.back()->Send("GET /status HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
  }
  // Every slow client sends one more header line every 3 seconds.
  std::promise<void> stop;
  std::shared_future<void> stopped = stop.get_future().share();
  std::thread drip([&] {
    for (int round = 0; round < 6 && stopped.wait_for(std::chrono::seconds(3)) != std::future_status::ready; ++round)
      for (auto& client : slow) client->Send("X-Lento: " + std::to_string(round) + "\r\n");
  });

  // A terminal's handshake and batch, and /status, within the terminal's time-out of 10 seconds.
  const auto start = Clock::now();
  auto res = client_->Get(std::string("/iclock/cdata?SN=") + kSerial + "&pushver=2.4.1");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  res = client_->Post(AttlogPath(), "78\t2026-06-10 08:00:00\t0\t15\t\t0\t0\t255\t36.5\n", "text/plain");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK\n");
  res = client_->Get("/status");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK");
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));

  // Headers sent a line at a time never end: the server closes such a
  // connection once its deadline for headers (10 seconds) has passed.
  RawClient dripping(server_->Port());
  ASSERT_TRUE(dripping.Connected());
  const auto opened = Clock::now();
  bool closed = false;
  for (int i = 0; i < 16 && !closed; ++i) {
    dripping.Send(i == 0 ? "GET /status HTTP/1.1\r\n" : "X-Gota: " + std::to_string(i) + "\r\n");
    closed = dripping.ClosedByServer(std::chrono::seconds(1));
  }
  EXPECT_TRUE(closed);
  EXPECT_GE(Clock::now() - opened, std::chrono::seconds(9));
  stop.set_value();
  drip.join();
}

// While batches are held up (here behind one employee's turn), at most 128
// batch uploads wait; a further one is refused at once, and the terminals'
// other requests are still answered.
TEST_F(HostileRequestTest, WaitingBatchesLeaveWorkersToTheOtherRequests) {
  constexpr int kAtOnce = 128;
  constexpr int kMostSent = kAtOnce + 100;
  suite_->Exec("CREATE TABLE PRUEBA_TURNO (N INTEGER)");
  suite_->Exec("INSERT INTO PRUEBA_TURNO (N) VALUES (0)");
  // The first batch's summary row waits for a row that the test holds; the
  // other batches name the same employee and wait for its turn.
  suite_->Exec("CREATE TRIGGER PRUEBA_TURNO_LOG FOR LogADMS BEFORE INSERT AS BEGIN "
               "IF (NEW.TipoLog = 2 AND NEW.Descripcion LIKE '%sin alta en la db: 1%') THEN "
               "UPDATE PRUEBA_TURNO SET N = N + 1; END");
  // One terminal each: a terminal's own uploads follow each other.
  auto serial = [](int i) { return "TURNO" + std::to_string(i); };
  {
    auto s = suite_->Db().Open();
    s->begin();
    for (int i = 0; i < kMostSent; ++i) {
      const int estacion = 100 + i;
      const std::string sn = serial(i);
      *s << "INSERT INTO Terminales (Estacion, Serial, Descripcion) VALUES (:E, :S, 'Turno')", soci::use(estacion),
          soci::use(sn);
    }
    s->commit();
  }
  auto holder = suite_->Db().Open();
  holder->begin();
  *holder << "UPDATE PRUEBA_TURNO SET N = 5";

  auto post = [](const std::string& sn) {
    auto client = server_->Client();
    client->set_read_timeout(60, 0);
    auto res = client->Post("/iclock/cdata?SN=" + sn + "&table=ATTLOG&Stamp=1", "80\t2026-06-10 08:00:00\t0\t15\n",
                            "text/plain");
    return res ? res->status : 0;
  };
  std::vector<std::future<int>> sent;
  sent.push_back(std::async(std::launch::async, post, serial(0)));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (int i = 1; i < kAtOnce; ++i) sent.push_back(std::async(std::launch::async, post, serial(i)));
  // On a loaded machine the uploads arrive in their own time: send more, each
  // waiting like the others, until one is answered at once -- refused.
  bool refused = false;
  for (int i = kAtOnce; i < kMostSent && !refused; ++i) {
    sent.push_back(std::async(std::launch::async, post, serial(i)));
    refused = sent.back().wait_for(std::chrono::seconds(2)) == std::future_status::ready;
  }
  ASSERT_TRUE(refused);
  EXPECT_EQ(sent.back().get(), 403);
  sent.pop_back();
  const auto start = Clock::now();
  EXPECT_NE(server_->Log().find("|iclock_cdata_attlog: hay 128 lotes en espera; el de TURNO"), std::string::npos);
  auto res = client_->Get(std::string("/iclock/cdata?SN=") + kSerial + "&pushver=2.4.1");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  res = client_->Get("/status");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK");
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));

  holder->commit();
  // Every upload that found room is acknowledged once the turn moves on; one
  // that arrived while the gate was full was refused like the probe.
  int acknowledged = 0, refusedToo = 0;
  for (auto& answer : sent) {
    const int status = answer.get();
    acknowledged += status == 200;
    refusedToo += status == 403;
  }
  EXPECT_EQ(acknowledged + refusedToo, static_cast<int>(sent.size()));
  EXPECT_GE(acknowledged, kAtOnce - 1);
  suite_->Exec("DROP TRIGGER PRUEBA_TURNO_LOG");
}

TEST_F(HostileRequestTest, RoutesOfThisMachineRefuseForwardedRequests) {
  struct Case {
    const char* header;
    const char* value;
  };
  const Case foreign[] = {{"X-Forwarded-For", "10.1.2.3"},
                          {"X-Forwarded-For", "127.0.0.1, 10.1.2.3"},
                          {"X-Real-IP", "192.0.2.7"},
                          {"Forwarded", "for=203.0.113.5;proto=http"},
                          {"Forwarded", "for=\"[2001:db8::1]:4711\""},
                          {"X-Forwarded-For", "desconocido"}};
  for (const Case& c : foreign) {
    const httplib::Headers headers = {{c.header, c.value}};
    for (const char* path : {"/shutdown_velquora", "/prueba", "/test_checada", "/prueba_file"}) {
      auto res = client_->Get(path, headers);
      ASSERT_TRUE(res) << path << " " << c.value;
      EXPECT_EQ(res->status, 403) << path << " " << c.value;
      EXPECT_EQ(res->body, "ERROR\n") << path << " " << c.value;
    }
  }
  EXPECT_TRUE(server_->Running());
  // A local proxy's own requests still reach them.
  auto res = client_->Get("/prueba", {{"X-Forwarded-For", "127.0.0.1"}, {"Forwarded", "for=127.0.0.2"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST_F(HostileRequestTest, UnknownSerialsReachThePushLogOnceAMinuteAndTheTextLogCut) {
  for (int i = 0; i < 4; ++i) {
    auto res = client_->Get("/iclock/cdata?SN=DESCONOCIDO77&pushver=2.4.1");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
    res = client_->Get(std::string("/iclock/cdata?SN=") + kSerial + "&pushver=2.4.1");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
  }
  EXPECT_EQ(LogRows(1, "DESCONOCIDO77"), 1);
  EXPECT_GE(LogRows(1, kSerial), 4);

  const std::string longSerial(7000, 'S');
  auto res = client_->Get("/iclock/cdata?SN=" + longSerial + "&pushver=2.4.1");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 403);
  const std::string log = server_->Log();
  EXPECT_NE(log.find("|Serial no registrado: " + std::string(200, 'S') + "... (7000 bytes)\n"), std::string::npos);
  EXPECT_EQ(log.find(std::string(201, 'S')), std::string::npos);
}

TEST_F(HostileRequestTest, BatchCopiesAreKeptForAWeekAndTenThousandAtMost) {
  namespace fs = std::filesystem;
  const fs::path tmp = server_->Folder().File("tmp");
  fs::create_directories(tmp);
  const auto now = fs::file_time_type::clock::now();
  auto write = [&](const std::string& name, fs::file_time_type when) {
    server_->Folder().Write("tmp/" + name, "copia");
    DateFile(tmp / name, when);
  };
  write("QZ_1.dat", now - std::chrono::hours(24 * 8));
  write("foto.jpg", now - std::chrono::hours(24 * 30));
  write("QZ_viejo.dat", now - std::chrono::hours(24 * 30));
  constexpr int kCopies = 10000;
  for (int i = 0; i < kCopies; ++i)
    write("QZ_" + std::to_string(2 + i) + ".dat", now - std::chrono::hours(1) + std::chrono::milliseconds(i));

  auto res = client_->Post(AttlogPath(), "79\t2026-06-10 08:00:00\t0\t15\n", "text/plain");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK\n");
  int copies = 0;
  bool batchKept = false;
  for (const auto& entry : fs::directory_iterator(tmp)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("QZ_", 0) != 0) continue;
    ++copies;
    if (server_->Folder().Read("tmp/" + name).find("79\t2026-06-10") != std::string::npos) batchKept = true;
  }
  // The week-old copy and the oldest ones beyond the number are gone; files
  // of other names stay whatever their age.
  EXPECT_EQ(copies, kCopies + 1);  // QZ_viejo.dat is no copy's name
  EXPECT_TRUE(batchKept);
  EXPECT_FALSE(fs::exists(tmp / "QZ_1.dat"));
  EXPECT_FALSE(fs::exists(tmp / "QZ_2.dat"));
  EXPECT_TRUE(fs::exists(tmp / ("QZ_" + std::to_string(1 + kCopies) + ".dat")));
  EXPECT_TRUE(fs::exists(tmp / "foto.jpg"));
  EXPECT_TRUE(fs::exists(tmp / "QZ_viejo.dat"));
}

}  // namespace
}  // namespace marvek::test
