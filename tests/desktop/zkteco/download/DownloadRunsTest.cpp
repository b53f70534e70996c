// Run and read numbers of punch downloads: two desktops downloading at once
// never share one, and the number of a run whose row is gone is not taken again.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <set>
#include <thread>
#include <vector>

#include "BaseCalculo.h"
#include "Clock.h"
#include "DownloadRuns.h"
#include "support/Catalog.h"

using namespace marvek;
using namespace marvek::test;
using zkteco::DownloadRuns;

namespace {

// Checks that DownloadRuns hands out run and read numbers that are unique and larger than the ones
// before. Both tests reserve a run first and pass its number on to the read reservation. One lets
// two threads reserve side by side and compares what they got; the other empties both tables and
// reserves again.
class DownloadRunsTest : public ::testing::Test, public BaseCalculo {};

TEST_F(DownloadRunsTest, TwoDesktopsAtOnceNeverShareARunOrAReadNumber) {
  constexpr int kPerDesktop = 15;
  std::vector<int> runs[2], reads[2];
  std::vector<std::thread> desktops;
  for (int d = 0; d < 2; ++d)
    desktops.emplace_back([&, d] {
      // A SOCI session must not be used by two threads at once, so each desktop opens its own.
      auto session = Db().Open();
      DownloadRuns dr(*session);
      for (int i = 0; i < kPerDesktop; ++i) {
        const int run = dr.ReservaProgramaDia(Now());
        runs[d].push_back(run);
        reads[d].push_back(dr.ReservaProceso(run, 1, "127.0.0.1", "M", "S"));
      }
    });
  for (std::thread& t : desktops) t.join();

  for (const auto* numbers : {runs, reads}) {
    std::set<int> distinct;
    for (int d = 0; d < 2; ++d)
      for (int n : numbers[d]) {
        EXPECT_GT(n, 0);
        distinct.insert(n);
      }
    // 2 x 15 = 30 numbers must stay distinct; a single shared one would leave 29 in the set.
    EXPECT_EQ(distinct.size(), 2u * kPerDesktop);
  }
  Sql().commit();
  EXPECT_EQ(CountRows(Sql(), "from ProgramaDia"), 2 * kPerDesktop);
  EXPECT_EQ(CountRows(Sql(), "from Procesos"), 2 * kPerDesktop);
}

TEST_F(DownloadRunsTest, TheNumberOfARemovedLastRunIsNotTakenAgain) {
  DownloadRuns dr(Sql());
  const int first = dr.ReservaProgramaDia(Now());
  const int read = dr.ReservaProceso(first, 1, "127.0.0.1", "M", "S");
  Sql() << "delete from Procesos";
  Sql() << "delete from ProgramaDia";
  Sql().commit();
  EXPECT_GT(dr.ReservaProgramaDia(Now()), first);
  EXPECT_GT(dr.ReservaProceso(first, 1, "127.0.0.1", "M", "S"), read);
}

}  // namespace
