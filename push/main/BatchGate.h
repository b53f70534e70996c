// Punch batches are calculated in turn, and a batch upload holds its
// connection's worker while it waits for its turn. So that terminals'
// handshakes, polls and /status keep their workers, only so many batch
// uploads wait at once; a further one is refused at once, and its terminal
// sends it again after its error delay.
#pragma once

#include <cstddef>
#include <mutex>

namespace marvek::push {

// Half the connection workers of the listener (see HttpServer.h).
inline constexpr std::size_t kMaxBatchesAtOnce = 128;

class BatchGate {
public:
  // A place among the batches in progress, held for the pass's life.
  class Pass {
  public:
    explicit Pass(BatchGate& gate);
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    bool Admitted() const { return admitted_; }

  private:
    BatchGate& gate_;
    bool admitted_;
  };

private:
  std::mutex mutex_;
  std::size_t inside_ = 0;
};

}  // namespace marvek::push
