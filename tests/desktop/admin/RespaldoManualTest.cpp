// The manual backup: its settings, the checks before a backup, a backup
// taken while another connection writes (the archive opens with its
// password, and the restored copy opens and holds whole committed rows), the
// database's own folder refused, and a backup that fails for want of space
// leaving neither archive nor copy behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/resource.h>
#include <zip.h>

#include <soci/soci.h>

#include "AdminFixture.h"
#include "Clock.h"
#include "Installation.h"
#include "RespaldoManual.h"
#include "Settings.h"
#include "Text.h"
#include "TextCipher.h"

using namespace marvek;
using namespace marvek::admin;
using namespace marvek::test;
namespace fs = std::filesystem;

namespace {

// Drives the manual backup form through its widgets and then looks at what is left on disk, in the
// memo, in the log and in the database. The fixture prepares an ini file and an empty "destino"
// folder under dir_; a test fills the form, clicks btnRespaldosManual and inspects the folder with
// Archives. The largest test runs a writer thread beside the backup, then extracts the archive and
// queries the restored copy. Process-wide state (clock, file-size limit) is changed by some tests
// and has to be put back.
class RespaldoManualTest : public AdminTest {
protected:
  RespaldoManualTest() {
    dir_.Write("Marvek.ini", "[Marvek]\r\nSkin=Blue\r\n");
    fs::create_directories(dir_.File("destino"));
  }
  // The clock is set outside the fixture object, so the reset belongs here: it also runs when an
  // ASSERT ends a test early.
  ~RespaldoManualTest() override { ResetClock(); }

  // Builds a new Settings on each call, so a Get after a click does not go through an object made
  // before the form saved.
  Settings Ini() const { return Settings(dir_.File("Marvek.ini")); }
  std::string Memo(const TfrmRespaldoManual& w) const { return w.mmInfo->Text(); }
  // Lists whatever the folder holds, not just zip files, so a leftover database copy shows up as
  // well. The order of the names is unspecified, and a missing folder throws.
  std::vector<std::string> Archives(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
  }
  // The archive's one entry, read with the password, written to target.
  static void Extract(const std::string& archive, const std::string& password, const std::string& target) {
    int code = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    // A failed ASSERT returns from Extract alone, which is why the function must be void; the
    // calling test carries on.
    ASSERT_NE(za, nullptr);
    ASSERT_EQ(zip_get_num_entries(za, 0), 1);
    zip_file_t* f = zip_fopen_index_encrypted(za, 0, 0, password.c_str());
    ASSERT_NE(f, nullptr) << zip_strerror(za);
    std::ofstream out(target, std::ios::binary);
    char buffer[65536];
    // zip_fread gives 0 at the end of the entry and -1 on an error, so n has to be signed for the
    // loop to stop in both cases.
    for (zip_int64_t n; (n = zip_fread(f, buffer, sizeof buffer)) > 0;) out.write(buffer, n);
    zip_fclose(f);
    zip_close(za);
  }
};

TEST_F(RespaldoManualTest, SettingsProposeTheFolderReadAPlainPasswordAndSaveItEnciphered) {
  // Stored unenciphered on purpose: the form must accept a plain password here and its own
  // enciphered one when it is opened again below.
  Ini().Set("Respaldo", "Password", "clave vieja");
  TfrmRespaldoManual w(state_);
  EXPECT_EQ(w.feArchivoFuente->Text(), state_.gDataBase);
  // The ini has no Carpeta yet, so this is the proposed folder. The fixture created only
  // "destino", so the next check shows that building the form creates "Respaldos".
  EXPECT_EQ(w.deCarpetaRespaldo->Text(), dir_.File("Respaldos/"));
  EXPECT_TRUE(fs::is_directory(dir_.File("Respaldos")));
  EXPECT_EQ(w.edPassword->Text(), "clave vieja");
  EXPECT_TRUE(w.edPassword->Password());
  w.Show();
  ui.Toggle(*w.cbMostrarPassword);
  EXPECT_FALSE(w.edPassword->Password());
  ui.Click(*w.btnGuardarConfiguracion);
  // The stored value is deciphered before comparing, so the test does not depend on the enciphered
  // text itself.
  EXPECT_EQ(DescifraTexto(Ini().Get("Respaldo", "Password"), CurrentInstallation().passwordPassphrase), "clave vieja");
  EXPECT_EQ(Ini().Get("Respaldo", "Carpeta"), dir_.File("Respaldos/"));
  EXPECT_EQ(Ini().Get("Respaldo", "DB"), state_.gDataBase);
  EXPECT_EQ(Memo(w), "Se guardo el Password y la carpeta de respaldo por default:\n" + dir_.File("Respaldos/"));
  TfrmRespaldoManual again(state_);
  EXPECT_EQ(again.edPassword->Text(), "clave vieja");
}

TEST_F(RespaldoManualTest, ChecksBeforeABackup) {
  TfrmRespaldoManual w(state_);
  w.Show();
  // A database file that is not the signed-in one: the lock would not hold it.
  const std::string other = dir_.File("otra.fdb");
  // The copy exists and is a real database, so it passes the existence check and is refused only
  // for not being the one in use.
  fs::copy_file(state_.gDataBase, other);
  const struct {
    std::string database, folder, message;
  } cases[] = {
      {" ", dir_.File("destino"), "¡ Debe definir el archivo de Base de Datos !"},
      {state_.gDataBase, " ", "¡ Debe definir la carpeta de destino !"},
      {dir_.File("no.fdb"), dir_.File("destino"), "¡ El archivo de Base de Datos seleccionado no existe !"},
      {state_.gDataBase, dir_.File("no"), "¡ La carpeta destino no existe !"},
      {other, dir_.File("destino"), "¡ El archivo fuente no es el de la Base de Datos en uso !"},
  };
  for (const auto& c : cases) {
    ui.ClearMessages();
    ui.Type(*w.feArchivoFuente, c.database);
    ui.Type(*w.deCarpetaRespaldo, c.folder);
    ui.Click(*w.btnRespaldosManual);
    // Comparing with a one-element list demands exactly one message, so a refused check must also
    // stop the ones after it.
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{c.message});
  }
  EXPECT_TRUE(Archives(dir_.File("destino")).empty());
}

