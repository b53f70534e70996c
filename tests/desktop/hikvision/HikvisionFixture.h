// What the HIKVISION windows' tests share: a seeded database ready for the
// engine, the main window with its state signed in, the headless back end, and the
// fake helper program installed as the program folder's helper. Every job
// round waits (bounded) until the fake has done all it will do for the job,
// so an answer is there in round 1; in the "late" mode the fake answers only
// when the round named by the test lets it go.
#pragma once

#include <gtest/gtest.h>

#include <soci/soci.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BaseCalculo.h"
#include "HVEstaciones.h"
#include "HVJob.h"
#include "HVUsuarios.h"
#include "MainState.h"
#include "ModuleFixture.h"
#include "ui/Headless.h"

namespace marvek::test {

namespace fs = std::filesystem;

class HikvisionTest : public ::testing::Test, public BaseCalculo {
protected:
  HikvisionTest() {
    AgregaColumnasDeActualizacion(Sql(), {"HVTerminales", "HVUsuariosTerminal"});
    main = ConnectMainState(state, Db().Params());
    fs::create_directories(Fake("terminal"));
    InstallHelper();
    hikvision::HVJob::SetRoundWait([this](int round, const bool*) { Round(round); });
  }
  ~HikvisionTest() override {
    hikvision::HVJob::SetRoundWait(nullptr);
    main.reset();
    // A fake still waiting is let go, and the folder outlives every fake started.
    Release();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Starts() < StartsBegun() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  int StartsBegun() const {
    int n = 0;
    while (fs::exists(Fake("seen/" + std::to_string(n + 1)))) ++n;
    return n;
  }

  void InstallHelper() { fs::create_symlink(FAKE_HV_HELPER, Carpeta().File(hikvision::kHelperName)); }
  void RemoveHelper() { fs::remove(Carpeta().File(hikvision::kHelperName)); }

  std::string Fake(const std::string& name) const { return Carpeta().File("fakehv/" + name); }
  std::string Exchange(const std::string& name) const { return Carpeta().File("HVTmp/" + name); }
  void Write(const std::string& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The fake's mode: "now", "late", "never", "broken".
  void Mode(const std::string& mode, int releaseRound = 0) {
    Write(Fake("mode"), mode);
    releaseRound_ = releaseRound;
  }
  void Terminal(const std::string& name, const std::string& bytes) const { Write(Fake("terminal/" + name), bytes); }
  std::string TerminalFile(const std::string& name) const { return Read(Fake("terminal/" + name)); }
  bool TerminalHas(const std::string& name) const { return fs::exists(Fake("terminal/" + name)); }
  // The request files and arguments of the fake's n-th start (1, 2, ...).
  std::string Seen(int start, const std::string& name) const {
    return Read(Fake("seen/" + std::to_string(start) + "/" + name));
  }
  bool SeenHas(int start, const std::string& name) const {
    return fs::exists(Fake("seen/" + std::to_string(start) + "/" + name));
  }
  int Starts() const {
    std::ifstream in(Fake("calls"));
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
  // What was left in the exchange folder (lock file aside).
  std::vector<std::string> ExchangeFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(Carpeta().File("HVTmp"), ec), end; !ec && it != end; it.increment(ec))
      if (it->path().filename().string() != ".hvjob.lock") names.push_back(it->path().filename().string());
    return names;
  }

  void Release() const { Write(Fake("go"), "go"); }
  // One round of a job: its first round ends once the fake's start is
  // recorded (30 s at most); with a late fake, the release round does so
  // after letting it go, and the rounds before it await nothing.
  void Round(int round) {
    ++rounds;
    if (onRound) onRound(round);
    if (releaseRound_ > 0) {
      if (round != releaseRound_) return;
      Release();
    } else if (round != 1) {
      return;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Starts() <= handled_ && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    handled_ = Starts();
  }

  // A terminal row, its password stored enciphered.
  void AddTerminal(int estacion, const std::string& ip, int port = 8000, bool rostro = true, bool huella = true,
                   bool card = true, const std::string& password = "clave-admin") {
    const std::string stored = hikvision::CifraPassword(password), desc = "Terminal " + std::to_string(estacion),
                      serial = "SN" + std::to_string(estacion);
    const int r = rostro, h = huella, c = card;
    Sql() << "insert into HVTerminales (Estacion, Descripcion, Serial, Modelo, IP, Port, UserName, Password, Rostro, "
             "Huella, Card) values (:e, :d, :s, 'DS-K1', :ip, :p, 'admin', :pw, :r, :h, :c)",
        soci::use(estacion), soci::use(desc), soci::use(serial), soci::use(ip), soci::use(port), soci::use(stored),
        soci::use(r), soci::use(h), soci::use(c);
    Sql().commit();
  }
  void AddEmployee(int clave, const std::string& nombre, const std::string& paterno = "Uno",
                   const std::string& materno = "Dos", int plan = 0) {
    Sql() << "insert into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClavePlan) "
             "values (:c, :n, :p, :m, :pl)",
        soci::use(clave), soci::use(nombre), soci::use(paterno), soci::use(materno), soci::use(plan);
    Sql().commit();
  }
  void AddUser(int id, const std::string& nombre, const std::string& mask = "") {
    const std::string m = mask.empty() ? std::to_string(id) : mask, card = std::to_string(id);
    Sql() << "insert into HVUsuariosTerminal (ID, IDMask, Nombre, Password, Card, FechaINI, FechaFIN) values "
             "(:i, :m, :n, 'pw" + std::to_string(id) + "', :c, timestamp '2018-01-01 00:00:00', "
             "timestamp '2037-12-31 23:59:59')",
        soci::use(id), soci::use(m), soci::use(nombre), soci::use(card);
    Sql().commit();
  }
  void SetBlob(int id, const std::string& column, const std::string& bytes) {
    soci::blob b(Sql());
    b.write(0, bytes.data(), bytes.size());
    Sql() << "update HVUsuariosTerminal set " + column + " = :b where ID = :i", soci::use(b), soci::use(id);
    Sql().commit();
  }
  std::string Blob(int id, const std::string& column) {
    Sql().commit();
    const auto bytes = hikvision::LeeBlobEn(Sql(), "HVUsuariosTerminal", column, id);
    Sql().commit();
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<null>");
  }
  std::string Text(const std::string& sql) {
    std::string value;
    soci::indicator ind = soci::i_null;
    Sql().commit();
    Sql() << sql, soci::into(value, ind);
    Sql().commit();
    return ind == soci::i_ok ? value : std::string();
  }
  long long Count(const std::string& sql) {
    long long n = 0;
    Sql().commit();
    Sql() << sql, soci::into(n);
    Sql().commit();
    return n;
  }

  ui::HeadlessBackend ui;
  QuietBoxes boxes;
  MainState state{boxes};
  std::unique_ptr<TfrmMainMarvek> main;
  int rounds = 0;
  std::function<void(int)> onRound;

private:
  int releaseRound_ = 0;
  int handled_ = 0;
};

}  // namespace marvek::test
