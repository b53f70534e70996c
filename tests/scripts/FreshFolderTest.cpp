// A fresh installation end to end, with no desktop login before: a program
// folder made by scripts/new-program-folder and one whose database the
// database tool made each take a punch batch through the real MarvekADMS and
// a punch file through the real quelmo into attendance days.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <soci/soci.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AppPath.h"
#include "Clock.h"
#include "Database.h"
#include "ProgramFolder.h"
#include "PunchBatch.h"
#include "ServerProcess.h"
#include "TfrmMainMarvekFB.h"
#include "schema/Recorder.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

extern char** environ;

namespace marvek::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSerial = "CL5Z203661031";

struct Finished {
  int status = -1;
  std::string output;  // standard output and error together
};

// Runs a program with the text on its standard input, in a folder, with one
// variable added to the environment; waits at most a minute.
Finished RunProgram(const std::vector<std::string>& args, const std::string& input, const std::string& folder,
             const std::string& extraVariable = "") {
  TempDir io;
  io.Write("in.txt", input);
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  if (!extraVariable.empty()) environment.push_back(extraVariable);
  std::vector<char*> envp, argv;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string in = io.File("in.txt"), out = io.File("out.txt");
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int inFd = ::open(in.c_str(), O_RDONLY), outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (inFd < 0 || outFd < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
    ::dup2(inFd, 0);
    ::dup2(outFd, 1);
    ::dup2(outFd, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  Finished done;
  for (int i = 0; i < 600; ++i) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      done.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    ::usleep(100000);
  }
  if (done.status < 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  done.output = io.Read("out.txt");
  return done;
}

class FreshFolderTest : public ::testing::Test {
protected:
  FreshFolderTest() : admin_(ServerAdmin()) { database_.database = folder_.File("DB/MarvekDB.fdb"); }
  ~FreshFolderTest() override {
    if (fs::exists(database_.database)) DropTestDatabase(database_);
  }

  // The folder as scripts/new-program-folder leaves it, on the test server.
  void MakeWithTheScript() {
    const Finished made = RunProgram({std::string(MARVEK_SOURCE_DIR) + "/scripts/new-program-folder", folder_.Path(),
                               "--server", admin_.server, "--port", std::to_string(admin_.port), "--user", admin_.user},
                              admin_.password + "\n", folder_.Path(), std::string("MARVEK_BUILD_DIR=") + MARVEK_BUILD_DIR);
    ASSERT_EQ(made.status, 0) << made.output;
    ASSERT_TRUE(fs::exists(database_.database)) << made.output;
    FollowTheDayTheSeedWasMadeOn();
  }

  // The script's program seeds the plan from its own day, which need not be the test's: the
  // punches then fall on the days that plan covers.
  void FollowTheDayTheSeedWasMadeOn() {
    auto db = OpenSession(database_);
    std::tm first{};
    *db << "SELECT MIN(Fecha) FROM PlanAsistenciaDetalle WHERE ClavePlan = 1", soci::into(first);
    SetClock(DateTime::FromTm(first).DatePart().AddHours(10));
  }

  // The folder's settings and programs, with a database that the database tool made.
  void MakeWithTheDatabaseTool() {
    ProgramFolderOptions options;
    options.folder = folder_.Path();
    options.connection = admin_;
    options.connection.database = database_.database;
    PrepareProgramFolder(options);
    fs::create_directories(folder_.File("DB"));
    SetAppPath(folder_.Path());
    Recorder view;
    dbtool::TfrmMainMarvekFB tool(view);
    tool.FormCreate();
    tool.Campos().servidor = admin_.server;
    tool.Campos().puerto = std::to_string(admin_.port);
    tool.Campos().usuario = admin_.user;
    tool.Campos().password = admin_.password;
    tool.Campos().baseDeDatos = database_.database;
    tool.btnCrearBaseDeDatosClick();
    ASSERT_EQ(view.boxes.size(), 1u);
    ASSERT_EQ(view.boxes[0].kind, schema::SchemaFeedback::Box::Information) << view.boxes[0].text;
    fs::create_symlink(fs::path(MARVEK_BUILD_DIR) / "bin" / "quelmo", folder_.File("quelmo"));
  }

  void AddTerminalAndEmployees(const std::vector<const PunchBatch*>& batches) {
    auto db = OpenSession(database_);
    const std::string serial = kSerial;
    db->begin();
    *db << "INSERT INTO Terminales (Estacion, Serial, Descripcion) VALUES (7, :S, 'Terminal de prueba')",
        soci::use(serial, "S");
    db->commit();
    for (const PunchBatch* batch : batches) AddBatchEmployees(*db, *batch);
  }

  void ExpectComplete(const PunchBatch& batch) {
    auto db = OpenSession(database_);
    const StoredBatch stored = ReadStoredBatch(*db, batch);
    EXPECT_EQ(stored.punches, batch.Punches());
    EXPECT_EQ(stored.distinctPunches, batch.Punches());
    EXPECT_EQ(stored.employeeDays, batch.EmployeeDays());
    EXPECT_EQ(stored.daysWithoutRow, 0);
  }

  // A batch through the real push server started in the folder, as its README says.
  void ThroughThePushServer(const PunchBatch& batch) {
    ServerOptions options;
    options.workFolder = folder_.Path();
    options.settingsName = "Marvek.ini";
    options.password = admin_.password;
    options.clock.clear();
    ServerProcess server(options);
    auto res = server.Client()->Post(AttlogPath(kSerial), batch.Body(), "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "OK\n");
    EXPECT_EQ(server.Log().find("Error"), std::string::npos) << server.Log();
    ExpectComplete(batch);
  }

  // A punch file through the real quelmo of the folder, in the mode that reads Marvek.ini.
  void ThroughTheLoader(const PunchBatch& batch) {
    folder_.Write("Exportaciones/QZ_1.dat", std::string(kSerial) + "\n127.0.0.1\n" + batch.Body());
    const std::string file = folder_.File("Exportaciones/QZ_1.dat");
    const Finished loaded = RunProgram({folder_.File("quelmo"), "S", file}, "", folder_.Path());
    EXPECT_EQ(loaded.status, 0) << loaded.output << folder_.Read("Bitacora/Bitacora.txt");
    EXPECT_FALSE(fs::exists(file));
    ExpectComplete(batch);
  }

  void PunchesGetThrough() {
    const PunchBatch pushed = MakePunchBatch(7001, 3, 3), loaded = MakePunchBatch(7101, 2, 2);
    AddTerminalAndEmployees({&pushed, &loaded});
    ThroughThePushServer(pushed);
    ThroughTheLoader(loaded);
  }

  ConnectionParams admin_;
  TempDir folder_;
  ConnectionParams database_ = ServerAdmin();
};

}  // namespace

TEST_F(FreshFolderTest, FolderOfTheScriptTakesPunchesThroughThePushServerAndTheLoader) {
  ASSERT_NO_FATAL_FAILURE(MakeWithTheScript());
  PunchesGetThrough();
}

TEST_F(FreshFolderTest, DatabaseOfTheToolTakesPunchesThroughThePushServerAndTheLoader) {
  ASSERT_NO_FATAL_FAILURE(MakeWithTheDatabaseTool());
  PunchesGetThrough();
}

}  // namespace marvek::test
