// The MarvekADMS binary, played against as a terminal would: over HTTP on
// 127.0.0.1, with a fresh database on the test server and a fixed clock
// (2026-03-01 10:00:00, zone UTC).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <httplib.h>
#include <soci/soci.h>

#include <filesystem>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "DateTime.h"
#include "PushDatabase.h"
#include "ServerProcess.h"
#include "support/TestServer.h"

namespace marvek::test {
namespace {

constexpr const char* kSerial2 = "CL5Z203661031";
constexpr const char* kSerial3 = "CC5B201160851";
// 2019-03-01 10:00:00 UTC: the fixed clock moved back seven years.
constexpr const char* kStamp = "1551434400";

void ExpectNoDate(const httplib::Result& res) {
  ASSERT_TRUE(res);
  EXPECT_FALSE(res->has_header("Date"));
}

class AdmsServerTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    db_ = new PushDatabase();
    db_->AddTerminal(1, kSerial2);
    db_->AddTerminal(2, kSerial3);
    ServerOptions options;
    options.database = db_->Params();
    options.password = db_->Params().password;
    server_ = new ServerProcess(options);
    server_->Folder().Write("public/hola.txt", "hola\n");
    server_->Folder().Write("public/favicon.ico", "ICO");
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    delete db_;
    db_ = nullptr;
  }

  std::unique_ptr<httplib::Client> client_ = server_->Client();

  static long long LogRows(const std::string& serial) {
    auto s = db_->Open();
    long long count = 0;
    *s << "SELECT COUNT(*) FROM LogADMS WHERE Serial = :S", soci::use(serial, "S"), soci::into(count);
    return count;
  }
  static std::string Pushver(const std::string& serial) {
    auto s = db_->Open();
    std::string pushver;
    *s << "SELECT Pushver FROM Terminales WHERE Serial = :S", soci::use(serial, "S"), soci::into(pushver);
    return pushver;
  }

  static PushDatabase* db_;
  static ServerProcess* server_;
};

PushDatabase* AdmsServerTest::db_ = nullptr;
ServerProcess* AdmsServerTest::server_ = nullptr;

TEST_F(AdmsServerTest, VersionTwoHandshakes) {
  struct Case {
    const char* pushver;
    std::string body;
  };
  const std::string head = std::string("GET OPTION FROM: ") + kSerial2 + "\nStamp=" + kStamp +
                           "\nErrorDelay=60\nDelay=10\nTransTimes=00:00;23:59\n";
  const Case cases[] = {
      {"2.0.0", head + "TransFlag=0000000000\nRealtime=0\nEncrypt=0\n"},
      {"2.4.1", head + "TransFlag=\nRealtime=0\nEncrypt=0\nATTLOGStamp=" + kStamp + "\nOPERLOGStamp=" + kStamp +
                    "\nATTPHOTOStamp=" + kStamp + "\n"},
  };
  for (const Case& c : cases) {
    const long long before = LogRows(kSerial2);
    auto res = client_->Get(std::string("/iclock/cdata?SN=") + kSerial2 + "&options=all&pushver=" + c.pushver);
    ASSERT_TRUE(res) << c.pushver;
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, c.body);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain");
    ExpectNoDate(res);
    EXPECT_EQ(Pushver(kSerial2), c.pushver);
    EXPECT_EQ(LogRows(kSerial2), before + 1);
  }
}

TEST_F(AdmsServerTest, VersionThreeHandshake) {
  auto res = client_->Get(std::string("/iclock/cdata?SN=") + kSerial3 + "&options=all&pushver=3.1.2");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, std::string("GET OPTION FROM: ") + kSerial3 +
                           "\nregistry=ok\nRegistryCode=QELTOR" + kSerial3 +
                           "\nServerVersion=\nServerName=\nPushProtVer=3.1.2\nErrorDelay=60\nDelay=30\n"
                           "RequestDelay=10\nTransTimes=00:00;23:59\nTransInterval=1\nTransTables=User Transaction\n"
                           "TimeoutSec=10\nPushVersion=3.0\nRealtime=0\nEncrypt=0\n");
  ExpectNoDate(res);
  EXPECT_EQ(Pushver(kSerial3), "3.1.2");
  EXPECT_NE(server_->Log().find(std::string("iclock_cdata_3:  Serial: ") + kSerial3 + " ADMS ver.:3.1.2"),
            std::string::npos);
}

