// User, template and photo uploads and the terminal's information, played
// against the real server: what each upload stores, what it refuses, and that
// a failed write is not acknowledged.
#include <gtest/gtest.h>
#include <httplib.h>
#include <soci/soci.h>

#include <filesystem>
#include <string>

#include "Base64Codec.h"
#include "PushTerminal.h"

namespace marvek::test {
namespace {

// Body of an accepted upload to /iclock/cdata, and also what the INF1 poll near the end expects.
// Uploads to querydata and devicecmd answer a bare "OK\n" instead, so the two are not
// interchangeable.
const std::string kAck = "OK\ntransaction=1\n";

// One server and one database serve the whole suite, so rows written by a test stay for those
// after it. Tests keep apart by using different PINs. The exception is 211, which two tests
// upload; that works because a repeated USER record updates the existing row.
class ResponseTest : public ::testing::Test {
protected:
  // gtest runs this once, before the suite's first test. The terminal must be registered before
  // any upload, since an unknown serial is answered with 403.
  static void SetUpTestSuite() {
    suite_ = new PushTerminalSuite();
    suite_->AddPushTerminal(1, kSerial, "2.4.1");
    // Counting from zero, positions 8 and 9 of this string hold 12.3 and 58.16. The palm and face
    // test expects exactly this value on its user.
    suite_->Exec("UPDATE Terminales SET MultiBioVersion = '0:1:0:0:0:0:0:0:12.3:58.16' WHERE Serial = 'UPL1'");
  }
  static void TearDownTestSuite() {
    delete suite_;
    suite_ = nullptr;
  }
  static PushTerminalSuite& S() { return *suite_; }
  static std::pair<int, std::string> Operlog(const std::string& body) {
    return S().Post(std::string("/iclock/cdata?SN=") + kSerial + "&table=OPERLOG&Stamp=1", body);
  }
  static std::pair<int, std::string> Biodata(const std::string& body) {
    return S().Post(std::string("/iclock/cdata?SN=") + kSerial + "&table=BIODATA&Stamp=1", body);
  }
  // The column text is pasted into the SELECT, so callers may pass an SQL expression joining
  // several columns with ';' and compare them in one string.
  static std::string User(int pin, const std::string& column) {
    return S().Text("SELECT " + column + " FROM UsuariosTerminal WHERE ID = " + std::to_string(pin));
  }
  // For blob columns. Here an unset column reads as "<null>", whereas the empty Template101 read
  // through User gives "".
  static std::string UserBlob(int pin, const std::string& column) {
    return S().Blob("SELECT " + column + " FROM UsuariosTerminal WHERE ID = " + std::to_string(pin));
  }
  // A user uploaded once, so that its employee and terminal user exist.
  static void Enrolled(int pin) {
    // ASSERT_EQ leaves only this helper when it fails; the calling test carries on and its later
    // checks fail as well.
    ASSERT_EQ(Operlog("USER PIN=" + std::to_string(pin) + "\tName=N\tPri=0\tPasswd=\tCard=\tGrp=1\tTZ=\n").first,
              200);
  }

