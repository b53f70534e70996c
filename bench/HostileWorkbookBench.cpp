// Reads each workbook given (by default the hostile ones of
// tests/hostile/workbooks and a well-formed one of 10,001 rows by 50 columns,
// the most an import takes) in a child process of its own and prints its time
// and the memory it took; exits 1 when one took more than 1 s or 100 MB.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "SheetFixtures.h"
#include "SheetReader.h"
#include "support/TempDir.h"

namespace {

constexpr double kMaxSeconds = 1.0;
constexpr long kMaxKilobytes = 100 * 1024;

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The child's growth of its peak memory, in kB, through a pipe; -1 when it failed.
long GrowthReading(const std::string& path) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const long before = PeakKilobytes();
    try {
      marvek::sheets::ReadWorkbook(path, marvek::sheets::ReadBounds{10001, {"Empleados", "Departamentos", "Puestos"}});
    } catch (const marvek::sheets::SheetError&) {
    }
    const long growth = PeakKilobytes() - before;
    const bool sent = write(fds[1], &growth, sizeof growth) == sizeof growth;
    _exit(sent ? 0 : 1);
  }
  close(fds[1]);
  long growth = -1;
  if (read(fds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? growth : -1;
}

// A full import: a header row and 10,000 employees of 50 columns, numbers and texts in turn.
void WriteFullWorkbook(const marvek::test::TempDir& dir) {
  marvek::sheets::Sheet sheet;
  sheet.name = "Empleados";
  sheet.rows.assign(10001, std::vector<marvek::sheets::Cell>(50));
  for (std::size_t c = 0; c < 50; ++c) sheet.rows[0][c] = "Columna " + std::to_string(c);
  for (std::size_t r = 1; r < sheet.rows.size(); ++r)
    for (std::size_t c = 0; c < 50; ++c)
      sheet.rows[r][c] = c % 2 == 0 ? marvek::sheets::Cell(static_cast<double>(r * 100 + c))
                                    : marvek::sheets::Cell("Texto " + std::to_string(r % 97) + "-" + std::to_string(c));
  marvek::test::WriteSheets(marvek::test::SheetFormat::Xlsx, dir.File("completo-10001x50.xlsx"), {sheet});
}

// Written by a child: what the writing takes must not count in the memory of the reads after it.
std::string WriteFullWorkbookApart(const marvek::test::TempDir& dir) {
  const pid_t child = fork();
  if (child == 0) {
    try {
      WriteFullWorkbook(dir);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return dir.File("completo-10001x50.xlsx");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) files.push_back(argv[i]);
  const marvek::test::TempDir dir;
  if (files.empty()) {
    for (const auto& entry : std::filesystem::directory_iterator(MARVEK_HOSTILE_WORKBOOKS)) files.push_back(entry.path());
    files.push_back(WriteFullWorkbookApart(dir));
  }
  bool within = true;
  for (const std::string& file : files) {
    const auto start = std::chrono::steady_clock::now();
    const long kilobytes = GrowthReading(file);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool ok = kilobytes >= 0 && kilobytes <= kMaxKilobytes && seconds <= kMaxSeconds;
    within = within && ok;
    std::printf("%-40s %6.3f s %8ld kB %s\n", std::filesystem::path(file).filename().c_str(), seconds, kilobytes,
                ok ? "" : "OVER");
  }
  return within ? 0 : 1;
}
