// The file layouts shared with the helper program: lines written as it reads
// them, answer lines and file names read as it writes them.
#include <gtest/gtest.h>

#include "HVFiles.h"

using namespace marvek;
using namespace marvek::hikvision;

TEST(HVFiles, VerifyModeWordsAreMatchedExactlyBothWays) {
  for (int n = 0; n < 12; ++n) EXPECT_EQ(HVSetVerifyMode(HVGetVerifyMode(n)), n) << n;
  struct Case {
    const char* word;
    int number;
  } cases[] = {{"fpAndCardAndPw", 11}, {"Face", 12}, {"?", 12}, {"", 12}, {"face ", 12}};
  for (const Case& c : cases) EXPECT_EQ(HVSetVerifyMode(c.word), c.number) << c.word;
  EXPECT_EQ(HVGetVerifyMode(12), "face");
  EXPECT_EQ(HVGetVerifyMode(-1), "face");
  EXPECT_EQ(VerifyModeTexts().at(9), "Tarjetra y Huella");
}

TEST(HVFiles, SerialRequestLineHasEightFieldsWithEmptyCapabilities) {
  EXPECT_EQ(DeviceLineText({"10.0.0.5", "admin", "s3cr3t", 8000, "", "", ""}),
            "10.0.0.5\tadmin\ts3cr3t\t8000\t\t\t\tyes");
  EXPECT_EQ(DeviceLineText({"10.0.0.5", "admin", "x", 80, YesNot(true), YesNot(false), YesNot(true)}),
            "10.0.0.5\tadmin\tx\t80\tyes\tnot\tyes\tyes");
}

TEST(HVFiles, UserLineCarriesTheTwentyThreeFields) {
  UserLine u{"00000015", "Ana Ruiz", DateTime::FromParts(2018, 1, 1, 0, 0, 0, 1),
             DateTime::FromParts(2037, 12, 31, 23, 59, 59, 999), "1234", true, 8, "777"};
  EXPECT_EQ(UserLineText(u),
            "00000015\tAna Ruiz\tnormal\tfalse\ttrue\t2018-01-01T00:00:00\t2037-12-31T23:59:59\tlocal\t\t1234\t1\t1\t1"
            "\t0\t0\t0\t0\tfalse\tfalse\ttrue\tfp\t777\tnormalCard");
  const auto back = ParseUserAnswer(UserLineText(u));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->id, 15);
  EXPECT_EQ(back->idMask, "00000015");
  EXPECT_EQ(back->password, "1234");
  EXPECT_EQ(back->verifyMode, "fp");
  EXPECT_EQ(back->localUIRight, "true");
  EXPECT_EQ(back->inicio->Format("yyyy-MM-dd HH:mm:ss"), "2018-01-01 00:00:00");
  EXPECT_FALSE(ParseUserAnswer("  \t "));
}

TEST(HVFiles, RecordLinesReadKeyStampTemperatureAndAddress) {
  const auto r = ParseRecordAnswer("00000042\t2024-03-01T08:05:09+08:00\t 36.5 \t10.1.1.9");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->id, 42);
  EXPECT_EQ(r->fecha->Format("yyyy-MM-dd HH:mm:ss"), "2024-03-01 08:05:09");
  EXPECT_EQ(r->temperatura, "36.5");
  EXPECT_EQ(r->ip, "10.1.1.9");
  const auto odd = ParseRecordAnswer("abc\tno es fecha");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->id, 0);
  EXPECT_FALSE(odd->fecha);
  EXPECT_FALSE(ParseRecordAnswer(""));
}

TEST(HVFiles, AnswerFileNamesGiveValidUserNumbersAndFingersOnly) {
  struct Case {
    const char* name;
    std::optional<int> face, fpId, finger, card;
  } cases[] = {
      {"face_00000015.jpg", 15, {}, {}, 15},
      {"fp_00000015_7.dat", {}, 15, 7, {}},
      {"fp_15_10.dat", {}, 15, 10, {}},
      {"fp_15_0.dat", {}, 15, {}, {}},
      {"fp_15_11.dat", {}, 15, {}, {}},
      {"fp_abc_3.dat", {}, {}, 3, {}},
      {"face_.jpg", {}, {}, {}, {}},
      {"card_0.dat", {}, {}, {}, {}},
      {"card_9.dat", 9, {}, {}, 9},
      {"face15.jpg", {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    if (std::string(c.name).rfind("fp", 0) == 0) {
      EXPECT_EQ(HVGetIDFromFPFile(c.name), c.fpId) << c.name;
      EXPECT_EQ(HVGetFingerIDFromFPFile(c.name), c.finger) << c.name;
    } else {
      EXPECT_EQ(HVGetIDFromFaceFile(c.name), c.face) << c.name;
      EXPECT_EQ(HVGetIDFromCardFile(c.name), c.card) << c.name;
    }
  }
}

TEST(HVFiles, CommandArgumentsAndMaskedNumbers) {
  EXPECT_EQ(RangoRegistros(DateTime::FromParts(2024, 3, 1), DateTime::FromParts(2024, 3, 1, 23, 59, 59)),
            (std::vector<std::string>{"2024/03/01 00:00:00", "2024/03/01 23:59:59"}));
  EXPECT_EQ(AjusteHora(true, 0, 0), (std::vector<std::string>{"-0", "-0"}));
  EXPECT_EQ(AjusteHora(false, 6, 30), (std::vector<std::string>{"6", "30"}));
  EXPECT_EQ(NumeroConMascara("00000000", 15), "00000015");
  EXPECT_EQ(NumeroConMascara("00000000", 123456789), "123456789");
  EXPECT_EQ(NumeroConMascara("", 5), "5");
  EXPECT_EQ(ValorEntero("00000015"), 15);
  EXPECT_EQ(ValorEntero("A15"), 0);
}
