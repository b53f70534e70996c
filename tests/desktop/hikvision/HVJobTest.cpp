// The job exchange against the fake helper: an answer at once, late, never
// and broken; a missing helper; stale answers; a held folder; a cancel; the
// request files readable by the owner only and gone after every job.
#include <sys/stat.h>
#include <utime.h>

#include "HikvisionFixture.h"

using namespace marvek;
using namespace marvek::hikvision;
using namespace marvek::test;

namespace {

const JobTexts kTexts{"Primero", "Esperando. Seg. ", "Se acabó el tiempo", true};

class HVJobTest : public HikvisionTest {
protected:
  JobEnd RunSetTime(HVJob& job, int seconds, const bool* cancel = nullptr) {
    job.AddDevice({"127.0.0.1", "admin", "s3cr3t", 8000, "yes", "yes", "yes"});
    return job.Run("setTime", {"-1", "-30"}, kTexts, seconds, [this](const std::string& t) { shown.push_back(t); },
                   cancel);
  }
  std::vector<std::string> shown;
};

mode_t PermissionsOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

}  // namespace

TEST_F(HVJobTest, AnAnswerAtOnceIsReadAndTheFolderIsCleanedAfter) {
  mode_t devicesMode = 0;
  onRound = [&](int) { devicesMode = PermissionsOf(Exchange("devices.dat")); };
  {
    HVJob job;
    ASSERT_TRUE(job.Held());
    EXPECT_EQ(RunSetTime(job, 10), JobEnd::Answered);
    EXPECT_EQ(job.Answer(), "Se actualizó la hora");
    EXPECT_EQ(rounds, 1);
  }
  EXPECT_EQ(devicesMode, 0600);
  EXPECT_EQ(Seen(1, "argv"), "setTime\n-1\n-30\n");
  EXPECT_EQ(Seen(1, "devices.dat"), "127.0.0.1\tadmin\ts3cr3t\t8000\tyes\tyes\tyes\tyes\r\n");
  EXPECT_EQ(TerminalFile("time"), "-1 -30");
  EXPECT_TRUE(ExchangeFiles().empty());
  EXPECT_EQ(shown.front(), "Primero");
  EXPECT_EQ(shown.back(), "Esperando. Seg. 1");
}

TEST_F(HVJobTest, ALateAnswerIsFoundInTheRoundItCameAndNoEarlier) {
  Mode("late", 3);
  HVJob job;
  EXPECT_EQ(RunSetTime(job, 10), JobEnd::Answered);
  EXPECT_EQ(rounds, 3);
  EXPECT_EQ(shown.back(), "Esperando. Seg. 3");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Esperando. Seg. 2."), shown.end());
}

TEST_F(HVJobTest, NoAnswerEndsAfterTheWaitAndLeavesNoRequestFiles) {
  Mode("never");
  {
    HVJob job;
    EXPECT_EQ(RunSetTime(job, 5), JobEnd::TimedOut);
    EXPECT_EQ(rounds, 5);
    EXPECT_EQ(shown.back(), "Se acabó el tiempo");
  }
  EXPECT_TRUE(ExchangeFiles().empty());  // the password in devices.dat went with the job
}

TEST_F(HVJobTest, AnAnswerInTheLastRoundIsStillTaken) {
  Mode("late", 4);
  HVJob job;
  EXPECT_EQ(RunSetTime(job, 4), JobEnd::Answered);
  EXPECT_EQ(rounds, 4);
}

TEST_F(HVJobTest, StaleAnswersAreNeverTakenForTheJob) {
  Mode("never");
  // One left by an earlier job, and one that appears during the wait but was written before the start.
  fs::create_directories(Carpeta().File("HVTmp"));
  Write(Exchange("result.txt"), "OK");
  onRound = [&](int round) {
    if (round != 1) return;
    Write(Exchange("result.txt"), "OK");
    const utimbuf old{1000000000, 1000000000};
    ::utime(Exchange("result.txt").c_str(), &old);
  };
  HVJob job;
  EXPECT_EQ(RunSetTime(job, 3), JobEnd::TimedOut);
}

TEST_F(HVJobTest, AnswerTextsAreDecodedByTheirByteOrderMark) {
  struct Case {
    std::string bytes, text;
  } cases[] = {
      {"OK\r\n", "OK"},
      {"\xEF\xBB\xBFL\xC3\xADnea 1\r\nL\xC3\xADnea 2", "Línea 1\nLínea 2"},
      {std::string("\xFF\xFEO\0K\0", 6), "OK"},
      {std::string("\xFE\xFF\0O\0K", 6), "OK"},
  };
  for (const Case& c : cases) {
    Write(Fake("result"), c.bytes);
    HVJob job;
    EXPECT_EQ(RunSetTime(job, 3), JobEnd::Answered);
    EXPECT_EQ(job.Answer(), c.text);
  }
}

