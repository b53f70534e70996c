#include "SimulatedReader.h"

namespace marvek::zkfp {
namespace {

ReaderFactory& Factory() {
  static ReaderFactory factory;
  return factory;
}

}  // namespace

// No maker's reader library serves this platform: the build's reader is the simulated one.
std::unique_ptr<TZKFPEngX> NewZKFPEngX() {
  if (Factory()) return Factory()();
  return std::make_unique<SimulatedReader>();
}

void SetReaderFactory(ReaderFactory factory) { Factory() = std::move(factory); }

}  // namespace marvek::zkfp
