#include "main/BatchGate.h"

namespace marvek::push {

BatchGate::Pass::Pass(BatchGate& gate) : gate_(gate) {
  std::lock_guard<std::mutex> lock(gate_.mutex_);
  admitted_ = gate_.inside_ < kMaxBatchesAtOnce;
  if (admitted_) ++gate_.inside_;
}

BatchGate::Pass::~Pass() {
  if (!admitted_) return;
  std::lock_guard<std::mutex> lock(gate_.mutex_);
  --gate_.inside_;
}

}  // namespace marvek::push
