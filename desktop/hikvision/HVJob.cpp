/*
 * Runs one exchange with the helper program through the HVTmp folder, which a lock file reserves
 * for one job at a time. The constructor prepares the folder, takes the lock and empties the
 * folder; the caller then writes the request files with the Add methods and calls Run, which
 * starts the helper and polls for result.txt. The answer text is kept in the job, but data files
 * from the helper stay in the folder and must be read before the job is destroyed, since the
 * destructor erases them and then frees the lock. Without the lock, the Add methods and Run do
 * nothing but report failure.
 */
#include "HVJob.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "AppPath.h"
#include "Bitacora.h"
#include "ModuleWindow.h"
#include "Text.h"
#include "ui/Dialogs.h"
#include "ui/Process.h"

namespace marvek::hikvision {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLockFile = ".hvjob.lock";
constexpr const char* kReinstale = "Error, reinstale el Marvek";
constexpr const char* kOcupada =
    "Hay otra operación con las terminales HIKVISION en curso, espere a que termine";

// One wait shared by the whole process: once set, it replaces the one-second wait in every later
// Run, until it is set again.
HVJob::RoundWait& CustomWait() {
  static HVJob::RoundWait wait;
  return wait;
}

// Waits in slices of 20 ms and handles window messages in between, so the window keeps painting
// and a cancel button can set the flag, which ends the wait early. The steady clock keeps the
// length right if the system time is changed.
void OneSecond(const bool* cancel) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < until) {
    ui::ProcessMessages();
    if (cancel && *cancel) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Gives the line back with one field emptied, counted from 1, so that the log does not show a
// password. The TABs stay, and a number out of range blanks nothing.
std::string Fields(const std::string& line, std::size_t blanked) {
  std::vector<std::string> f = Split(line, '\t');
  if (blanked >= 1 && blanked <= f.size()) f[blanked - 1].clear();
  std::string out;
  for (std::size_t i = 0; i < f.size(); ++i) out += (i ? "\t" : "") + f[i];
  return out;
}

// Every file of a job is opened without following a link; a new one is
// created with O_EXCL, so nothing planted in its place is written through.
bool WriteJobFile(const std::string& path, const std::string& bytes, bool create) {
  const int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT | O_EXCL : O_APPEND);
  const int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) return false;
  struct stat st {};
  // The mode passed to open applies only when the file is created, so it is set again here for
  // appends too. A device or pipe under that name is refused before anything is written.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fchmod(fd, 0600) == 0;
  std::size_t done = 0;
  // A write may take only part of the bytes, so it goes on from where the last one ended; an error
  // or a zero count ends it as a failure.
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  // close stands first so that it runs even after a failure; an error reported by it also makes
  // the write fail.
  return ::close(fd) == 0 && ok;
}

// Appends to a file of this job, creating it when it is not there yet.
bool AppendJobFile(const std::string& path, const std::string& bytes) {
  struct stat st {};
  // lstat sees the link itself, so even a dangling link counts as existing. The open without
  // O_CREAT then refuses it because of O_NOFOLLOW.
  const bool exists = ::lstat(path.c_str(), &st) == 0;
  return WriteJobFile(path, bytes, !exists);
}

// The exchange folder, made or kept readable by the owner only; a link or a
// file in its place is refused.
bool PrepareFolder(const std::string& folder) {
  // Drops the final slash: with it, lstat would follow a link to its target and the link would go
  // unnoticed.
  const std::string path = folder.substr(0, folder.size() - 1);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // The second lstat fills st for the directory test below. Only the last folder is made with
    // mode 0700; its parents are made by create_directories.
    if (::mkdir(path.c_str(), 0700) != 0 || ::lstat(path.c_str(), &st) != 0) return false;
  }
  return S_ISDIR(st.st_mode) && ::chmod(path.c_str(), 0700) == 0;
}

std::string StripLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

// A final line end adds no empty line, but empty lines in between are kept: "a\r\n\r\nb\n" gives
// "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    lines.push_back(StripLineEnd(text.substr(from, end - from)));
    from = end + 1;
  }
  return lines;
}

// Takes the bytes in pairs after the byte order mark has been removed; an odd last byte is
// dropped.
std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian) {
  std::u32string points;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
    char32_t unit = bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
      const auto c0 = static_cast<unsigned char>(bytes[i + 2]), c1 = static_cast<unsigned char>(bytes[i + 3]);
      const char32_t low = bigEndian ? (c0 << 8 | c1) : (c1 << 8 | c0);
      if (low >= 0xDC00 && low < 0xE000) {
        // Joins a surrogate pair into one code point: D83D and DE00 give 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. The extra step of 2 skips the low half. A half without its partner is
        // passed on as it is.
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    points.push_back(unit);
  }
  return EncodeUtf8(points);
}

bool HasPrefixAndExtension(const std::string& name, const std::string& prefix, const std::string& extension) {
  // The length test keeps prefix and extension from overlapping and keeps the subtraction below
  // from wrapping around.
  return name.size() >= prefix.size() + extension.size() && EqualsNoCase(name.substr(0, prefix.size()), prefix) &&
         EqualsNoCase(name.substr(name.size() - extension.size()), extension);
}

}  // namespace

