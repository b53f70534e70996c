// The push server's statements on terminal rows, the push log and photos,
// against a seeded database on the test server.
#include <gtest/gtest.h>
#include <filesystem>
#include <soci/soci.h>

#include "PushDatabase.h"
#include "data/DataAdms.h"
#include "data/Pool.h"
#include "support/TempDir.h"

namespace marvek::push {
namespace {

class DataAdmsTest : public ::testing::Test {
protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(work_.Path());
    db_.AddTerminal(7, "CL5Z203661031");
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  template <class T>
  T Scalar(const std::string& sql) {
    auto s = db_.Open();
    T value{};
    *s << sql, soci::into(value);
    return value;
  }

  test::TempDir work_;
  std::filesystem::path previous_;
  test::PushDatabase db_;
  ConnectionPool pool_{db_.Params()};
};

TEST_F(DataAdmsTest, SerialMatchesExactlyIncludingCase) {
  EXPECT_TRUE(ExisteSerial(&pool_, "CL5Z203661031").value);
  const DbResult<bool> other = ExisteSerial(&pool_, "cl5z203661031");
  EXPECT_FALSE(other.value);
  EXPECT_EQ(other.error, "");
  EXPECT_FALSE(ExisteSerial(&pool_, "").value);
}

TEST_F(DataAdmsTest, WithoutPoolEveryStatementFails) {
  const DbResult<bool> exists = ExisteSerial(nullptr, "CL5Z203661031");
  EXPECT_FALSE(exists.value);
  EXPECT_EQ(exists.error, kNoPool);
  EXPECT_EQ(UpdatePushver(nullptr, "CL5Z203661031", "2.4.1"), kNoPool);
}

TEST_F(DataAdmsTest, UpdatesReachOnlyTheTerminalsRow) {
  db_.AddTerminal(8, "OTHER");
  EXPECT_EQ(UpdatePushver(&pool_, "CL5Z203661031", "3.1.2"), "");
  EXPECT_EQ(UpdateStamp(&pool_, "CL5Z203661031", "9999"), "");
  EXPECT_EQ(UpdatePushver(&pool_, "NOSUCH", "2.0.0"), "");  // no row, no error
  EXPECT_EQ(Scalar<std::string>("SELECT Pushver FROM Terminales WHERE Estacion = 7"), "3.1.2");
  EXPECT_EQ(Scalar<std::string>("SELECT Stamp FROM Terminales WHERE Estacion = 7"), "9999");
  EXPECT_EQ(Scalar<std::string>("SELECT Pushver FROM Terminales WHERE Estacion = 8"), "1");
  // A version longer than the column is the database's error, handed back.
  EXPECT_NE(UpdatePushver(&pool_, "CL5Z203661031", "3.1.2.1234567"), "");
  // The pool recovers from the failed statement.
  EXPECT_TRUE(ExisteSerial(&pool_, "CL5Z203661031").value);
}

TEST_F(DataAdmsTest, TaskReadStopsAtTheFirstEmptyColumn) {
  {
    auto s = db_.Open();
    s->begin();
    *s << "UPDATE Terminales SET Pushver = '2.4.1', TipoTareaADMS = 2, TareaADMS = 5, "
          "TareaFechaINI = '2024-03-05 07:08:09', TareaFechaFIN = NULL, TareaIdINI = 3, TareaIdFIN = 9 "
          "WHERE Estacion = 7";
    s->commit();
  }
  DbResult<Tarea> tarea = TraeTarea(&pool_, "CL5Z203661031");
  EXPECT_NE(tarea.error, "");
  EXPECT_EQ(tarea.value.pushver, "2.4.1");
  EXPECT_EQ(tarea.value.tipoTareaADMS, 2);
  EXPECT_EQ(tarea.value.tareaADMS, 5);
  ASSERT_TRUE(tarea.value.tareaFechaINI.has_value());
  EXPECT_EQ(tarea.value.tareaFechaINI->ToIso(), "2024-03-05 07:08:09");
  EXPECT_FALSE(tarea.value.tareaFechaFIN.has_value());
  EXPECT_EQ(tarea.value.tareaIdINI, 0);
  EXPECT_EQ(tarea.value.tareaIdFIN, 0);

  const DbResult<Tarea> missing = TraeTarea(&pool_, "NOSUCH");
  EXPECT_NE(missing.error, "");
  EXPECT_EQ(missing.value.tareaADMS, 0);
}

TEST_F(DataAdmsTest, TaskUpdateAndTerminalInformation) {
  EXPECT_EQ(UpdateTarea(&pool_, "CL5Z203661031", 7), "");
  EXPECT_EQ(Scalar<int>("SELECT TareaADMS FROM Terminales WHERE Estacion = 7"), 7);
  MultiBioInfo info{"0:1:1", "0:1:0", "0:0:0:0:0:0:0:0:0:12", "1", "2"};
  EXPECT_EQ(UpdateInfo(&pool_, "CL5Z203661031", info), "");
  const DbResult<std::string> version = TraeMultiBioVersion(&pool_, "CL5Z203661031");
  EXPECT_EQ(version.error, "");
  EXPECT_EQ(version.value, "0:0:0:0:0:0:0:0:0:12");
  EXPECT_NE(TraeMultiBioVersion(&pool_, "NOSUCH").error, "");
}

TEST_F(DataAdmsTest, EachLogEntryTakesTheNextNumber) {
  LogEntry entry;
  entry.tipoLog = kLogComunicacion;
  entry.descripcion = "Comunicación con la terminal";
  entry.pushver = "2.4.1";
  entry.serial = "CL5Z203661031";
  entry.fecha = DateTime::FromParts(2026, 3, 1, 10, 0, 0);
  entry.ip = "127.0.0.1";
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Insert_log(&pool_, entry), "");
  auto s = db_.Open();
  soci::rowset<soci::row> rows = (s->prepare << "SELECT NumLog, Descripcion, TipoLog, PushVersion, Serial, Fecha, "
                                                "User_Agent, FromIP FROM LogADMS ORDER BY NumLog");
  std::vector<int> numbers;
  for (const soci::row& row : rows) {
    numbers.push_back(row.get<int>(0));
    EXPECT_EQ(row.get<std::string>(1), "Comunicación con la terminal");
    EXPECT_EQ(row.get<int>(2), 1);
    EXPECT_EQ(row.get<std::string>(3), "2.4.1");
    EXPECT_EQ(row.get<std::string>(4), "CL5Z203661031");
    EXPECT_EQ(DateTime::FromTm(row.get<std::tm>(5)).ToIso(), "2026-03-01 10:00:00");
    EXPECT_EQ(row.get<std::string>(6), "");
    EXPECT_EQ(row.get<std::string>(7), "127.0.0.1");
  }
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_EQ(numbers[1], numbers[0] + 1);
  EXPECT_EQ(numbers[2], numbers[1] + 1);
}

TEST_F(DataAdmsTest, PhotoRowTakesTimeAndEmployeeFromTheName) {
  const std::string jpeg("\xFF\xD8\xFF\xE0\0\x10JFIF\0binary", 17);
  ASSERT_EQ(RegistraFoto(&pool_, "2021/11/16 08:02:10-37.jpg", "CL5Z203661031", jpeg), "");
  auto s = db_.Open();
  int id = 0;
  std::tm fecha{};
  std::string serial;
  soci::blob foto(*s);
  *s << "SELECT ID, Fecha, Serial, Foto FROM Fotos", soci::into(id), soci::into(fecha), soci::into(serial),
      soci::into(foto);
  EXPECT_EQ(id, 37);
  EXPECT_EQ(DateTime::FromTm(fecha).ToIso(), "2021-11-16 08:02:10");
  EXPECT_EQ(serial, "CL5Z203661031");
  std::string stored(foto.get_len(), '\0');
  foto.read(0, stored.data(), stored.size());
  EXPECT_EQ(stored, jpeg);

  // A name without time and employee stores nothing and says so.
  EXPECT_NE(RegistraFoto(&pool_, "foto.jpg", "CL5Z203661031", jpeg), "");
  long long count = 0;
  *s << "SELECT COUNT(*) FROM Fotos", soci::into(count);
  EXPECT_EQ(count, 1);
}

// Terminals write the punch's time in the picture's name in two forms; a name in neither stores no row.
TEST_F(DataAdmsTest, PhotoNamesInBothTimeFormsAreRegistered) {
  struct Case {
    const char* name;
    int id;            // 0: no row
    const char* when;
  };
  const Case cases[] = {
      {"2021/11/16 08:02:10-37.jpg", 37, "2021-11-16 08:02:10"},
      {"20261221080211-1.jpg", 1, "2026-12-21 08:02:11"},
      {"20261221080211-1", 1, "2026-12-21 08:02:11"},
      {"2026122108021-1.jpg", 0, ""},    // 13 digits
      {"202612210802119-1.jpg", 0, ""},  // 15 digits
      {"2026122108021x-1.jpg", 0, ""},
      {"20261221080211.jpg", 0, ""},     // no employee
      {"foto.jpg", 0, ""},
  };
  for (const Case& c : cases) {
    {
      auto clear = db_.Open();
      clear->begin();
      *clear << "DELETE FROM Fotos";
      clear->commit();
    }
    const std::string error = RegistraFoto(&pool_, c.name, "CL5Z203661031", "JPEG");
    auto s = db_.Open();
    EXPECT_EQ(FotoConFechaYEmpleado(c.name), c.id != 0) << c.name;
    EXPECT_EQ(error.empty(), c.id != 0) << c.name << ": " << error;
    long long count = 0;
    *s << "SELECT COUNT(*) FROM Fotos", soci::into(count);
    ASSERT_EQ(count, c.id != 0 ? 1 : 0) << c.name;
    if (c.id == 0) continue;
    int id = 0;
    std::tm fecha{};
    *s << "SELECT ID, Fecha FROM Fotos", soci::into(id), soci::into(fecha);
    EXPECT_EQ(id, c.id) << c.name;
    EXPECT_EQ(DateTime::FromTm(fecha).ToIso(), c.when) << c.name;
  }
}

TEST_F(DataAdmsTest, EmployeeAndTerminalUserExistence) {
  const DbResult<bool> employee = ExisteClaveEmpleado(&pool_, 987654);
  EXPECT_EQ(employee.error, "");
  EXPECT_FALSE(employee.value);
  {
    auto s = db_.Open();
    s->begin();
    *s << "INSERT INTO UsuariosTerminal (ID, Nombre) VALUES (42, 'Ana')";
    s->commit();
  }
  EXPECT_TRUE(ExisteID(&pool_, 42).value);
  EXPECT_FALSE(ExisteID(&pool_, 43).value);
}

}  // namespace
}  // namespace marvek::push
