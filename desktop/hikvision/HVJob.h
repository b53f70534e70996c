// One job of the HIKVISION helper program: the helper reads request files
// from the exchange folder HVTmp, reaches the terminals, writes its answer
// files there and result.txt last. A job holds the folder for itself (a
// lock shared by every window and every program on the folder), starts
// from a clean folder, writes the request files readable by the owner only,
// starts the helper from the program folder with an argument vector, waits
// for result.txt round by round (cancel and time-out), reads it, lets its
// window import the answer files, and cleans the folder when it ends,
// whatever the end was. The folder is the owner's alone (0700), its files are
// never opened through a link, and cleaning removes links of any kind.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "HVFiles.h"

namespace marvek::hikvision {

// What a window shows while its job waits (n: the rounds waited).
struct JobTexts {
  std::string first;     // shown before the wait; may be empty
  std::string progress;  // followed by n
  std::string timeout;   // a time-out, a cancel or a helper that did not run
  bool dots = false;     // a "." after each round without an answer
};

enum class JobEnd {
  Answered,       // result.txt came: Answer() holds its text
  TimedOut,       // no answer within the wait
  Cancelled,      // the window's cancel flag was set
  Busy,           // another job holds the exchange folder
  HelperMissing,  // no helper program beside the executable
  NotStarted,     // the helper could not be started, or the folder not prepared
};

inline constexpr const char* kHelperName = "Mirabex";
inline constexpr const char* kResultFile = "result.txt";

class HVJob {
public:
  // The job's status line; the window's label, usually.
  using Status = std::function<void(const std::string&)>;

  // Takes the exchange folder of the program folder (AppPath() when empty)
  // and, when no other job holds it, cleans it. A held folder is told to
  // the operator once, and every later step of this job does nothing.
  explicit HVJob(std::string programFolder = {});
  // Cleans the folder (request files with passwords among them) and frees it.
  ~HVJob();
  HVJob(const HVJob&) = delete;
  HVJob& operator=(const HVJob&) = delete;

  bool Held() const { return lockFd_ >= 0; }
  // The exchange folder with its trailing separator.
  const std::string& Folder() const { return folder_; }
  std::string PathOf(const std::string& name) const { return folder_ + name; }
  // The helper program: the program folder + "Mirabex".
  std::string HelperPath() const;

  // Request files (appended, created with O_EXCL readable by the owner only). A failed
  // write goes to the fallback log without the password field and gives false.
  bool AddDevice(const DeviceLine& device);
  bool AddUser(const UserLine& user);
  bool AddUserNumber(const std::string& numero);  // delUsers / delFace: field 1 alone
  bool AddRango(const std::string& numero);
  // A template or face for "setUsers", byte for byte.
  bool AddBinary(const std::string& name, const std::vector<std::uint8_t>& bytes);
  int Devices() const { return devices_; }
  void RemoveFile(const std::string& name) const;

  // Starts the helper with the command word and its arguments and waits up
  // to `seconds` rounds of one second for an answer newer than the start.
  JobEnd Run(const std::string& command, const std::vector<std::string>& arguments, const JobTexts& texts,
             int seconds, const Status& status, const bool* cancel = nullptr);
  // The text of result.txt (its lines joined by line feeds), after Answered.
  const std::string& Answer() const { return answer_; }
  std::string TrimmedAnswer() const;

  // Answer files of the folder by pattern: "*.jpg", "fp*.dat", "card*.dat".
  std::vector<std::string> Names(const std::string& prefix, const std::string& extension) const;
  bool Exists(const std::string& name) const;
  // Deletes every "*.dat" and "*.jpg" of the folder, and result.txt.
  void Clean() const;

  // The wait of one round (one second, events handled, ended early by a
  // cancel). Tests replace it; nullptr restores the clock's second.
  using RoundWait = std::function<void(int round, const bool* cancel)>;
  static void SetRoundWait(RoundWait wait);

private:
  // Names of the folder by pattern: regular files, and links of any kind when asked.
  std::vector<std::string> Entries(const std::string& prefix, const std::string& extension, bool links) const;
  bool Append(const std::string& name, const std::string& line, const std::string& failureText);
  bool StampStart() const;
  bool FreshAnswer() const;

  std::string programFolder_, folder_;
  int lockFd_ = -1;
  int devices_ = 0;
  std::string answer_;
};

// Reads a text answer file line by line in the helper's code page (the lines
// come back as UTF-8, without line ends).
std::vector<std::string> LeeLineas(const std::string& path);
// result.txt: UTF-8, or UTF-16 when it starts with that byte-order mark.
std::vector<std::string> LeeResultado(const std::string& path);
// The bytes of a regular file, never read through a link (empty then).
std::vector<std::uint8_t> LeeBytes(const std::string& path);

}  // namespace marvek::hikvision
