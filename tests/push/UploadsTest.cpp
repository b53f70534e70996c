// The decoding of what terminals upload, and the calculation's rules that
// need no database.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DateTime.h"
#include "checadas/DatosDelLote.h"
#include "checadas/Registra.h"
#include "EscribeDia.h"
#include "ReglasAbierto.h"
#include "checadas/Reglas.h"
#include "main/Fotos.h"
#include "main/Uploads.h"
#include "support/TempDir.h"

namespace marvek::push {
namespace {

// 2021-11-16 08:02:10 packed as terminals do: every month counts 31 days from 2000.
constexpr long long kPacked = ((21LL * 12 * 31 + 10 * 31 + 15) * 24 + 8) * 3600 + 2 * 60 + 10;

TEST(FormatRegs, TransactionLinesBecomeAttendanceRecords) {
  const std::string t = std::to_string(kPacked);
  const std::string answer = "pin=5\ttime_second=" + t + "\teventtype=0\tmaskflag=255\n" +
                             "pin=0\ttime_second=" + t + "\teventtype=0\n" +   // no employee
                             "pin=6\teventtype=1\tmaskflag=0\n" +              // no time
                             "pin=7\ttime_second=" + t + "\n" +                // two fields only
                             "pin=8\ttime_second=" + t + "\teventtype\ttemperature=36.5\n";
  EXPECT_EQ(formatRegs(answer, false),
            "5\t2021-11-16 08:02:10\t0\t0\t\t0\t0\t255\t\n"
            "8\t2021-11-16 08:02:10\t0\t\t\t0\t0\t0\t36.5\n");
}

TEST(FormatRegs, ATimeWhoseYearCannotBeFormedRefusesItsRecordOnly) {
  std::ifstream in(std::string(MARVEK_PUSH_TEST_INPUTS) + "/push-transaction-time_second-overflow.txt",
                   std::ios::binary);
  ASSERT_TRUE(in);
  const std::string hostile((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(formatRegs(hostile, false), "");
  const std::string t = std::to_string(kPacked);
  for (const char* tooLarge : {"788888888888888880", "99999999999999999999999", "-788888888888888880"})
    EXPECT_EQ(formatRegs("pin=4\ttime_second=" + std::string(tooLarge) + "\teventtype=0\n" + "pin=5\ttime_second=" +
                             t + "\teventtype=0\n",
                         false),
              "5\t2021-11-16 08:02:10\t0\t0\t\t0\t0\t0\t\n")
        << tooLarge;
}

// A batch copy that the disk cuts short is logged and removed, never left as part of a batch.
TEST(SaveChecadas, ACopyCutShortIsLoggedAndRemoved) {
  test::TempDir work;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(work.Path());
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 4096;  // room for the log line, not for the batch
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string error = SaveChecadas("10.0.0.7", "CL5Z203661031", std::string(20000, '1'));
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  std::filesystem::current_path(previous);

  EXPECT_FALSE(error.empty());
  for (const auto& entry : std::filesystem::directory_iterator(work.File("tmp")))
    ADD_FAILURE() << "left behind: " << entry.path();
  EXPECT_NE(work.Read("Bitacora/Bitacora.txt").find("SaveChecadas: no se pudo escribir la copia del lote "),
            std::string::npos)
      << work.Read("Bitacora/Bitacora.txt");
}

TEST(DecodeRecord, FieldsOfAnAttendanceRecord) {
  Checada c = decodeRecord("37\t2021-11-16 08:02:10\t0\t15\t\t0\t0\t255\t 37.6\r");
  EXPECT_EQ(c.claveEmpleado, 37);
  ASSERT_TRUE(c.checada);
  EXPECT_EQ(*c.checada, DateTime::FromParts(2021, 11, 16, 8, 2, 10));
  EXPECT_EQ(c.tipoChecada, 15);
  EXPECT_EQ(c.temperatura, " 37.6\r");
  EXPECT_EQ(decodeRecord("37\t2021-11-16 08:02:10\t0\t1\t\t0\t0\t255").temperatura, "");
  EXPECT_EQ(decodeRecord("x7\t2021-11-16 08:02:10\t0\t1").claveEmpleado, 0);
  // Fewer than four fields, or a short time: no punch.
  EXPECT_FALSE(decodeRecord("37\t2021-11-16 08:02:10\t0").checada);
  EXPECT_FALSE(decodeRecord("37\t2021-11-16 08:02\t0\t1").checada);
}

TEST(FotoSubida, NameLineAndPictureAfterTheZeroByte) {
  const std::string body = std::string("PIN=a.jpg\nSN=X\n") + '\0' + "JPEG";
  const FotoSubida upload = LeeFotoSubida(body);
  EXPECT_EQ(upload.nombre, "a.jpg");
  EXPECT_EQ(upload.foto, "JPEG");
  // Without a zero byte the whole body is the picture; without a line feed there is no name.
  EXPECT_EQ(LeeFotoSubida("PIN=b.jpg").foto, "PIN=b.jpg");
  EXPECT_EQ(LeeFotoSubida("PIN=b.jpg").nombre, "");
}

TEST(FotoSubida, NamesAreReducedToTheirBaseName) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.jpg", "a.jpg"}, {"../../a.jpg", "a.jpg"}, {"x\\y\\a.jpg", "a.jpg"},
      {"2021/11/16 08:02:10-37.jpg", "16 08:02:10-37.jpg"}, {"dir/", ""}, {"..", ""}, {"a/..", ""}, {"", ""}};
  for (const auto& [name, base] : cases) EXPECT_EQ(NombreDeFoto(name), base) << name;
}

// What the batch knows of a punch's minute serves only that employee's
// minute, and only once: the store step that uses it fills the minute.
TEST(DatosDelLote, AnEmptyMinuteIsKnownForItsEmployeeAndMinuteOnce) {
  const DateTime punch = DateTime::FromParts(2026, 6, 1, 8, 0, 20);
  struct Case {
    const char* what;
    int clave;
    DateTime checada;
    bool known;
  };
  const Case cases[] = {
      {"same second", 7, punch, true},
      {"same minute, first second", 7, punch.AddSeconds(-20), true},
      {"same minute, last second", 7, punch.AddSeconds(39), true},
      {"next minute", 7, punch.AddSeconds(40), false},
      {"minute before", 7, punch.AddSeconds(-21), false},
      {"another employee", 8, punch, false},
  };
  for (const Case& c : cases) {
    DatosDelLote lote;
    lote.MinutoVacio(7, punch);
    EXPECT_EQ(lote.TomaMinutoVacio(c.clave, c.checada), c.known) << c.what;
    // Once used it is gone; a question of another minute leaves it.
    EXPECT_EQ(lote.TomaMinutoVacio(7, punch), !c.known) << c.what;
  }
  DatosDelLote lote;
  lote.MinutoVacio(7, punch);
  lote.OlvidaMinuto();
  EXPECT_FALSE(lote.TomaMinutoVacio(7, punch));
}

TEST(Reglas, DetectionWindowAndShiftTimes) {
  const DateTime entry = DateTime::FromParts(2026, 6, 1, 8, 0, 0);
  // Detection: exactly antes minutes early doesn't match, exactly despues late does.
  EXPECT_FALSE(ValidaChecadaDeteccion(entry.AddMinutes(-60), entry, 60, 30));
  EXPECT_TRUE(ValidaChecadaDeteccion(entry.AddMinutes(-60).AddSeconds(1), entry, 60, 30));
  EXPECT_TRUE(ValidaChecadaDeteccion(entry.AddMinutes(30), entry, 60, 30));
  // A night schedule's exit and lunch lie on the next day.
  THorario ho;
  PlaneaTurno(entry, 22 * 3600, 6 * 3600, 2 * 3600, 23 * 3600, ho);
  EXPECT_EQ(ho.Entrada, DateTime::FromParts(2026, 6, 1, 22, 0, 0));
  EXPECT_EQ(ho.Salida, DateTime::FromParts(2026, 6, 2, 6, 0, 0));
  EXPECT_EQ(ho.EntradaComida, DateTime::FromParts(2026, 6, 2, 2, 0, 0));
  EXPECT_EQ(ho.SalidaComida, DateTime::FromParts(2026, 6, 1, 23, 0, 0));
  // An open rest day: every minute is overtime, cut to half hours, authorised.
  TiempoExtra te;
  te.TiempoExtraAutomatico = 0;
  te.RedondeoTiempoExtra = 1;
  const MinutosDia j = MinutosAbiertoFestivo(MinutesBetween(entry, entry.AddMinutes(280)), te);
  EXPECT_EQ(j.Trabajados, 280);
  EXPECT_EQ(j.TiempoExtra, 270);
  EXPECT_EQ(j.TiempoExtraAutorizado, 270);
}

// The push server closes a night shift on any later day of the year whatever
// the hours; the desktop engine holds both hour limits for every closing.
TEST(Reglas, NightClosingOfThePushServerAndOfTheDesktopEngine) {
  struct Case {
    const char* entry;
    const char* punch;
    bool push, desktop;
  };
  const Case cases[] = {
      {"2026-06-01 22:00:00", "2026-06-02 05:00:00", true, true},
      {"2026-06-01 22:00:00", "2026-06-02 09:00:00", true, false},   // punch after hour antes
      {"2026-06-01 10:00:00", "2026-06-02 05:00:00", true, false},   // entry before hour despues
      {"2026-06-01 22:00:00", "2026-06-01 23:30:00", false, false},  // the same date
      {"2025-12-31 22:00:00", "2026-01-01 05:00:00", true, true},    // across the year's end
      {"2025-12-31 22:00:00", "2026-01-01 09:00:00", false, false},
  };
  for (const Case& c : cases) {
    const DateTime entry = DateTime::Parse(c.entry), punch = DateTime::Parse(c.punch);
    EXPECT_EQ(CierraNocturnoPush(entry, punch, 18, 6), c.push) << c.entry << " " << c.punch;
    EXPECT_EQ(CierraTurnoNocturno(entry, punch, 18, 6), c.desktop) << c.entry << " " << c.punch;
  }
}

}  // namespace
}  // namespace marvek::push
