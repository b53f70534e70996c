#include "ReadBack.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace marvek::test {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Unescape(const std::string& v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '\\' && i + 1 < v.size()) {
      ++i;
      out += v[i] == 'n' ? '\n' : v[i];
    } else {
      out += v[i];
    }
  }
  return out;
}

std::string RunReader(const std::vector<std::string>& args) {
  const std::string outFile = std::filesystem::temp_directory_path() / ("read_xls_" + std::to_string(::getpid()) + ".txt");
  std::vector<std::string> argv = {MARVEK_XLRD_PYTHON, MARVEK_XLS_READER};
  argv.insert(argv.end(), args.begin(), args.end());
  const int status = RunProgram(argv, outFile, 120);
  std::string text = ReadAll(outFile);
  std::filesystem::remove(outFile);
  if (status != 0) throw std::runtime_error("read_xls.py failed (" + std::to_string(status) + "): " + text);
  return text;
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv, const std::string& stdoutFile, int timeoutSeconds) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, std::string> ReadWithXlrd(const std::string& xlsPath) {
  std::map<std::string, std::string> values;
  std::istringstream lines(RunReader({xlsPath}));
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = Unescape(line.substr(eq + 1));
  }
  return values;
}

std::string XlrdStreamDigest(const std::string& xlsPath) {
  std::string text = RunReader({"--stream", xlsPath});
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

namespace {

// Converts the file with LibreOffice's filter into work/out, on a profile of
// its own so that parallel tests do not share LibreOffice's lock; the log of the run.
std::string RunLibreOffice(const std::filesystem::path& work, const std::string& filter, const std::string& path,
                           int& status) {
  std::filesystem::create_directories(work / "out");
  const std::vector<std::string> argv = {MARVEK_SOFFICE, "-env:UserInstallation=file://" + (work / "profile").string(),
                                         "--headless", "--convert-to", filter, "--outdir", (work / "out").string(),
                                         path};
  status = RunProgram(argv, (work / "log.txt").string(), 180);
  return ReadAll((work / "log.txt").string());
}

}  // namespace

std::vector<std::string> LibreOfficeCsv(const std::string& xlsPath, const std::vector<std::string>& sheetNames,
                                        bool formulas) {
  namespace fs = std::filesystem;
  const fs::path work = fs::temp_directory_path() / ("lo_csv_" + std::to_string(::getpid()));
  fs::remove_all(work);
  const std::string filter = std::string("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,") +
                             (formulas ? "false,true" : "true,false") + ",false,-1";
  int status = 0;
  const std::string log = RunLibreOffice(work, filter, xlsPath, status);
  std::vector<std::string> sheets;
  const std::string base = fs::path(xlsPath).stem().string();
  for (const auto& name : sheetNames) {
    const fs::path csv = work / "out" / (base + "-" + name + ".csv");
    if (!fs::exists(csv)) {
      fs::remove_all(work);
      throw std::runtime_error("LibreOffice wrote no " + csv.filename().string() + " (status " +
                               std::to_string(status) + "): " + log);
    }
    sheets.push_back(ReadAll(csv.string()));
  }
  fs::remove_all(work);
  return sheets;
}

std::string LibreOfficeConvert(const std::string& path, const std::string& filter, const std::string& extension,
                               const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path work = fs::path(folder) / ("lo_" + extension);
  int status = 0;
  const std::string log = RunLibreOffice(work, filter, path, status);
  const fs::path out = work / "out" / (fs::path(path).stem().string() + "." + extension);
  if (!fs::exists(out))
    throw std::runtime_error("LibreOffice wrote no " + out.string() + " (status " + std::to_string(status) + "): " + log);
  return out.string();
}

std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    any = true;
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
      any = false;
    } else {
      field += c;
    }
  }
  if (any) {
    row.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace marvek::test
