// Turning a database's forced writes off, for the benchmarks that measure
// what the disk's wait costs.
#pragma once

#include "Database.h"

namespace marvek::test {

// Runs the server's gfix on the database; throws when it fails.
void ForcedWritesOff(const ConnectionParams& db);

}  // namespace marvek::test
