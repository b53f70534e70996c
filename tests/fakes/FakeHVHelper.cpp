// A stand-in for the HIKVISION helper program, for tests. Started as
// <program folder>/Mirabex with a command word and its arguments, it reads
// the request files of <program folder>/HVTmp, acts on a simulated terminal
// kept in <program folder>/fakehv/terminal, writes its answer files into
// HVTmp and result.txt last, as the real helper does.
//
// The test steers it through <program folder>/fakehv:
//   mode      "now" (default), "late" (waits for the file "go", at most a
//             minute), "never" (answers nothing) or "broken" (answers with
//             malformed files)
//   result    when present, the exact bytes of every result.txt
//   seen/<n>/ the request files of its n-th start, with "argv", copied
//             before it answers
//   calls     one line per start, appended when it has done all it will do
// Terminal state: serial, ip, time, door, records.dat (lines as the
// terminal gives them), user_<n>.line (users.dat lines), face_<n>.jpg,
// fp_<n>_<finger>.dat, card_<n>.dat; "nocapture" makes captures fail.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path gExchange, gFake, gTerminal;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void Append(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::app);
  out << bytes;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::vector<std::string> Lines(const fs::path& p) {
  std::vector<std::string> lines;
  std::istringstream in(Read(p));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> f;
  std::size_t from = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', from);
    f.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) return f;
    from = tab + 1;
  }
}

// "yyyy?MM?dd?HH?mm?ss" by fixed positions, as digits only; empty when not digits.
std::string Stamp(const std::string& t) {
  if (t.size() < 19) return {};
  std::string digits;
  for (int at : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) {
    if (t[at] < '0' || t[at] > '9') return {};
    digits += t[at];
  }
  return digits;
}

void Copy(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (fs::is_regular_file(from, ec)) fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
}

// Files of a folder whose name starts with the prefix.
std::vector<fs::path> Starting(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind(prefix, 0) == 0) found.push_back(it->path());
  return found;
}

bool DevicesValid() {
  const auto lines = Lines(gExchange / "devices.dat");
  if (lines.empty()) return false;
  for (const auto& line : lines)
    if (Fields(line).size() != 8 || Fields(line)[7] != "yes" || Fields(line)[0].empty()) return false;
  return true;
}

std::size_t Arguments(const std::string& command) {
  if (command == "getRecords" || command == "setIP" || command == "setTime" || command == "delFP" ||
      command == "fpCapture")
    return 2;
  return command == "faceCapture" ? 1 : 0;
}

void CopyUserFiles(const fs::path& from, const fs::path& to, const std::string& n) {
  Copy(from / ("face_" + n + ".jpg"), to / ("face_" + n + ".jpg"));
  Copy(from / ("card_" + n + ".dat"), to / ("card_" + n + ".dat"));
  for (const auto& fp : Starting(from, "fp_" + n + "_")) Copy(fp, to / fp.filename());
}

void RemoveUserFiles(const std::string& n) {
  std::error_code ec;
  fs::remove(gTerminal / ("user_" + n + ".line"), ec);
  fs::remove(gTerminal / ("face_" + n + ".jpg"), ec);
  fs::remove(gTerminal / ("card_" + n + ".dat"), ec);
  for (const auto& fp : Starting(gTerminal, "fp_" + n + "_")) fs::remove(fp, ec);
}

