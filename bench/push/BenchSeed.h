// The database content that the push server benchmarks share: one normal
// schedule 08:00-17:00, plan 901 on it every day of June 2026, and the
// employees 1..count on that plan.
#pragma once

namespace marvek::test {

class PushDatabase;

void SeedPlanAndEmployees(const PushDatabase& db, int count);

}  // namespace marvek::test