TEST_F(AdmsServerTest, UnsupportedVersionsGetAnEmptyServerError) {
  for (const char* pushver : {"30", "1.0"}) {
    auto res = client_->Get(std::string("/iclock/cdata?SN=") + kSerial2 + "&pushver=" + pushver);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 500) << pushver;
    EXPECT_EQ(res->body, "");
    ExpectNoDate(res);
    EXPECT_NE(server_->Log().find(std::string("|Vesión de ADMS no soportada: 127.0.0.1 Serial: ") + kSerial2 +
                                  " ADMS ver.:" + pushver + "\n"),
              std::string::npos)
        << pushver;
  }
}

TEST_F(AdmsServerTest, RefusalsWithoutVersionOrRegistration) {
  const long long before = LogRows(kSerial2);
  auto res = client_->Get(std::string("/iclock/cdata?SN=") + kSerial2);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 403);
  EXPECT_EQ(res->body, "ERROR\n");
  ExpectNoDate(res);
  EXPECT_EQ(LogRows(kSerial2), before);  // no version, no push log row

  // The serial matches exactly: another case is another terminal.
  for (const char* serial : {"NOSUCH1", "cl5z203661031"}) {
    res = client_->Get(std::string("/iclock/cdata?SN=") + serial + "&pushver=2.4.1");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403) << serial;
    EXPECT_EQ(res->body, "ERROR\n");
    ExpectNoDate(res);
    EXPECT_NE(server_->Log().find(std::string("|Serial no registrado: ") + serial + "\n"), std::string::npos);
  }
  auto s = db_->Open();
  int tipo = 0;
  std::string descripcion, pushver, ip, agent;
  std::tm fecha{};
  *s << "SELECT TipoLog, Descripcion, PushVersion, Fecha, FromIP, User_Agent FROM LogADMS WHERE Serial = 'NOSUCH1'",
      soci::into(tipo), soci::into(descripcion), soci::into(pushver), soci::into(fecha), soci::into(ip),
      soci::into(agent);
  EXPECT_EQ(tipo, 1);
  EXPECT_EQ(descripcion, "Comunicación con la terminal");
  EXPECT_EQ(pushver, "2.4.1");
  EXPECT_EQ(DateTime::FromTm(fecha).ToIso(), "2026-03-01 10:00:00");
  EXPECT_EQ(ip, "127.0.0.1");
  EXPECT_EQ(agent, "");
}

TEST_F(AdmsServerTest, RegistryCodeOnlyForRegisteredSerials) {
  auto res = client_->Post(std::string("/iclock/registry?SN=") + kSerial3, "DeviceType=acc", "text/plain");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("RegistryCode"), std::string("QELTOR") + kSerial3);
  EXPECT_EQ(res->body, std::string("RegistryCode=QELTOR") + kSerial3 + "\n");
  ExpectNoDate(res);
  res = client_->Post("/iclock/registry?SN=NOSUCH2", "", "text/plain");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 403);
  EXPECT_EQ(res->body, "ERROR\n");
  EXPECT_FALSE(res->has_header("RegistryCode"));
}

TEST_F(AdmsServerTest, FixedOptionTexts) {
  struct Case {
    bool post;
    const char* path;
    const char* contentType;
    const char* body;
  };
  const Case cases[] = {
      {false, "/iclock/push?SN=X", "text/plain",
       "ServerVersion=3.2.14.1\nServerName=MarvekZentrove\nErrorDelay=60\nDelay=30\nRequestDelay=30\n"
       "TransTimes=00:00;23:59\nTransInterval=1\nTransTables=User Transaction\nRealTime=1\nTimeoutSec=10\n"},
      {true, "/iclock/push?SN=X", "application/push;charset=UTF-8",
       "ServerVersion=\nServerName=\nErrorDelay=60\nDelay=10\nRequestDelay=10\nTransTimes=00:00;23:59\n"
       "TransInterval=1\nTransTables=User Transaction\nPushVersion=2.0\nRealTime=0\nTimeoutSec=10\n"},
      {false, "/iclock/ping?SN=X", "text/plain", "OK\n"},
      {true, "/iclock/ping_post?SN=X", "text/plain", "OK\n"},
  };
  for (const Case& c : cases) {
    auto res = c.post ? client_->Post(c.path, "", "text/plain") : client_->Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, 200) << c.path;
    EXPECT_EQ(res->get_header_value("Content-Type"), c.contentType) << c.path;
    EXPECT_EQ(res->body, c.body) << c.path;
    ExpectNoDate(res);
  }
}

TEST_F(AdmsServerTest, RepliesGoOutUncompressed) {
  httplib::Headers headers = {{"Accept-Encoding", "gzip, deflate, br"}};
  auto res = client_->Get("/iclock/ping", headers);
  ASSERT_TRUE(res);
  EXPECT_FALSE(res->has_header("Content-Encoding"));
  EXPECT_EQ(res->body, "OK\n");
}