std::string Act(const std::string& command, const std::vector<std::string>& a) {
  if (command == "getSN") {
    const std::string serial = Trim(Read(gTerminal / "serial"));
    return serial.empty() ? "FAKE0001" : serial;
  }
  if (command == "setIP") {
    if (a[0].empty() || a[1].empty()) return "ERROR";
    Write(gTerminal / "ip", a[0] + " " + a[1]);
    return "OK";
  }
  if (command == "getRecords") {
    const std::string from = Stamp(a[0]), to = Stamp(a[1]);
    int n = 0;
    std::string out;
    for (const auto& line : Lines(gTerminal / "records.dat")) {
      if (Trim(line).empty()) continue;
      const auto f = Fields(line);
      const std::string t = f.size() > 1 ? Stamp(f[1]) : std::string();
      if (!t.empty() && (t < from || t > to)) continue;
      out += line + "\r\n";
      ++n;
    }
    Write(gExchange / "records.dat", out);
    return "Se leyeron " + std::to_string(n) + " registros";
  }
  if (command == "setUsers") {
    int n = 0;
    for (const auto& line : Lines(gExchange / "users.dat")) {
      const auto f = Fields(line);
      if (f.size() != 23) return "ERROR users.dat";
      Write(gTerminal / ("user_" + f[0] + ".line"), line);
      CopyUserFiles(gExchange, gTerminal, f[0]);
      ++n;
    }
    return "Se actualizaron " + std::to_string(n) + " usuarios";
  }
  if (command == "getUsers") {
    int n = 0;
    std::string out;
    for (const auto& line : Lines(gExchange / "rango.dat")) {
      const std::string number = Trim(line);
      if (number.empty() || !fs::exists(gTerminal / ("user_" + number + ".line"))) continue;
      out += Read(gTerminal / ("user_" + number + ".line")) + "\r\n";
      CopyUserFiles(gTerminal, gExchange, number);
      ++n;
    }
    if (n > 0) Write(gExchange / "users.dat", out);
    return "Se leyeron " + std::to_string(n) + " usuarios";
  }
  if (command == "delUsers") {
    for (const auto& line : Lines(gExchange / "users.dat"))
      if (!Trim(line).empty()) RemoveUserFiles(Trim(line));
    return "Usuarios suprimidos";
  }
  if (command == "delFace") {
    std::error_code ec;
    for (const auto& line : Lines(gExchange / "users.dat")) fs::remove(gTerminal / ("face_" + Trim(line) + ".jpg"), ec);
    return "Rostro suprimido";
  }
  if (command == "delFP") {
    std::error_code ec;
    fs::remove(gTerminal / ("fp_" + a[0] + "_" + a[1] + ".dat"), ec);
    return "Huella suprimida";
  }
  if (command == "fpCapture" || command == "faceCapture") {
    if (fs::exists(gTerminal / "nocapture")) return "No se capturó";
    if (command == "fpCapture")
      Write(gExchange / ("fp_" + a[0] + "_" + a[1] + ".dat"), "FP-" + a[0] + "-" + a[1]);
    else
      Write(gExchange / ("face_" + a[0] + ".jpg"), std::string("\xFF\xD8\xFF\xE0", 4) + "FACE-" + a[0]);
    return "Captura terminada";
  }
  if (command == "setTime") {
    Write(gTerminal / "time", a[0] + " " + a[1]);
    return "Se actualizó la hora";
  }
  if (command == "openDoor") {
    Append(gTerminal / "door", "open\n");
    return "Puerta abierta";
  }
  return "ERROR comando";
}

// Answer files that no reader should take: names without numbers, fingers
// outside 1 to 10, lines without fields, stamps that are no dates.
void WriteBroken() {
  Write(gExchange / "records.dat", "abc\tno es fecha\t\t\r\n\r\n7");
  Write(gExchange / "users.dat", "\t\t\r\n");
  Write(gExchange / "fp_abc_3.dat", "X");
  Write(gExchange / "fp_15_0.dat", "X");
  Write(gExchange / "fp_15_11.dat", "X");
  Write(gExchange / "face_.jpg", "X");
  Write(gExchange / "card_0.dat", "X\tY");
}

void WriteResult(const std::string& text) {
  const fs::path custom = gFake / "result";
  Write(gExchange / "result.tmp", fs::exists(custom) ? Read(custom) : text);
  std::error_code ec;
  fs::rename(gExchange / "result.tmp", gExchange / "result.txt", ec);
}

void Record(const std::vector<std::string>& argv) {
  fs::create_directories(gFake / "seen");
  std::size_t n = 1;
  while (fs::exists(gFake / "seen" / std::to_string(n))) ++n;
  const fs::path seen = gFake / "seen" / std::to_string(n);
  fs::create_directories(seen);
  std::error_code ec;
  for (fs::directory_iterator it(gExchange, ec), end; !ec && it != end; it.increment(ec)) Copy(it->path(), seen / it->path().filename());
  std::string lines;
  for (const auto& arg : argv) lines += arg + "\n";
  Write(seen / "argv", lines);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path self = fs::absolute(argv[0]);
  gExchange = self.parent_path() / "HVTmp";
  gFake = self.parent_path() / "fakehv";
  gTerminal = gFake / "terminal";
  fs::create_directories(gTerminal);
  const std::vector<std::string> args(argv + 1, argv + argc);
  Record(args);
  const std::string mode = Trim(Read(gFake / "mode"));
  const std::string command = args.empty() ? std::string() : args[0];
  if (mode == "late") {
    for (int i = 0; i < 600 && !fs::exists(gFake / "go"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (mode == "broken") {
    WriteBroken();
    WriteResult(std::string("\xFF\xFE", 2));
  } else if (mode != "never") {
    std::vector<std::string> a(args.begin() + (args.empty() ? 0 : 1), args.end());
    std::string text;
    if (a.size() != Arguments(command)) text = "ERROR argumentos";
    else if (!DevicesValid()) text = "ERROR devices.dat";
    else text = Act(command, a);
    WriteResult(text);
  }
  Append(gFake / "calls", command + "\n");
  return 0;
}