TEST_F(RespaldoManualTest, BackupWhileAnotherConnectionWritesHoldsWholeCommittedRows) {
  Db() << "CREATE TABLE Prueba (ID INTEGER NOT NULL, Texto VARCHAR(200))";
  Db().commit();
  // IDs run from 1 without gaps, here and in the writer. The comparison of count with highest ID
  // further down relies on that.
  for (int i = 1; i <= 200; ++i) Db() << "Insert Into Prueba Values (:i, 'antes')", soci::use(i, "i");
  Db().commit();

  // Another program writes, one committed row at a time, while the backup runs.
  std::atomic<bool> stop{false};
  // Starts at the 200 rows already committed and is raised after each commit, so in normal running
  // it never claims a row that is not yet committed.
  std::atomic<int> written{200};
  // A plain string shared with the thread: it may be read only after join.
  std::string writerError;
  std::thread writer([&] {
    try {
      // The writer gets a session of its own, so its commits are independent of the connection the
      // form uses.
      std::unique_ptr<soci::session> other = db_->Open();
      const std::string text(150, 'x');
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      // Three things end the loop: the stop flag, row 20000 and a 20 second deadline. The last two
      // keep the thread from running on if stop is never set.
      for (int i = 201; i <= 20000 && !stop && std::chrono::steady_clock::now() < until; ++i) {
        *other << "Insert Into Prueba Values (:i, :t)", soci::use(i, "i"), soci::use(text, "t");
        other->commit();
        written = i;
      }
    } catch (const std::exception& e) {
      writerError = e.what();
      // 1 << 30 is far above 300, so the main thread's wait ends even when the writer fails; the
      // error text is then reported after join.
      written = 1 << 30;
    }
  });
  while (written < 300) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Pins the archive name: 2026-03-09 14:05:07 becomes KV_20260309140507.zip.
  SetClock(DateTime::FromParts(2026, 3, 9, 14, 5, 7));

  TfrmRespaldoManual w(state_);
  w.Show();
  ui.Type(*w.deCarpetaRespaldo, dir_.File("destino"));
  ui.Type(*w.edPassword, "s3cr'eto ñ");
  // Sampled before the click, so it is a lower bound: those rows were committed before the backup
  // began and must be in the copy.
  const int before = written;
  ui.Click(*w.btnRespaldosManual);
  // Set only after the click returns, so the writer keeps committing during the backup unless it
  // reaches one of its own limits.
  stop = true;
  writer.join();
  ASSERT_EQ(writerError, "");

  const std::string archive = dir_.File("destino/KV_20260309140507.zip");
  EXPECT_EQ(Archives(dir_.File("destino")), std::vector<std::string>{"KV_20260309140507.zip"});  // the copy is gone
  EXPECT_NE(Memo(w).find("Se creó el archivo " + archive), std::string::npos) << Memo(w);
  EXPECT_FALSE(w.pbRespaldo->Visible());
  EXPECT_EQ(Count("Select count(*) From Bitacora Where ClaveConcepto = 67"), 1);
  // The engine left the lock: the database is in its normal state again.
  EXPECT_EQ(Count("Select MON$BACKUP_STATE From MON$DATABASE"), 0);

  // Without the password the entry does not open; with it, the restored copy opens.
  {
    int code = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    ASSERT_NE(za, nullptr);
    EXPECT_EQ(zip_get_name(za, 0, 0), fs::path(state_.gDataBase).filename().string());
    // No password was given to this handle, so opening the encrypted entry must fail.
    EXPECT_EQ(zip_fopen_index(za, 0, 0), nullptr);
    zip_close(za);
  }
  const std::string restored = dir_.File("restaurada.fdb");
  // The archive password is in code page 1252, not UTF-8: "ñ" is the single byte 0xF1 there,
  // against 0xC3 0xB1 in UTF-8.
  Extract(archive, Utf8ToCp1252("s3cr'eto ñ"), restored);
  ConnectionParams p = db_->Params();
  p.database = restored;
  std::unique_ptr<soci::session> copy = OpenSession(p);
  // The third figure counts writer rows (ID above 200) whose text is not the full 150 characters;
  // the first 200 rows hold 'antes' and are left out.
  int rows = 0, highest = 0, other = 0;
  *copy << "Select count(*), max(ID), sum(Case When ID > 200 And char_length(Texto) <> 150 Then 1 Else 0 End) "
           "From Prueba",
      soci::into(rows), soci::into(highest), soci::into(other);
  EXPECT_GE(rows, before);  // every row committed before the backup
  // With gapless IDs a lost row makes the count smaller than the maximum: IDs 1 to 350 without 340
  // would give 349 against 350.
  EXPECT_EQ(rows, highest);  // whole rows, none torn
  EXPECT_EQ(other, 0);
  copy.reset();

  if (std::system("command -v unzip > /dev/null 2>&1") == 0) {
    // printf builds the password bytes inside the shell: \047 is the single quote and \361 is
    // octal for 0xF1, the "ñ" of code page 1252. The check is skipped where unzip is not
    // installed.
    const std::string command = "unzip -tqq -P \"$(printf 's3cr\\047eto \\361')\" '" + archive + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
  if (std::system("command -v 7z > /dev/null 2>&1") == 0) {
    const std::string command = "7z t -p\"$(printf 's3cr\\047eto \\361')\" '" + archive + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }

  // A second backup in the same second replaces the entry of the first.
  ui.Click(*w.btnRespaldosManual);
  // The clock is still pinned, so the second click aimed at the same file name; two entries would
  // mean it had been appended to.
  int code = 0;
  zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &code);
  ASSERT_NE(za, nullptr);
  EXPECT_EQ(zip_get_num_entries(za, 0), 1);
  zip_close(za);
}

