// The push server's time and file routines, its caller address and its log line.
#include <gtest/gtest.h>

#include <limits>
#include <httplib.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "Clock.h"
#include "support/TempDir.h"
#include "tools/Address.h"
#include "tools/Bitacora.h"
#include "tools/TimeRoutines.h"
#include "tools/WorkFiles.h"

namespace marvek::push {
namespace {

// Packs a time as the terminals do, in years of 12 months of 31 days from 2000. For 2021-11-16
// 08:02:10 that is 21 x 372 + 10 x 31 + 15 = 8137 days, and 8137 x 86400 + 28930 = 703065730
// seconds. The cast comes first because late years exceed 32 bits.
std::int64_t Packed(int y, int mo, int d, int h, int mi, int s) {
  return ((static_cast<std::int64_t>(y - 2000) * 12 * 31 + (mo - 1) * 31 + (d - 1)) * 86400) + h * 3600 + mi * 60 + s;
}

TEST(PushTimeTest, PackedTerminalTimes) {
  EXPECT_EQ(OldDecodeTime(0)->ToIso(), "2000-01-01 00:00:00");
  EXPECT_EQ(OldDecodeTime(Packed(2021, 11, 16, 8, 2, 10))->ToIso(), "2021-11-16 08:02:10");
  // Every month counts 31 days: the 31st of November is the 1st of December.
  EXPECT_EQ(OldDecodeTime(Packed(2021, 11, 31, 23, 59, 59))->ToIso(), "2021-12-01 23:59:59");
  // A negative value counts back from the start of 2000 instead of being refused.
  EXPECT_EQ(OldDecodeTime(-1)->ToIso(), "1999-12-31 23:59:59");
  EXPECT_EQ(OldDecodeTime(Packed(9999, 12, 31, 23, 59, 59))->ToIso(), "9999-12-31 23:59:59");
  // Past the year 9999 the arithmetic would overflow: no time at all.
  for (const std::int64_t packed : {Packed(10000, 1, 1, 0, 0, 0), std::int64_t{788888888888888880},
                                    std::int64_t{-788888888888888880}, std::numeric_limits<std::int64_t>::max(),
                                    std::numeric_limits<std::int64_t>::min()})
    EXPECT_FALSE(OldDecodeTime(packed)) << packed;
}

TEST(PushTimeTest, TextDateTimesAtFixedPositions) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Only the positions of the digits matter, so other separators and trailing text are accepted.
  // Fields out of range carry over into the next larger one. In the last case the month reads as
  // 0, which is the December before January 2021.
  const Case cases[] = {
      {"2021-11-16 08:02:10", "2021-11-16 08:02:10"},
      {"2021/11/16T08.02.10", "2021-11-16 08:02:10"},
      {"2021-11-16 08:02:10.999 and more", "2021-11-16 08:02:10"},
      {"2021-13-01 00:00:00", "2022-01-01 00:00:00"},  // month 13
      {"2021-11-16 08:02:60", "2021-11-16 08:03:00"},  // second 60
      {"2021-02-29 00:00:00", "2021-03-01 00:00:00"},
      {"2021-1x-16 08:02:10", "2020-12-16 08:02:10"},  // a field that is no number counts as 0
  };
  for (const Case& c : cases) {
    const auto read = StrToDate(c.text);
    ASSERT_TRUE(read.has_value()) << c.text;
    EXPECT_EQ(read->ToIso(), c.expected) << c.text;
  }
  // One character short of the 19 that a full date and time take, so nothing is read.
  EXPECT_FALSE(StrToDate("2021-11-16 08:02:1").has_value());
  EXPECT_FALSE(StrToDate("").has_value());
}

// 16 November 2021 is a Tuesday, hence 2, even in its last second.
TEST(PushTimeTest, WeekdayFromSundayAndMinutesTowardZero) {
  EXPECT_EQ(DayOfTheWeek(DateTime::FromParts(2021, 11, 16, 23, 59, 59)), 2);
  EXPECT_EQ(DayOfTheWeek(DateTime::FromParts(2021, 11, 14)), 0);
  EXPECT_EQ(DayOfTheWeek(DateTime::FromParts(2021, 11, 20)), 6);
  const DateTime eight = DateTime::FromParts(2021, 11, 16, 8, 0, 0);
  const DateTime later = DateTime::FromParts(2021, 11, 16, 8, 1, 59);
  // The times lie 119 seconds apart. Cutting toward zero gives 1 and -1, where rounding down would
  // give -2 for the second.
  EXPECT_EQ(MinutesBetween(eight, later), 1);
  EXPECT_EQ(MinutesBetween(later, eight), -1);
}

TEST(PushTimeTest, UnixSecondsOfLocalTime) {
  const char* previous = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = previous ? previous : "";
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(UnixSeconds(DateTime::FromParts(2019, 3, 1, 10, 0, 0)), 1551434400);
  setenv("TZ", "America/Mexico_City", 1);
  tzset();
  // Mexico City is six hours behind UTC on that date, so 10:00 there is 16:00 UTC, 21600 seconds
  // later.
  EXPECT_EQ(UnixSeconds(DateTime::FromParts(2019, 3, 1, 10, 0, 0)), 1551434400 + 6 * 3600);
  // The zone belongs to the whole process and later tests would inherit it. An unset TZ is removed
  // again, since an empty one is not the same thing.
  if (previous) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

httplib::Request RequestFrom(const std::string& remote, httplib::Headers headers = {}) {
  httplib::Request req;
  req.remote_addr = remote;
  req.headers = std::move(headers);
  return req;
}

TEST(PushAddressTest, ProxyHeadersOnlyFromThisMachine) {
  struct Case {
    const char* remote;
    httplib::Headers headers;
    const char* expected;
  };
  // X-Real-IP wins over X-Forwarded-For, whose pieces are tried from the left until one is an
  // address. Header names match in any case, as the first entry shows.
  const Case cases[] = {
      {"127.0.0.1", {{"x-real-ip", "10.0.0.5"}, {"X-Forwarded-For", "10.0.0.9"}}, "10.0.0.5"},
      {"127.0.0.1", {{"X-Forwarded-For", "10.0.0.7, 10.0.0.8"}}, "10.0.0.7"},
      // The second piece starts with a blank: no address, so the socket's.
      {"127.0.0.1", {{"X-Forwarded-For", "abc, 10.0.0.8"}}, "127.0.0.1"},
      {"127.0.0.1", {{"X-Forwarded-For", "abc,10.0.0.8"}}, "10.0.0.8"},
      {"127.0.0.1", {{"X-Real-IP", "not an address"}}, "127.0.0.1"},
      {"::1", {{"X-Real-IP", "fe80::1"}}, "fe80::1"},
      // Anyone else could write any address into the headers.
      {"192.168.1.20", {{"X-Real-IP", "10.0.0.5"}, {"X-Forwarded-For", "10.0.0.7"}}, "192.168.1.20"},
      {"2001:db8::5", {}, "2001:db8::5"},
      {"", {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetIP(RequestFrom(c.remote, c.headers)), c.expected) << c.remote;
}

TEST(PushAddressTest, LoopbackAddresses) {
  // The whole 127 block counts, also when written as an IPv4-mapped IPv6 address.
  for (const char* address : {"127.0.0.1", "127.10.0.3", "::1", "::ffff:127.0.0.1"})
    EXPECT_TRUE(IsLoopback(address)) << address;
  // The text is judged as an address and no name is looked up, so localhost is refused.
  for (const char* address : {"10.0.0.1", "::ffff:10.0.0.1", "128.0.0.1", "", "localhost", "::2"})
    EXPECT_FALSE(IsLoopback(address)) << address;
}

// Runs each test in a working folder of its own, as the server does.
class WorkFolderTest : public ::testing::Test {
protected:
  // The routines under test use paths relative to the current folder, which is shared by the whole
  // process; TearDown has to put it back.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(work_.Path());
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    ResetClock();
  }
  test::TempDir work_;
  std::filesystem::path previous_;
};

TEST_F(WorkFolderTest, SavedFilesReplaceOlderOnes) {
  // The first content is longer than the second, so bytes left over from it would show up in the
  // read below.
  SaveFile("foto.jpg", "a much longer older content");
  // Widens the file on purpose: saving again must narrow its rights and not just keep them.
  std::filesystem::permissions(work_.File("tmp/foto.jpg"), std::filesystem::perms::all);
  SaveFile("foto.jpg", "short");
  EXPECT_EQ(work_.Read("tmp/foto.jpg"), "short");
  // Work files hold templates and pictures: the server's user only, also for a file found wider.
  for (const char* name : {"biodata.dat", "lineas.dat"}) SaveFile(name, "template");
  for (const char* name : {"tmp/foto.jpg", "tmp/biodata.dat", "tmp/lineas.dat"})
    EXPECT_EQ(std::filesystem::status(work_.File(name)).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << name;
  // Info files, unlike those in tmp, may be read by everyone: 0644 against 0600.
  SaveFileInfo("INFO_X.txt", "info");
  EXPECT_EQ(work_.Read("info/INFO_X.txt"), "info");
  EXPECT_EQ(std::filesystem::status(work_.File("info/INFO_X.txt")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

TEST_F(WorkFolderTest, NamesFromTerminalsStayInTheirFolder) {
  for (const char* name : {"../escape.txt", "a/b.txt", "..", "", "..\\x"}) SaveFile(name, "x");
  // From tmp, the name ../escape.txt would land directly in the working folder, so that is where
  // to look.
  EXPECT_FALSE(std::filesystem::exists(work_.File("escape.txt")));
  EXPECT_FALSE(std::filesystem::exists(work_.File("tmp/a")));
  EXPECT_FALSE(FileExists("/info/../../etc/passwd"));
  EXPECT_EQ(ReadFile("../Bitacora/Bitacora.txt"), "");
}

TEST_F(WorkFolderTest, InfoFileExistsOnceWritten) {
  // The leading slash does not mean the root of the disk: the path is taken from the working
  // folder.
  EXPECT_FALSE(FileExists("/info/INFO_CL5Z203661031.txt"));
  SaveFileInfo("INFO_CL5Z203661031.txt", "x");
  EXPECT_TRUE(FileExists("/info/INFO_CL5Z203661031.txt"));
}

TEST_F(WorkFolderTest, ReadsTheTestFolderWhole) {
  std::filesystem::create_directories(work_.File("test"));
  // The length is given because the text holds a zero byte after 24 characters; without it the
  // string would end there and the test would miss a read that stops early.
  const std::string content("1\t2021-11-16 08:02:10\t0\n\0binary", 31);
  work_.Write("test/test_checada.dat", content);
  EXPECT_EQ(ReadFile("test_checada.dat"), content);
  EXPECT_EQ(ReadFile("missing.dat"), "");
}

TEST_F(WorkFolderTest, LogLinesCarryTimeAndVersion) {
  // A fixed clock makes the time stamps below exact.
  SetClock(DateTime::FromParts(2024, 3, 5, 7, 8, 9));
  Bitacora("iclock_ping");
  Error("TienePlan:", "sin plan");
  Error("TienePlan:", "");  // no error, no entry
  Bitacora("ExisteSerial: primera línea\nsegunda línea");
  // Error entries carry the version twice, and the line break inside the last message becomes a
  // blank, so one entry stays one line.
  EXPECT_EQ(work_.Read("Bitacora/Bitacora.txt"),
            "2024/03/05 07:08:09|1.8|iclock_ping\n"
            "2024/03/05 07:08:09|1.8|1.8|TienePlan:sin plan\n"
            "2024/03/05 07:08:09|1.8|ExisteSerial: primera línea segunda línea\n");
}

}  // namespace
}  // namespace marvek::push
