// Reads each workbook given (the hostile ones of tests/hostile/workbooks by
// default) in a child process of its own and prints its time and the memory
// it took; exits 1 when one took more than 1 s or 100 MB.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "SheetReader.h"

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

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) files.push_back(argv[i]);
  if (files.empty())
    for (const auto& entry : std::filesystem::directory_iterator(MARVEK_HOSTILE_WORKBOOKS)) files.push_back(entry.path());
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
