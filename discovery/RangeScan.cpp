/*
 * Probes a list of hosts with a pool of threads and hands over one result per probed host. Start
 * fills a queue that the workers empty through Work, which runs Probe and then the callback on the
 * worker's own thread, so callbacks may overlap. The mutex guards the queue; the callback is
 * replaced without it, which holds because Start first ends the old workers through Cancel and
 * Wait.
 */
#include "RangeScan.h"

#include <algorithm>

#include "TCZKEM.h"
#include "TcpLink.h"
#include "TerminalConnection.h"

namespace marvek::discovery {
namespace {

bool ValidOctet(int n) { return n >= 0 && n <= 254; }

}  // namespace

std::vector<std::string> RangeAddresses(int a, int b, int c, int first, int last) {
  std::vector<std::string> hosts;
  if (!ValidOctet(a) || !ValidOctet(b) || !ValidOctet(c) || !ValidOctet(first) || !ValidOctet(last) || last < first)
    return hosts;
  const std::string prefix = std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c) + ".";
  for (int d = first; d <= last; ++d) hosts.push_back(prefix + std::to_string(d));
  return hosts;
}

ProbeResult Probe(const std::string& ip, const ScanOptions& options) {
  ProbeResult result;
  result.ip = ip;
  const auto start = std::chrono::steady_clock::now();
  {
    zkem::TcpLink reach;
    if (!reach.Connect(ip, options.port, options.connectTimeout)) return result;
  }
  // Covers the reachability connection alone, so a host that was reached but turned out to be no
  // terminal carries a time too.
  result.milliseconds = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
  {
    // A computer that answers on the RPC port is no terminal.
    zkem::TcpLink windows;
    if (options.windowsPort > 0 && windows.Connect(ip, options.windowsPort, options.windowsTimeout)) return result;
  }
  auto sdk = std::make_unique<zkem::TCZKEM>();
  sdk->SetTimeouts({options.connectTimeout, options.replyTimeout});
  zkem::TerminalConnection connection(std::move(sdk));
  if (!connection.Open(ip, options.port, options.commKey)) return result;
  zkem::IdentifySteps none{false, false, false, false, false, false};
  const zkem::TerminalIdentity id = connection.Identify(none);
  connection.End(false);
  result.found = true;
  result.modelo = id.modelo;
  result.serial = id.serial;
  return result;
}

RangeScan::~RangeScan() {
  Cancel();
  Wait();
}

int RangeScan::Start(std::vector<std::string> hosts, const ScanOptions& options, OnResult onResult) {
  Cancel();
  Wait();
  cancelled_ = false;
  onResult_ = std::move(onResult);
  pending_.assign(hosts.begin(), hosts.end());
  const int scan = ++scan_;
  // At least one worker and no more than there are hosts: 32 allowed and 5 hosts give 5, no hosts
  // give one that ends at once.
  const int workers = std::max(1, std::min<int>(options.workers, static_cast<int>(hosts.size())));
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this, scan, options] { Work(scan, options); });
  return scan;
}

void RangeScan::Cancel() {
  cancelled_ = true;
  std::lock_guard lock(mutex_);
  pending_.clear();
}

void RangeScan::Wait() {
  // Must not run on a worker, hence not from the callback: a thread cannot join itself.
  for (std::thread& t : workers_)
    if (t.joinable()) t.join();
  workers_.clear();
}

void RangeScan::Work(int scan, ScanOptions options) {
  for (;;) {
    std::string host;
    {
      std::lock_guard lock(mutex_);
      if (cancelled_ || pending_.empty()) return;
      host = std::move(pending_.front());
      pending_.pop_front();
    }
    // Probed outside the lock, or the pool would work on one host at a time. A probe still running
    // at Cancel reports under its old number.
    const ProbeResult result = Probe(host, options);
    if (onResult_) onResult_(scan, result);
  }
}

}  // namespace marvek::discovery
