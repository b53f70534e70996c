// The imports of the answer files: faces, fingerprint templates and cards by
// their names (names without a valid user number or finger refused and
// kept), and every user line of an answer users.dat.
#include "HVUsuarios.h"

#include "HikvisionFixture.h"

using namespace marvek;
using namespace marvek::hikvision;
using namespace marvek::test;

// Writes valid and invalid names into one job folder and runs the three imports over it. The
// number may be zero-filled or plain, 00000015 or 15, but must be a number above 0, and a finger
// must lie between 1 and 10. Each import returns how many files it stored.
TEST_F(HikvisionTest, AnswerFilesAreImportedByNameAndOnlyValidNamesAreTaken) {
  AddUser(15, "Ana");
  AddUser(16, "Luis");
  HVJob job;
  const std::vector<std::pair<std::string, std::string>> files = {
      {"face_00000015.jpg", "JPEG-15"}, {"fp_00000015_7.dat", "FP7"},  {"fp_15_10.dat", "FP10"},
      {"fp_15_0.dat", "X"},             {"fp_15_11.dat", "X"},         {"fp_abc_3.dat", "X"},
      {"face_.jpg", "X"},               {"card_0.dat", "0\t1"},        {"card_15.dat", "15\t111\r\n  \r\n"},
      {"card_16.dat", "16\t9988\r\n"},
  };
  for (const auto& [name, bytes] : files) Write(job.PathOf(name), bytes);

  // One face, fingers 7 and 10, and the card of user 16 are stored. card_15.dat has a valid name
  // but does not count, because its last line is blank.
  EXPECT_EQ(HVUpdateAllFaces(state, job), 1);
  EXPECT_EQ(HVUpdateAllFP(state, job), 2);
  EXPECT_EQ(HVUpdateAllCards(state, job), 1);

  EXPECT_EQ(Blob(15, "Rostro"), "JPEG-15");
  EXPECT_EQ(Blob(15, "Huella6"), "FP7");
  EXPECT_EQ(Blob(15, "Huella9"), "FP10");
  // Column Huella0 belongs to finger 1, so neither the refused finger 0 nor finger 10 may end up
  // there.
  EXPECT_EQ(Blob(15, "Huella0"), "<null>");
  EXPECT_EQ(Text("select Card from HVUsuariosTerminal where ID = 16"), "9988");
  EXPECT_EQ(Text("select Card from HVUsuariosTerminal where ID = 15"), "15");  // its last line was blank
  for (const char* kept : {"fp_15_0.dat", "fp_15_11.dat", "fp_abc_3.dat", "face_.jpg", "card_0.dat", "card_15.dat"})
    EXPECT_TRUE(job.Exists(kept)) << kept;
  // A file is removed once its content is stored; the refused ones above stay in the folder.
  for (const char* gone : {"face_00000015.jpg", "fp_00000015_7.dat", "fp_15_10.dat", "card_16.dat"})
    EXPECT_FALSE(job.Exists(gone)) << gone;
}

TEST_F(HikvisionTest, EveryUserOfAnAnswerIsStored) {
  AddUser(5, "Cinco");
  AddUser(6, "Seis");
  HVJob job;
  // The two users differ in mask, interface right and verify mode, so a value carried over from
  // one line to the next would show.
  UserLine a{"00000005", "Ana", DateTime::FromParts(2020, 1, 2, 3, 4, 5), DateTime::FromParts(2030, 1, 1), "p5",
             true, 8, "55"};
  UserLine b{"6", "Beto", DateTime::FromParts(2021, 1, 1), DateTime::FromParts(2031, 1, 1), "p6", false, 3, "66"};
  // The extra line end leaves an empty last line, which must neither fail the import nor count as
  // a user.
  Write(job.PathOf("users.dat"), UserLineText(a) + "\r\n" + UserLineText(b) + "\r\n\r\n");
  EXPECT_TRUE(HVReadUsers(state, job.PathOf("users.dat")));
  EXPECT_EQ(Text("select Nombre || '|' || IDMask || '|' || Password || '|' || VerifyMode || '|' || LocalUIRight "
                 "from HVUsuariosTerminal where ID = 5"),
            "Ana|00000005|p5|8|1");
  EXPECT_EQ(Text("select Nombre || '|' || VerifyMode || '|' || LocalUIRight from HVUsuariosTerminal where ID = 6"),
            "Beto|3|0");
  // The first 19 characters hold the date and time down to the second and cut off any fraction the
  // cast adds.
  EXPECT_EQ(Text("select cast(FechaINI as varchar(30)) from HVUsuariosTerminal where ID = 5").substr(0, 19),
            "2020-01-02 03:04:05");
}