TEST_F(HVJobTest, AMissingHelperEndsTheJobWithAnError) {
  RemoveHelper();
  HVJob job;
  EXPECT_EQ(RunSetTime(job, 5), JobEnd::HelperMissing);
  EXPECT_EQ(rounds, 0);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Error, reinstale el Marvek"});
}

TEST_F(HVJobTest, ASecondJobWaitsForTheFolder) {
  HVJob first;
  HVJob second;
  EXPECT_TRUE(first.Held());
  EXPECT_FALSE(second.Held());
  EXPECT_FALSE(second.AddDevice({"127.0.0.1", "a", "b", 1, "", "", ""}));
  EXPECT_EQ(RunSetTime(second, 3), JobEnd::Busy);
  EXPECT_EQ(Starts(), 0);
  EXPECT_EQ(RunSetTime(first, 3), JobEnd::Answered);
  ASSERT_EQ(ui.MessageTexts().size(), 1u);
  EXPECT_NE(ui.MessageTexts()[0].find("en curso"), std::string::npos);
}

TEST_F(HVJobTest, ACancelEndsTheWaitInItsRound) {
  Mode("never");
  bool cancel = false;
  onRound = [&](int round) { cancel = round == 2; };
  HVJob job;
  EXPECT_EQ(RunSetTime(job, 10, &cancel), JobEnd::Cancelled);
  EXPECT_EQ(rounds, 2);
  EXPECT_EQ(shown.back(), "Se acabó el tiempo");
}

// The folder is the owner's alone; a link planted where a job writes is never
// written through, a link among the answers is neither listed nor read, and
// clean-up removes links, dangling or not, without touching what they name.
TEST_F(HVJobTest, NoFileOfAJobIsWrittenOrReadThroughALink) {
  const std::string folder = Carpeta().File("HVTmp");
  const std::string outside = Carpeta().File("fuera.txt");
  const std::string kept = Carpeta().File("guardado.txt");
  Write(kept, "original");
  fs::create_directories(folder);
  ::chmod(folder.c_str(), 0755);
  // Planted before the job: gone with its first clean-up, so the request is a file of its own.
  fs::create_symlink(outside, Exchange("devices.dat"));
  {
    HVJob job;
    ASSERT_TRUE(job.Held());
    EXPECT_EQ(PermissionsOf(folder), 0700u);
    EXPECT_EQ(RunSetTime(job, 10), JobEnd::Answered);
    EXPECT_EQ(Seen(1, "devices.dat"), "127.0.0.1\tadmin\ts3cr3t\t8000\tyes\tyes\tyes\tyes\r\n");

    // Planted while the job runs: writes fail rather than follow.
    fs::create_symlink(outside, Exchange("users.dat"));
    fs::create_symlink(kept, Exchange("rango.dat"));
    fs::create_symlink(outside, Exchange("face1.jpg"));
    EXPECT_FALSE(job.AddUserNumber("7"));
    EXPECT_FALSE(job.AddRango("8"));
    // A binary file replaces whatever stood at its name with a new file.
    EXPECT_TRUE(job.AddBinary("face1.jpg", {1, 2, 3}));
    EXPECT_EQ(fs::symlink_status(Exchange("face1.jpg")).type(), fs::file_type::regular);
    fs::create_symlink(kept, Exchange("card1.dat"));
    EXPECT_TRUE(job.Names("card", ".dat").empty());
    EXPECT_FALSE(job.Exists("card1.dat"));
    EXPECT_TRUE(LeeBytes(Exchange("card1.dat")).empty());
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
  EXPECT_EQ(Read(kept), "original");
  EXPECT_TRUE(ExchangeFiles().empty());
  EXPECT_TRUE(fs::exists(kept));
}

TEST_F(HVJobTest, AFolderThatIsALinkIsRefused) {
  const std::string elsewhere = Carpeta().File("otra");
  fs::create_directories(elsewhere);
  fs::remove_all(Carpeta().File("HVTmp"));
  fs::create_directory_symlink(elsewhere, Carpeta().File("HVTmp"));
  HVJob job;
  EXPECT_FALSE(job.Held());
  EXPECT_FALSE(job.AddDevice({"127.0.0.1", "admin", "s3cr3t", 8000, "yes", "yes", "yes"}));
  EXPECT_TRUE(fs::is_empty(elsewhere));
}