TEST_F(AdmsServerTest, UnreadableQueryGetsAnError) {
  auto res = client_->Get("/iclock/ping?SN=%zz");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  EXPECT_EQ(res->body, "ERROR\n");
  EXPECT_NE(server_->Log().find("|iclock_ping: invalid URL escape \"%zz\"\n"), std::string::npos);
}

TEST_F(AdmsServerTest, StatusAndStaticFolder) {
  auto res = client_->Get("/status");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "OK");
  ExpectNoDate(res);

  res = client_->Get("/hola.txt");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "hola\n");
  ExpectNoDate(res);
  for (const char* path : {"/favicon.ico", "/favicon.ico?x=1"}) {
    res = client_->Post(path, "", "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "ICO");
  }
  // Paths that match only another method's route, another case, or nothing at all.
  struct Case {
    const char* method;
    const char* path;
  };
  const Case misses[] = {{"PUT", "/iclock/cdata"}, {"GET", "/iclock/registry"}, {"GET", "/ICLOCK/PING"},
                         {"GET", "/Status"},       {"GET", "/nada.txt"},        {"DELETE", "/status"},
                         {"GET", "/iclock/ping/"}, {"GET", "/"}};
  for (const Case& c : misses) {
    const std::string method = c.method;
    res = method == "PUT"      ? client_->Put(c.path, "", "text/plain")
          : method == "DELETE" ? client_->Delete(c.path)
                               : client_->Get(c.path);
    ASSERT_TRUE(res) << c.method << " " << c.path;
    EXPECT_EQ(res->status, 404) << c.method << " " << c.path;
    ExpectNoDate(res);
  }
}

TEST_F(AdmsServerTest, UncleanPathsAreRedirectedToTheirCleanForm) {
  struct Case {
    const char* path;
    const char* location;
  };
  const Case cases[] = {{"//status", "/status"},
                        {"/iclock/./ping?SN=X", "/iclock/ping?SN=X"},
                        {"/public/../hola.txt", "/hola.txt"},
                        {"/../../etc/passwd", "/etc/passwd"},
                        {"/%2e%2e/secret", "/secret"}};
  for (const Case& c : cases) {
    auto res = client_->Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, 301) << c.path;
    EXPECT_EQ(res->get_header_value("Location"), c.location) << c.path;
    ExpectNoDate(res);
  }
}

TEST_F(AdmsServerTest, TestRoutesServeThisMachine) {
  auto res = client_->Get("/prueba");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_NE(res->body.find("<title>Prueba Registros</title>"), std::string::npos);
  EXPECT_NE(res->body.find("Registro Manual"), std::string::npos);
  res = client_->Post("/prueba", "ClaveEmpleado=2&Fecha=2021-11-16&Hora=08%3A02&Temperatura=37.6",
                      "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 301);
  EXPECT_EQ(res->get_header_value("Location"), "/prueba");
}

TEST_F(AdmsServerTest, ConcurrentHandshakesShareThePool) {
  // A hundred terminals connecting at the same moment are all answered
  // within the client's connection time-out of 2 seconds.
  constexpr int kTerminals = 100;
  std::vector<std::thread> terminals;
  std::atomic<int> answered{0};
  for (int i = 0; i < kTerminals; ++i)
    terminals.emplace_back([&] {
      auto client = server_->Client();
      auto res = client->Get(std::string("/iclock/cdata?SN=") + kSerial2 + "&pushver=2.4.1");
      if (res && res->status == 200) ++answered;
    });
  for (auto& t : terminals) t.join();
  EXPECT_EQ(answered, kTerminals);
}

TEST(AdmsServerLifeTest, ShutdownFromThisMachineEndsTheProcess) {
  ServerOptions options;  // no database: the frame runs without one
  ServerProcess server(options);
  auto client = server.Client();
  auto res = client->Get("/shutdown_velquora");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "Deteniendo el servidor de MarvekADMS...");
  ExpectNoDate(res);
  EXPECT_EQ(server.WaitExit(std::chrono::seconds(5)), 0);
  EXPECT_EQ(server.Stdout(), "Deteniendo el servidor MarvekADMS...\nDeteniendo el servidor de MarvekADMS...\n");
  EXPECT_FALSE(server.Client()->Get("/status"));
}

TEST(AdmsServerLifeTest, ShutdownDoesNotWaitLongForAnUnfinishedUpload) {
  ServerOptions options;
  ServerProcess server(options);
  // A terminal that announces a body and stops sending half-way.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(server.Port()));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const std::string partial =
      "POST /iclock/ping_post?SN=X HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1000\r\n\r\n1\t2021";
  ASSERT_EQ(::send(fd, partial.data(), partial.size(), 0), static_cast<ssize_t>(partial.size()));
  auto res = server.Client()->Get("/shutdown_velquora");
  ASSERT_TRUE(res);
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(server.WaitExit(std::chrono::seconds(8)), 0);
  EXPECT_LE(std::chrono::steady_clock::now() - asked, std::chrono::seconds(6));
  ::close(fd);
}