  // The SQL of the setup and of some checks spells 'UPL1' out, so a new serial has to be changed
  // there too.
  static constexpr const char* kSerial = "UPL1";
  static PushTerminalSuite* suite_;
};

PushTerminalSuite* ResponseTest::suite_ = nullptr;

TEST_F(ResponseTest, UsersAreStoredWithTheirProfileAndEmployee) {
  const std::string longName(120, 'n');
  // One batch covers three situations: a complete user, one whose name is too long and whose TZ
  // has 15 digits, and PIN 0. None of them spoils the acknowledgement.
  const auto [status, body] = Operlog("USER PIN=201\tName=Ana Ruiz\tPri=2\tPasswd=9911\tCard=0007654321\tGrp=4\t"
                                      "TZ=0001000200030000\n"
                                      "USER PIN=202\tName=" + longName + "\tPri=0\tPasswd=\tCard=\tGrp=0\t"
                                      "TZ=000100020003000\n"
                                      "USER PIN=0\tName=Nadie\n");
  EXPECT_EQ(status, 200) << S().Server().Log();
  EXPECT_EQ(body, kAck);
  EXPECT_EQ(User(201, "Nombre"), "Ana Ruiz");
  EXPECT_EQ(User(201, "Password"), "9911");
  EXPECT_EQ(User(201, "RFID"), "0007654321");
  // The 16 digits of TZ are read in groups of four: 0001 gives MarvekPorGrupo 1, then 0002, 0003
  // and 0000 give the keys 2, 3 and 0. The leading 2 and 4 come from Pri and Grp.
  EXPECT_EQ(User(201, "ClaveRol || ';' || ClaveGrupo || ';' || MarvekPorGrupo || ';' || ClaveZH1 || ';' || "
                     "ClaveZH2 || ';' || ClaveZH3"),
            "2;4;1;2;3;0");
  EXPECT_EQ(User(202, "Nombre"), std::string(99, 'n'));
  // A TZ one digit short is not read in part: its first groups would have given 1 and 2, yet both
  // columns hold 0.
  EXPECT_EQ(User(202, "MarvekPorGrupo || ';' || ClaveZH1"), "0;0");
  // The same 120-letter name is cut to each table's own limit: 30 here, 99 in UsuariosTerminal and
  // UsersADMS.
  EXPECT_EQ(S().Text("SELECT Nombre FROM Empleados WHERE ClaveEmpleado = 202"), std::string(30, 'n'));
  EXPECT_EQ(S().Text("SELECT Name FROM UsersADMS WHERE ID = 202"), std::string(99, 'n'));
  // A cut never splits a character.
  ASSERT_EQ(Operlog("USER PIN=203\tName=" + std::string(29, 'a') + "ñandú\tTZ=\n").second, kAck);
  // In UTF-8 "ñ" takes two bytes, 30 and 31 of this name. A cut at 30 bytes would keep half of it,
  // so the whole letter goes and 29 remain.
  EXPECT_EQ(S().Text("SELECT Nombre FROM Empleados WHERE ClaveEmpleado = 203"), std::string(29, 'a'));
  // Status is 0 after a user's first upload; the second upload of 201 below turns it to 1.
  EXPECT_EQ(S().Count("SELECT COUNT(*) FROM UsersADMS WHERE ID IN (201, 202) AND Status = 0 AND Serial = 'UPL1'"), 2);
  EXPECT_EQ(S().Count("SELECT COUNT(*) FROM LogADMS WHERE TipoLog = 3 AND Descripcion = 'Se leyó el Usuario 201'"), 1);
  EXPECT_EQ(S().Count("SELECT COUNT(*) FROM UsuariosTerminal WHERE ID = 0"), 0);
  // A second read updates the row and finds the employee.
  ASSERT_EQ(Operlog("USER PIN=201\tName=Ana R\tPri=1\tPasswd=9911\tCard=\tGrp=4\tTZ=\n").second, kAck);
  EXPECT_EQ(User(201, "Nombre || ';' || ClaveRol || ';' || MarvekPorGrupo"), "Ana R;1;0");
  EXPECT_EQ(S().Count("SELECT COUNT(*) FROM UsersADMS WHERE ID = 201 AND Status = 1"), 1);
  // Neither the password nor the card number may reach the log. The card is searched without its
  // leading zeros, so a number logged in either form is caught.
  EXPECT_EQ(S().Server().Log().find("9911"), std::string::npos);
  EXPECT_EQ(S().Server().Log().find("7654321"), std::string::npos);
}

// Users whose texts their columns cannot keep would fail at every re-send:
// they are logged and skipped, the others stored, the upload acknowledged.
TEST_F(ResponseTest, UsersThatCanNeverBeStoredAreLoggedAndSkipped) {
  // The four refused users stand between two good ones, so a batch that stopped at the first
  // refusal would lose 216. The byte \xff is never valid UTF-8, while the name of 215 is valid
  // UTF-8 in Cyrillic letters.
  const auto [status, body] = Operlog("USER PIN=211\tName=Buena\tPasswd=1\tCard=2\tTZ=\n"
                                      "USER PIN=212\tName=Mal\xff nombre\tPasswd=\tCard=\tTZ=\n"
                                      "USER PIN=213\tName=Bien\tPasswd=" + std::string(41, '7') + "\tCard=\tTZ=\n"
                                      "USER PIN=214\tName=Bien\tPasswd=\tCard=" + std::string(21, '8') + "\tTZ=\n"
                                      "USER PIN=215\tName=\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd\tPasswd=\tCard=\tTZ=\n"
                                      "USER PIN=216\tName=Buena\tPasswd=\tCard=\tTZ=\n");
  EXPECT_EQ(status, 200);
  EXPECT_EQ(body, kAck);
  EXPECT_EQ(S().Count("SELECT COUNT(*) FROM UsuariosTerminal WHERE ID IN (211, 216)"), 2);
  EXPECT_EQ(S().Count("SELECT COUNT(*) FROM UsuariosTerminal WHERE ID BETWEEN 212 AND 215"), 0);
  // The refusal comes before anything is kept: no employee is left behind without its terminal
  // user.
  EXPECT_EQ(S().Count("SELECT COUNT(*) FROM Empleados WHERE ClaveEmpleado BETWEEN 212 AND 215"), 0);
  const std::string log = S().Server().Log();
  // The lines give the reason and the lengths, such as 41 against 40, but not the password itself,
  // which is checked after the loop.
  for (const char* line : {"|Usuario omitido: 212 | el nombre no es texto UTF-8 válido\n",
                           "|Usuario omitido: 213 | la contraseña tiene 41 caracteres, la columna admite 40\n",
                           "|Usuario omitido: 214 | la tarjeta tiene 21 caracteres, la columna admite 20\n",
                           "|Usuario omitido: 215 | el nombre tiene caracteres que la base de datos no guarda\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  EXPECT_EQ(log.find(std::string(41, '7')), std::string::npos);
}

TEST_F(ResponseTest, FingerprintsByFingerAndBadFingersRefused) {
  Enrolled(211);
  // Finger n is stored in column Template10n, so 0 goes to Template100 and 9 to Template109.
  // Finger 10 has no column, and PIN 299 has no user.
  const auto [status, body] = Operlog("FP PIN=211\tFID=0\tSize=4\tValid=1\tTMP=AAAA\n"
                                      "FP PIN=211\tFID=9\tSize=4\tValid=1\tTMP=ZZZZ\n"
                                      "FP PIN=211\tFID=10\tSize=4\tValid=1\tTMP=XXXX\n"
                                      "FP PIN=299\tFID=1\tSize=4\tValid=1\tTMP=YYYY\n");
  EXPECT_EQ(status, 200);
  EXPECT_EQ(body, kAck);
  EXPECT_EQ(User(211, "Template100"), "AAAA");
  EXPECT_EQ(User(211, "Template109"), "ZZZZ");
  EXPECT_EQ(User(211, "Template101"), "");
  // A fingerprint does not create its user: the record is dropped although the upload is
  // acknowledged.
  EXPECT_EQ(S().Count("SELECT COUNT(*) FROM UsuariosTerminal WHERE ID = 299"), 0);
  EXPECT_NE(S().Server().Log().find("Error UpdateUsuarioFP: número de dedo fuera de rango: 10 PIN: 211"),
            std::string::npos);
}

TEST_F(ResponseTest, FacesAndPalmsFromBiometricData) {
  Enrolled(221);
  // Type 9 fills BioData and type 8 fills the palm column named by Index, where 5 is out of range.
  // The type 1 record carries Index 2, so Palm2 would be filled if the type were ignored.
  const auto [status, body] = Biodata(
      "BIODATA Pin=221\tNo=0\tIndex=0\tValid=1\tDuress=0\tType=9\tMajorVer=58\tMinorVer=16\tFormat=0\tTmp=FACE\n"
      "BIODATA Pin=221\tNo=0\tIndex=0\tValid=1\tDuress=0\tType=8\tMajorVer=12\tMinorVer=0\tFormat=0\tTmp=PALM0\n"
      "BIODATA Pin=221\tNo=0\tIndex=4\tValid=1\tDuress=0\tType=8\tMajorVer=12\tMinorVer=0\tFormat=0\tTmp=PALM4\n"
      "BIODATA Pin=221\tNo=0\tIndex=5\tValid=1\tDuress=0\tType=8\tMajorVer=12\tMinorVer=0\tFormat=0\tTmp=PALM5\n"
      "BIODATA Pin=221\tNo=0\tIndex=2\tValid=1\tDuress=0\tType=1\tMajorVer=12\tMinorVer=0\tFormat=0\tTmp=FP\n");
  EXPECT_EQ(status, 200);
  EXPECT_EQ(body, kAck);
  EXPECT_EQ(UserBlob(221, "BioData"), "FACE");
  EXPECT_EQ(UserBlob(221, "Palm0"), "PALM0");
  EXPECT_EQ(UserBlob(221, "Palm4"), "PALM4");
  EXPECT_EQ(UserBlob(221, "Palm2"), "<null>");
  // The palm records say major 12 and minor 0, yet the user shows 12.3: the value matches the
  // terminal's row, not the versions in the records.
  EXPECT_EQ(User(221, "MultiBioVersion"), "0:1:0:0:0:0:0:0:12.3:58.16");
  EXPECT_NE(S().Server().Log().find("índice de palma fuera de rango: 5 Pin: 221"), std::string::npos);
}

TEST_F(ResponseTest, FaceTemplateAndPicturesKeepTheirOwnColumns) {
  Enrolled(231);
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF picture";
  const std::string b64 = Base64Encode(jpeg);
  ASSERT_EQ(Operlog("FACE PIN=231\tFID=0\tSIZE=4\tVALID=1\tTMP=FACETPL\n").second, kAck);
  EXPECT_EQ(UserBlob(231, "TemplateRostro"), "FACETPL");
  ASSERT_EQ(Operlog("USERPIC PIN=231\tFileName=../231.jpg\tSize=" + std::to_string(b64.size()) + "\tContent=" + b64 +
                    "\n")
                .second,
            kAck);
  // USERPIC content is decoded before it is stored, so both columns hold the raw JPEG bytes.
  EXPECT_EQ(UserBlob(231, "UserPic"), jpeg);
  EXPECT_EQ(UserBlob(231, "Foto1"), jpeg);
  EXPECT_EQ(UserBlob(231, "TemplateRostro"), "FACETPL");  // the picture leaves the face alone
  // The name was sent as ../231.jpg; only its last part is used.
  EXPECT_EQ(S().Server().Folder().Read("tmp/usuarios/231.jpg"), jpeg);
  ASSERT_EQ(Operlog("BIOPHOTO PIN=231\tFileName=231.jpg\tType=9\tSize=1\tContent=" + b64 + "\n").second, kAck);
  // BIOPHOTO keeps the Base64 text as it came. The declared Size=1 does not shorten it.
  EXPECT_EQ(UserBlob(231, "BioPhoto"), b64);
}

// A terminal names its pictures: whatever the name, a picture lands among the pictures of its kind and
// leaves the server's work files (kept batch copies, template copies) and the other kind's pictures alone.
TEST_F(ResponseTest, PicturesFromTerminalsNeverReplaceWorkFiles) {
  Enrolled(232);
  const TempDir& folder = S().Server().Folder();
  const char* const kept[] = {"tmp/QZ_1767000000000000000.dat", "tmp/biodata.dat", "tmp/lineas.dat",
                              "tmp/fotos/2026-06-12 08:00:00-232.jpg"};
  for (const char* path : kept) {
    std::filesystem::create_directories(std::filesystem::path(folder.File(path)).parent_path());
    folder.Write(path, "original");
  }
  // The content is shaped like an attendance line, so it differs from "original" and would read as
  // a punch if it ended up in a kept batch.
  const std::string forged = "232\t2026-06-12 08:00:00\t0\t15\n";
  const std::string b64 = Base64Encode(forged);
  struct Case {
    std::string name;  // as the terminal sends it
    const char* file;  // where the picture lands
  };
  // The names cover no folder, a path with forward slashes and one with a backslash. In each case
  // only the part after the last separator survives.
  const Case cases[] = {
      {"QZ_1767000000000000000.dat", "tmp/usuarios/QZ_1767000000000000000.dat"},
      {"../tmp/biodata.dat", "tmp/usuarios/biodata.dat"},
      {"lineas.dat", "tmp/usuarios/lineas.dat"},
      {"fotos\\2026-06-12 08:00:00-232.jpg", "tmp/usuarios/2026-06-12 08:00:00-232.jpg"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Operlog("USERPIC PIN=232\tFileName=" + c.name + "\tSize=" + std::to_string(b64.size()) +
                      "\tContent=" + b64 + "\n")
                  .second,
              kAck)
        << c.name;
    EXPECT_EQ(folder.Read(c.file), forged) << c.name;
  }
  // The attendance picture road: a name of a work file gives an attendance picture too.
  const std::string body = "PIN=QZ_1767000000000000000.dat\nSN=" + std::string(kSerial) + "\n" + std::string(1, '\0') + forged;
  // The picture's bytes start after a NUL that closes the text lines. The body builds that byte
  // with std::string(1, '\0'), because a literal would end at it.
  EXPECT_EQ(S().Post(std::string("/iclock/cdata?table=PHOTO&SN=") + kSerial, body).first, 200);
  EXPECT_EQ(folder.Read("tmp/fotos/QZ_1767000000000000000.dat"), forged);
  for (const char* path : kept) EXPECT_EQ(folder.Read(path), "original") << path;
}

TEST_F(ResponseTest, VersionThreeUserAndBiophotoAnswers) {
  const std::string b64 = Base64Encode("PHOTO-BYTES");
  auto [status, body] = S().Post(std::string("/iclock/querydata?SN=") + kSerial + "&type=tabledata&tablename=user",
                                 "pin=241\tname=Luis\tprivilege=3\tpassword=55\tcardno=77\tGrp=2\t"
                                 "TZ=0000000500060007\n");
  EXPECT_EQ(status, 200);
  EXPECT_EQ(body, "OK\n");
  // TZ 0000000500060007 splits into 0, 5, 6 and 7, hence the final 7.
  EXPECT_EQ(User(241, "Nombre || ';' || ClaveRol || ';' || Password || ';' || RFID || ';' || ClaveZH3"),
            "Luis;3;55;77;7");
  // The address leaves out type=tabledata this time; tablename alone is enough to choose the
  // table.
  std::tie(status, body) = S().Post(std::string("/iclock/querydata?SN=") + kSerial + "&tablename=biophoto",
                                    "biophoto pin=241\tfilename=241.jpg\ttype=9\tsize=1\tcontent=" + b64 + "\n");
  EXPECT_EQ(status, 200);
  EXPECT_EQ(UserBlob(241, "BioPhoto"), b64);
  EXPECT_EQ(UserBlob(241, "Foto1"), "PHOTO-BYTES");
}

TEST_F(ResponseTest, FailedWritesAreNotAcknowledged) {
  // The exception has to exist before the trigger that raises it. The trigger fires for ID 999
  // only, so other users can still be written.
  S().Exec("CREATE EXCEPTION FALLA_PRUEBA 'escritura rechazada'");
  S().Exec("CREATE TRIGGER FALLA_USUARIO FOR UsuariosTerminal BEFORE INSERT OR UPDATE AS BEGIN "
           "IF (NEW.ID = 999) THEN EXCEPTION FALLA_PRUEBA; END");
  const auto [status, body] = Operlog("USER PIN=999\tName=Falla\tPri=0\tPasswd=\tCard=\tGrp=0\tTZ=\n");
  // Unlike the users skipped above, which are acknowledged, a write the database rejects fails the
  // whole request.
  EXPECT_EQ(status, 403);
  EXPECT_EQ(body, "ERROR\n");
  EXPECT_NE(S().Server().Log().find("Error UpdateUsuario:"), std::string::npos);
  EXPECT_EQ(S().Post(std::string("/iclock/querydata?SN=") + kSerial + "&tablename=user", "pin=999\tname=F\n").first,
            403);
  // Unregistered terminals store nothing.
  EXPECT_EQ(S().Post("/iclock/cdata?SN=NOSUCH&table=OPERLOG", "USER PIN=998\tName=X\n").first, 403);
  EXPECT_EQ(S().Count("SELECT COUNT(*) FROM Empleados WHERE ClaveEmpleado = 998"), 0);
  // The trigger goes first because it depends on the exception. The checks above are EXPECTs, so a
  // failed one still lets this cleanup run.
  S().Exec("DROP TRIGGER FALLA_USUARIO");
  S().Exec("DROP EXCEPTION FALLA_PRUEBA");
}

TEST_F(ResponseTest, InformationIsFiledOnceAndStoredAtEveryAnswer) {
  S().AddPushTerminal(2, "INF1", "2.4.1", true);
  const std::string path = "/iclock/devicecmd?SN=INF1";
  // An answer to a command other than INFO changes neither the terminal's row nor the info folder.
  EXPECT_EQ(S().Post(path, "ID=171&Return=0&CMD=DATA").second, "OK\n");
  EXPECT_EQ(S().Text("SELECT MultiBioVersion FROM Terminales WHERE Serial = 'INF1'"), "");
  EXPECT_FALSE(std::filesystem::exists(S().Server().Folder().File("info/INFO_INF1.txt")));
  const std::string first = "ID=900&Return=0&CMD=INFO\nMultiBioDataSupport=0:1:0:0:0:0:0:0:1:1\n"
                            "MultiBioVersion=0:1:0:0:0:0:0:0:12.0:58.16\nMaxMultiBioDataCount=0:1\n";
  EXPECT_EQ(S().Post(path, first).second, "OK\n");
  EXPECT_EQ(S().Text("SELECT MultiBioVersion FROM Terminales WHERE Serial = 'INF1'"), "0:1:0:0:0:0:0:0:12.0:58.16");
  // The first answer does not mention this value, so its column stays empty.
  EXPECT_EQ(S().Text("SELECT MultiBioPhotoSupport FROM Terminales WHERE Serial = 'INF1'"), "");
  EXPECT_EQ(S().Post(path, "ID=900&Return=0&CMD=INFO\nMultiBioVersion=0:1:0:0:0:0:0:0:12.3:58.17\n").second, "OK\n");
  EXPECT_EQ(S().Text("SELECT MultiBioVersion FROM Terminales WHERE Serial = 'INF1'"), "0:1:0:0:0:0:0:0:12.3:58.17");
  // The second answer replaced the version in the database, but the file still holds the first
  // answer word for word.
  EXPECT_EQ(S().Server().Folder().Read("info/INFO_INF1.txt"), first);
  EXPECT_EQ(S().Poll("INF1"), kAck);  // no more information request
  EXPECT_EQ(S().Post("/iclock/devicecmd?SN=NOSUCH", first).first, 403);
}

}  // namespace
}  // namespace marvek::test