void HVJob::SetRoundWait(RoundWait wait) { CustomWait() = std::move(wait); }

// folder_ is built from programFolder_, so programFolder_ must stay declared before it in the
// class. A constructor that fails does not throw: it leaves the job without the lock, and the
// later calls report that.
HVJob::HVJob(std::string programFolder)
    : programFolder_(WithTrailingSeparator(programFolder.empty() ? AppPath() : std::move(programFolder))),
      folder_(programFolder_ + "HVTmp/") {
  if (!PrepareFolder(folder_)) {
    EscribeBitacoraLog("Error al preparar la carpeta HVTmp");
    return;
  }
  // Shared by every job, so made once and never with O_EXCL; never through a link.
  lockFd_ = ::open(PathOf(kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // The lock is tried without waiting, so the window does not freeze behind another job. flock
  // belongs to the open file, so a second job in this same process is refused as well, and the
  // kernel frees the lock if the program dies.
  if (lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    ::close(lockFd_);
    lockFd_ = -1;
    InfoBox(kOcupada);
    return;
  }
  if (lockFd_ < 0) {
    EscribeBitacoraLog("Error al preparar la carpeta HVTmp");
    return;
  }
  // Only with the lock held: removes what an interrupted job left behind, which would otherwise be
  // appended to or taken for this job's answers.
  Clean();
}

HVJob::~HVJob() {
  if (!Held()) return;
  // Must come before the close, which frees the lock; in the other order it could erase the files
  // of the next job. The lock file itself stays, as its extension is not one that Clean removes.
  Clean();
  ::close(lockFd_);
}

std::string HVJob::HelperPath() const { return programFolder_ + kHelperName; }

bool HVJob::Append(const std::string& name, const std::string& line, const std::string& failureText) {
  if (!Held()) return false;  // another job has the folder; the operator was told
  // Lines are stored in Windows-1252 with CR LF, the encoding LeeLineas expects when it reads
  // files back.
  if (AppendJobFile(PathOf(name), Utf8ToCp1252(line) + "\r\n")) return true;
  EscribeBitacoraLog(failureText);
  return false;
}

bool HVJob::AddDevice(const DeviceLine& device) {
  const std::string line = DeviceLineText(device);
  // The log text is the same line with field 3, the password, blanked. devices_ counts only lines
  // that were really written.
  const bool ok = Append("devices.dat", line, "Error al definir dispositivos: " + Fields(line, 3));
  if (ok) ++devices_;
  return ok;
}

bool HVJob::AddUser(const UserLine& user) {
  const std::string line = UserLineText(user);
  // The password is field 10 in this layout, not 3 as in devices.dat.
  return Append("users.dat", line, "Error al definir usuarios: " + Fields(line, 10));
}

bool HVJob::AddUserNumber(const std::string& numero) {
  return Append("users.dat", numero, "Error al definir usuarios: " + numero);
}

bool HVJob::AddRango(const std::string& numero) {
  return Append("rango.dat", numero, "Error al definir rango: " + numero);
}

bool HVJob::AddBinary(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::string data(bytes.begin(), bytes.end());
  if (!Held()) return false;
  // The file is created with O_EXCL, which fails on an existing name, so an earlier file must go
  // first. A second call with the same name therefore replaces the content, unlike the text
  // requests, which append.
  RemoveFile(name);
  if (WriteJobFile(PathOf(name), data, true)) return true;
  EscribeBitacoraLog("Error al escribir el archivo " + name);
  return false;
}

void HVJob::RemoveFile(const std::string& name) const {
  std::error_code ec;
  fs::remove(PathOf(name), ec);
}

bool HVJob::Exists(const std::string& name) const {
  std::error_code ec;
  // Looks at the entry itself without following links, so a link to a regular file does not count.
  return fs::symlink_status(PathOf(name), ec).type() == fs::file_type::regular;
}

std::vector<std::string> HVJob::Entries(const std::string& prefix, const std::string& extension, bool links) const {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const fs::file_type type = it->symlink_status(ec).type();
    const bool wanted = type == fs::file_type::regular || (links && type == fs::file_type::symlink);
    if (wanted && HasPrefixAndExtension(name, prefix, extension)) names.push_back(name);
  }
  // Directory order is unspecified; sorting makes callers handle the files in the same order on
  // each run.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> HVJob::Names(const std::string& prefix, const std::string& extension) const {
  return Entries(prefix, extension, false);
}

void HVJob::Clean() const {
  // Without the lock the files belong to another job and must not be touched.
  if (!Held()) return;
  // Links too, dangling or not: the link goes, never what it points to.
  for (const char* ext : {".dat", ".jpg"})
    for (const std::string& name : Entries("", ext, true)) RemoveFile(name);
  RemoveFile(kResultFile);
}

// A write, not a change of the file's times: the kernel then dates the stamp
// as it dates the helper's result.txt, so the two compare under any clock a
// process is given (a moved test clock sets times that the kernel's own
// writes need not follow).
bool HVJob::StampStart() const {
  const char byte = 0;
  // Writes at offset 0, so the lock file stays one byte long however many jobs stamp it. What
  // matters is the new modification time that FreshAnswer compares.
  return ::pwrite(lockFd_, &byte, 1, 0) == 1;
}

bool HVJob::FreshAnswer() const {
  struct stat result {}, start {};
  if (::lstat(PathOf(kResultFile).c_str(), &result) != 0 || !S_ISREG(result.st_mode)) return false;
  if (::fstat(lockFd_, &start) != 0) return false;
  const auto ns = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; };
  // Equal times count as fresh, because a quick answer can fall in the same clock tick as the
  // stamp. An old file cannot slip in that way, since Run removes it before stamping.
  return ns(result.st_mtim) >= ns(start.st_mtim);
}

