#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "AppPath.h"
#include "Bitacora.h"
#include "Clock.h"
#include "support/TempDir.h"

using namespace marvek;
using marvek::test::TempDir;

class BitacoraTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetAppPath(dir.Path());
    SetClock(DateTime::FromParts(2026, 1, 2, 3, 4, 5));
  }
  void TearDown() override { ResetClock(); }
  TempDir dir;
};

TEST_F(BitacoraTest, FirstLineCreatesFolderAndFile) {
  ASSERT_FALSE(std::filesystem::exists(dir.File("Bitacora")));
  EscribeBitacora(BitacoraError("Password", "Error al leer la tabla Empresas", "disk full"));
  EXPECT_EQ(dir.Read("Bitacora/Bitacora.txt"),
            "2026/01/02 03:04:05|Password|Error al leer la tabla Empresas|Error: |disk full\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("Bitacora/Bitacora.log")));
}

TEST_F(BitacoraTest, EventLinesAreWrittenUnchangedInTheCodePage) {
  EscribeBitacora(BitacoraEvento({"Marvek Ver 1", "Inicio de Marvek"}));
  EscribeBitacora("línea sin error");
  EXPECT_EQ(dir.Read("Bitacora/Bitacora.txt"),
            "2026/01/02 03:04:05|Marvek Ver 1|Inicio de Marvek\r\nl\xEDnea sin error\r\n");
}

// A database message runs over several lines; each entry stays one line, in both files.
TEST_F(BitacoraTest, MultiLineErrorsBecomeOneLine) {
  const std::string error = "Dynamic SQL Error\nSQL error code = -204\r\nTable unknown\rCHECADAS";
  EscribeBitacora(BitacoraError("Foto", "Error al leer la tabla Checadas", error));
  EscribeBitacoraLog("uno\ndos");
  EXPECT_EQ(dir.Read("Bitacora/Bitacora.txt"), "2026/01/02 03:04:05|Foto|Error al leer la tabla Checadas|Error: |"
                                               "Dynamic SQL Error SQL error code = -204  Table unknown CHECADAS\r\n");
  EXPECT_EQ(dir.Read("Bitacora/Bitacora.log"), "uno dos\r\n");
}

// Bytes that a terminal's body in UTF-16 or a binary one carries are written so that a person can read them.
TEST_F(BitacoraTest, ControlBytesAreWrittenReadably) {
  using namespace std::string_literals;
  EscribeBitacora("registro omitido: 3\0\t\0" "2\x1B\x7F|fin"s);
  EXPECT_EQ(dir.Read("Bitacora/Bitacora.txt"), "registro omitido: 3\\x00\t\\x002\\x1B\\x7F|fin\r\n");
}

TEST_F(BitacoraTest, LockedFileGoesToTheFallback) {
  std::filesystem::create_directories(dir.File("Bitacora"));
  const int fd = ::open(dir.File("Bitacora/Bitacora.txt").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EscribeBitacora("uno");
  ::close(fd);
  EXPECT_EQ(dir.Read("Bitacora/Bitacora.txt"), "");
  EXPECT_EQ(dir.Read("Bitacora/Bitacora.log"), "uno\r\n");
}

TEST_F(BitacoraTest, UnwritableFolderNeverRaises) {
  // A file where the folder should be: neither log can be written, and the caller goes on.
  dir.Write("Bitacora", "not a folder");
  EXPECT_NO_THROW(EscribeBitacora("perdida"));
  EXPECT_EQ(dir.Read("Bitacora"), "not a folder");
}