TEST(AdmsServerLifeTest, WithoutPasswordNothingStarts) {
  ServerOptions options;
  options.password.reset();
  options.waitReady = false;
  ServerProcess server(options);
  const auto status = server.WaitExit(std::chrono::seconds(10));
  ASSERT_TRUE(status.has_value());
  EXPECT_NE(*status, 0);
  EXPECT_EQ(server.Stdout(), "");
  EXPECT_FALSE(std::filesystem::exists(server.Folder().File("Bitacora")));
}

TEST(AdmsServerLifeTest, WithoutSettingsFileBothMessagesAndPort5000) {
  ServerOptions options;
  options.writeSettings = false;
  options.waitReady = false;
  ServerProcess server(options);
  // Port 5000 may be taken on this machine: it is named either way.
  for (int i = 0; i < 800 && server.Stderr().find("puerto 5000") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  const std::string err = server.Stderr();
  EXPECT_TRUE(err.find(" MarvekADMS escuchando en el puerto 5000 ...\n") != std::string::npos ||
              err.find(" MarvekADMS No se pudo escuchar en el puerto 5000: ") != std::string::npos)
      << err;
  const std::string out = server.Stdout();
  EXPECT_EQ(out.rfind("Error al conectarse con la DB\n"
                      "Error al configurar el servidor, se usuara el puerto 5000 por default ",
                      0),
            0u)
      << out;
  EXPECT_FALSE(std::filesystem::exists(server.Folder().File("Bitacora")));  // verbose stays off
}

TEST(AdmsServerLifeTest, APortItCannotHoldEndsTheServerWithTheReasonAndNoListeningLine) {
  const TakenPort taken;
  struct Case {
    std::string port;
    std::string reason;
  } cases[] = {
      {std::to_string(taken.Port()), "el puerto ya está en uso"},
      {"abc", "el puerto no es válido"},
      {"70000", "el puerto no es válido"},
  };
  for (const Case& c : cases) {
    ServerOptions options;
    options.port = c.port;
    options.waitReady = false;
    ServerProcess server(options);
    const auto status = server.WaitExit(std::chrono::seconds(10));
    ASSERT_TRUE(status.has_value()) << c.port;
    EXPECT_NE(*status, 0) << c.port;
    const std::string err = server.Stderr();
    EXPECT_NE(err.find(" MarvekADMS No se pudo escuchar en el puerto " + c.port + ": " + c.reason + "\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("escuchando"), std::string::npos) << err;
    EXPECT_NE(server.Log().find("|Servidor ADMS No se pudo escuchar en el puerto " + c.port), std::string::npos);
  }
}

TEST(AdmsServerLifeTest, SettingsFileNameInAnyCaseAndVerboseOnlyForOne) {
  for (const char* verbose : {"yes", "0", "1"}) {
    ServerOptions options;
    options.settingsName = "MARVEK.INI";
    options.verbose = verbose;
    ServerProcess server(options);  // listens on the port of that file
    auto res = server.Client()->Get("/iclock/ping");
    ASSERT_TRUE(res);
    const bool logged = server.Log().find("|Servidor ADMS escuchando en el puerto " + std::to_string(server.Port()) +
                                          "\n") != std::string::npos;
    EXPECT_EQ(logged, std::string(verbose) == "1") << verbose;
    EXPECT_EQ(server.Log().find("|iclock_ping\n") != std::string::npos, std::string(verbose) == "1") << verbose;
  }
}

TEST(AdmsServerLifeTest, UnreachableDatabaseIsLoggedAndRefused) {
  ServerOptions options;
  ConnectionParams nowhere = ServerAdmin();
  nowhere.database = "/no/such/folder/none.fdb";
  options.database = nowhere;
  ServerProcess server(options);
  auto res = server.Client()->Get("/iclock/cdata?SN=X&pushver=2.4.1");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 403);
  // Said by the line about the database, which tells its failure; the refused request is only counted.
  EXPECT_NE(server.Log().find("|No se puede conectar con la base de datos: "), std::string::npos) << server.Log();
  EXPECT_EQ(server.Log().find("|ExisteSerial: "), std::string::npos) << server.Log();
  // The refused login says why without the password it was given.
  for (const std::string& text : {server.Log(), server.Stdout(), server.Stderr()})
    EXPECT_EQ(text.find(*options.password), std::string::npos);
  // The server keeps serving.
  res = server.Client()->Get("/status");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK");
}

}  // namespace
}  // namespace marvek::test