std::string HVJob::TrimmedAnswer() const { return Trim(answer_); }

// The request files must be complete before this call, because the helper is started here.
// Messages are handled during the wait, so the window's handlers can run while Run has not
// returned. Cancelling or timing out ends the wait only; nothing here stops the detached helper.
JobEnd HVJob::Run(const std::string& command, const std::vector<std::string>& arguments, const JobTexts& texts,
                  int seconds, const Status& status, const bool* cancel) {
  answer_.clear();
  auto show = [&](const std::string& text) {
    if (status) status(text);
  };
  if (!Held()) return JobEnd::Busy;
  const std::string helper = HelperPath();
  // Checked before anything is removed or stamped, so a missing or non-executable helper has an
  // outcome of its own.
  if (::access(helper.c_str(), X_OK) != 0) {
    ErrorBox(kReinstale);
    show(texts.timeout);
    return JobEnd::HelperMissing;
  }
  // An answer older than this job is never taken: none is left, and the
  // start is stamped on the lock file.
  RemoveFile(kResultFile);
  if (Exists(kResultFile) || !StampStart()) {
    EscribeBitacoraLog("Error al suprimir el archivo result.txt");
    show(texts.timeout);
    return JobEnd::NotStarted;
  }
  std::vector<std::string> argv{command};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  if (!ui::SpawnDetached(helper, argv)) {
    EscribeBitacora(BitacoraEvento({"HIKVISION", "No se pudo iniciar " + helper}));
    ErrorBox(kReinstale);
    show(texts.timeout);
    return JobEnd::NotStarted;
  }
  if (!texts.first.empty()) show(texts.first);
  ui::ProcessMessages();
  // One round lasts about a second with the default wait, so seconds = 60 polls up to 60 times in
  // about a minute. With 0 there is no round and the result is TimedOut at once.
  for (int round = 1; round <= seconds; ++round) {
    if (CustomWait()) CustomWait()(round, cancel);
    else OneSecond(cancel);
    ui::ProcessMessages();
    std::string text = texts.progress + std::to_string(round);
    show(text);
    // Tested before the answer, so a cancel wins even if the answer arrived in the same round.
    if (cancel && *cancel) {
      show(texts.timeout);
      return JobEnd::Cancelled;
    }
    if (FreshAnswer()) {
      const std::vector<std::string> lines = LeeResultado(PathOf(kResultFile));
      // The lines are joined with a plain line feed, whatever line ends the file had. An empty
      // file still counts as Answered, with an empty text.
      for (std::size_t i = 0; i < lines.size(); ++i) answer_ += (i ? "\n" : "") + lines[i];
      RemoveFile(kResultFile);
      return JobEnd::Answered;
    }
    if (texts.dots) {
      show(text + ".");
      ui::ProcessMessages();
    }
  }
  show(texts.timeout);
  return JobEnd::TimedOut;
}

// A missing file, a link, a file that cannot be opened and an empty file all give an empty vector;
// callers cannot tell them apart.
std::vector<std::uint8_t> LeeBytes(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return bytes;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    std::uint8_t buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

// For data files in Windows-1252, the encoding Append writes; the helper's result.txt goes through
// LeeResultado instead.
std::vector<std::string> LeeLineas(const std::string& path) {
  const std::vector<std::uint8_t> bytes = LeeBytes(path);
  return SplitLines(Cp1252ToUtf8(std::string(bytes.begin(), bytes.end())));
}

// The encoding is chosen by the byte order mark, which is cut off before decoding: 3 bytes for
// UTF-8, 2 for UTF-16. The bytes FF FE 41 00 are little-endian and give "A". Without a mark the
// text is taken as UTF-8.
std::vector<std::string> LeeResultado(const std::string& path) {
  const std::vector<std::uint8_t> raw = LeeBytes(path);
  std::string bytes(raw.begin(), raw.end());
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return SplitLines(bytes.substr(3));
  if (bytes.rfind("\xFF\xFE", 0) == 0) return SplitLines(Utf16ToUtf8(bytes.substr(2), false));
  if (bytes.rfind("\xFE\xFF", 0) == 0) return SplitLines(Utf16ToUtf8(bytes.substr(2), true));
  return SplitLines(EncodeUtf8(DecodeUtf8(bytes)));  // invalid bytes show as replacement characters
}

}  // namespace marvek::hikvision