TEST_F(RespaldoManualTest, TheDatabaseFolderItselfGivesNoArchiveAndLeavesTheDatabase) {
  TfrmRespaldoManual w(state_);
  w.Show();
  const std::string folder = fs::path(state_.gDataBase).parent_path().string();
  const auto size = fs::file_size(state_.gDataBase);
  ui.Type(*w.deCarpetaRespaldo, folder);
  ui.Click(*w.btnRespaldosManual);
  EXPECT_NE(Memo(w).find("Error al crear el archivo ZIP"), std::string::npos);
  EXPECT_EQ(fs::file_size(state_.gDataBase), size);
  EXPECT_GT(Count("Select count(*) From Empresa"), 0);
  // rfind with position 0 tests for a prefix: it returns 0 only when the name starts with "KV_".
  for (const std::string& name : Archives(folder)) EXPECT_NE(name.rfind("KV_", 0), 0u) << name;
}

TEST_F(RespaldoManualTest, ABackupThatRunsOutOfSpaceLeavesNothing) {
  TfrmRespaldoManual w(state_);
  w.Show();
  ui.Type(*w.deCarpetaRespaldo, dir_.File("destino"));
  // A file-size limit below the database's size stands for a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  // SIGXFSZ would by default kill the process at the limit. Ignored, it lets the write fail with
  // an error the backup can handle.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // 262144 bytes. Only the soft limit is lowered, so it can be raised again without privileges.
  small.rlim_cur = 256 * 1024;
  // Checked before the limit is applied, since an ASSERT returns at once and would otherwise leave
  // the process limited.
  ASSERT_LT(small.rlim_cur, fs::file_size(state_.gDataBase));
  setrlimit(RLIMIT_FSIZE, &small);
  ui.Click(*w.btnRespaldosManual);
  // Restored before the checks, because the limit holds for every file this process writes, not
  // just the backup.
  setrlimit(RLIMIT_FSIZE, &old);

  EXPECT_TRUE(Archives(dir_.File("destino")).empty());
  EXPECT_NE(Memo(w).find("Error al crear el archivo ZIP"), std::string::npos);
  EXPECT_NE(Log().find("|Respaldo Manual|"), std::string::npos);
  EXPECT_EQ(Count("Select count(*) From Bitacora Where ClaveConcepto = 67"), 0);
  // The failure path must also release the backup lock, not just delete the files.
  EXPECT_EQ(Count("Select MON$BACKUP_STATE From MON$DATABASE"), 0);
}

}  // namespace
