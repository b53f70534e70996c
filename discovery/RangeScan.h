// The range scan: every address of a range probed by a bounded pool of
// workers. A probe takes a host for reachable when a TCP connection to the
// terminal port opens (no ICMP: unprivileged processes may not open raw ICMP
// sockets), skips hosts that accept the Windows RPC port, and identifies the
// terminal through the terminal SDK (product code and serial). Results are
// handed to a callback tagged with the scan's number, so that a window can
// drop the late results of a scan it has replaced. Cancel stops handing out
// hosts; probes already running end within their time-outs.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace marvek::discovery {

inline constexpr int kTerminalPort = 4370;
inline constexpr int kWindowsPort = 135;

struct ProbeResult {
  std::string ip;
  bool found = false;  // a terminal accepted the SDK connection
  std::string modelo;  // "SinModelo" when the terminal reports none
  std::string serial;
  int milliseconds = -1;  // time the reachability test took; -1 unreachable
};

struct ScanOptions {
  int port = kTerminalPort;
  int windowsPort = kWindowsPort;
  int commKey = 0;  // 0: none
  int workers = 32;
  std::chrono::milliseconds connectTimeout{1500};
  std::chrono::milliseconds windowsTimeout{2000};
  std::chrono::milliseconds replyTimeout{4000};
};

// The addresses a.b.c.first .. a.b.c.last; empty when the range is not valid
// (octets 0 to 254, last not below first).
std::vector<std::string> RangeAddresses(int a, int b, int c, int first, int last);

// One probe, on the calling thread.
ProbeResult Probe(const std::string& ip, const ScanOptions& options);

class RangeScan {
public:
  using OnResult = std::function<void(int scan, const ProbeResult&)>;

  RangeScan() = default;
  ~RangeScan();
  RangeScan(const RangeScan&) = delete;
  RangeScan& operator=(const RangeScan&) = delete;

  // Starts a scan of the hosts (cancelling the one before) and answers its number.
  int Start(std::vector<std::string> hosts, const ScanOptions& options, OnResult onResult);
  // No further host is probed; the callback is told nothing more of this scan's skipped hosts.
  void Cancel();
  // Waits until every worker has ended.
  void Wait();
  bool Cancelled() const { return cancelled_; }

private:
  void Work(int scan, ScanOptions options);

  std::mutex mutex_;
  std::deque<std::string> pending_;
  std::vector<std::thread> workers_;
  OnResult onResult_;
  std::atomic<bool> cancelled_{false};
  int scan_ = 0;
};

}  // namespace marvek::discovery
