#include "support/SeededDatabase.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <soci/soci.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "Clock.h"
#include "CreateSchema.h"
#include "support/TestDay.h"
#include "support/TestServer.h"

namespace marvek::test {
namespace {

namespace fs = std::filesystem;

// Collects what the creation showed, so that a failed seed fails the test loudly.
class FailureCollector : public schema::SchemaFeedback {
public:
  void Status(const std::string&) override {}
  void Message(Box, const std::string&, const std::string& text) override { failures += text + "\n"; }
  std::string failures;
};

// Holds an exclusive lock on a file while the template is built or checked.
class FileLock {
public:
  explicit FileLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT, 0600)) {
    if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) throw std::runtime_error("no se pudo bloquear " + path);
  }
  ~FileLock() {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

private:
  int fd_;
};

std::string TemplateFolder() {
  const char* base = std::getenv("MARVEK_TEST_DB_DIR");
  const std::string dir = std::string(base && *base ? base : fs::temp_directory_path().string()) + "/seeded/";
  fs::create_directories(dir);
  return dir;
}

// A new build of the schema library or another day makes another template. The
// library's bytes name its build, not its time, which a test run on another day moves.
std::string TemplateKey(const DateTime& day) {
  static const std::size_t build = [] {
    std::ifstream lib(MARVEK_SCHEMA_LIBRARY, std::ios::binary);
    return std::hash<std::string>{}(std::string(std::istreambuf_iterator<char>(lib), {}));
  }();
  return day.Format("yyyyMMdd") + "-" + std::to_string(build);
}

// Holds the clock at the test day while a seed is built where no clock was set.
class TestDayWhileSeeding {
public:
  TestDayWhileSeeding() : set_(!ClockIsSet()) {
    if (set_) SetClock(TestMoment());
  }
  ~TestDayWhileSeeding() {
    if (set_) ResetClock();
  }
  TestDayWhileSeeding(const TestDayWhileSeeding&) = delete;
  TestDayWhileSeeding& operator=(const TestDayWhileSeeding&) = delete;

private:
  bool set_;
};

// The seed follows the clock the test set; with none, the test day (never the real date).
std::string SeededTemplate() {
  const TestDayWhileSeeding testDay;
  const std::string dir = TemplateFolder();
  const FileLock lock(dir + "seeded.lock");
  const std::string path = dir + "seeded-" + TemplateKey(Today()) + ".fdb";
  if (fs::exists(path)) return path;

  ConnectionParams params = ServerAdmin();
  params.database = dir + "building.fdb";
  if (fs::exists(params.database)) fs::remove(params.database);
  FailureCollector collector;
  const bool ok = schema::CreateDatabaseWithSchema(params, collector);
  if (!ok || !collector.failures.empty()) {
    DropDatabaseFile(params);
    throw std::runtime_error("the seeded test database could not be built:\n" + collector.failures);
  }
  // Each copy's path makes its own query login: the building file's is not kept.
  DropQueryLogin(params);
  // Nothing is attached any more: the closed file is complete and can be copied.
  fs::rename(params.database, path);
  return path;
}

}  // namespace

SeededDatabase::SeededDatabase() : params_(ServerAdmin()) {
  params_.database = dir_.File("seeded.fdb");
  fs::copy_file(SeededTemplate(), params_.database);
}

SeededDatabase::SeededDatabase(const ConnectionParams& server, const std::string& path) : params_(server) {
  params_.database = path;
  fs::copy_file(SeededTemplate(), params_.database);
}

SeededDatabase::~SeededDatabase() {
  try {
    DropTestDatabase(params_);
  } catch (const std::exception& e) {
    ADD_FAILURE() << "could not drop the seeded test database: " << e.what();
  }
}

std::unique_ptr<soci::session> SeededDatabase::Open() const { return OpenSession(params_); }

}  // namespace marvek::test
