// The users step of the synchronisation (database reads, user, two
// fingerprints and access profile per user) to one emulated colour terminal,
// against the same users and fingers written straight through the SDK over
// one connection, on a seeded copy on the test server. Run after
// eval "$(scripts/test-firebird DIR PORT)":
//   sync_bench [USERS]   (default 1,000 users x 2 fingers)
#include <soci/soci.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "BaseCalculo.h"
#include "MainState.h"
#include "Sincronizar.h"
#include "TerminalEmulator.h"
#include "TerminalUser.h"
#include "TerminalUserRecord.h"
#include "ui/Headless.h"

using namespace marvek;

namespace {

class NoBoxes : public MessageBoxes {
public:
  void Error(const std::string&, const std::string&) override {}
  void Information(const std::string&, const std::string&) override {}
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
};

std::string Finger(int id, int finger) {
  zkem::Bytes data(600);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(id * 7 + finger * 13 + i);
  return zkem::TemplateText(data);
}

void Seed(soci::session& db, int users, int estacion, const std::string& ip, int port) {
  db << "insert into Terminales (Estacion, Descripcion, IP, Port, Modelo, Serial, Password) "
        "values (:e, 'Banco', :ip, :p, 'EMU-TFT', 'EMUTFT0001', '')",
      soci::use(estacion), soci::use(ip), soci::use(port);
  db << "insert into ZonasTerminal (ClaveZA, Estacion) values (1, :e)", soci::use(estacion);
  for (int id = 1000; id < 1000 + users; ++id) {
    const std::string name = "Usuario " + std::to_string(id);
    db << "insert into UsuariosTerminal (ID, Nombre, Password, ClaveRol, RFID, MarvekPorGrupo, ClaveZH1, FotoActiva) "
          "values (:id, :n, '', 0, '', 0, 1, 1)",
        soci::use(id), soci::use(name);
    db << "insert into ZAUsuario (ClaveZA, ClaveEmpleado) values (1, :id)", soci::use(id);
    for (int f : {0, 1})
      zkteco::WriteFingerTemplate(db, id, f, 10, StoredTemplateText({{"M", "F", "S", "V"}, Finger(id, f)}));
  }
  db.commit();
}

template <class F>
double Seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

zkem::emulator::TerminalState Terminal(int users) {
  zkem::emulator::TerminalState s = zkem::emulator::ExampleState(true);
  s.address = "127.0.0.1";
  s.port = 0;
  s.userCapacity = users + 10;
  s.fingerCapacity = 2 * users + 10;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const int users = argc > 1 ? std::atoi(argv[1]) : 1000;
  try {
    test::BaseCalculo base;
    test::AgregaColumnasDeActualizacion(base.Sql(), {"Terminales", "UsuariosTerminal"});
    zkem::emulator::TerminalEmulator synced(Terminal(users)), direct(Terminal(users));
    synced.Start();
    direct.Start();
    Seed(base.Sql(), users, 1, synced.Address(), synced.Port());

    ui::HeadlessBackend ui;
    NoBoxes boxes;
    MainState state{boxes};
    const ConnectionParams& p = base.Db().Params();
    state.gServer = p.server;
    state.gDataBase = p.database;
    state.gPort = p.port;
    state.gLogin = p.user;
    state.gPassword = p.password;
    state.ConnectDB();
    zkteco::TfrmSincronizar w(zkteco::ZkHost{state, {}});
    bool ok = false;
    const double syncSeconds = Seconds([&] { ok = w.Usuarios(); });

    // The same users and fingers through the SDK alone.
    zkem::TCZKEM sdk;
    if (!sdk.Connect_Net(direct.Address(), direct.Port())) throw std::runtime_error("sin conexión");
    const double sdkSeconds = Seconds([&] {
      sdk.EnableDevice(1, false);
      for (int id = 1000; id < 1000 + users; ++id) {
        const std::string text = std::to_string(id);
        sdk.SSR_SetUserInfo(1, text, "Usuario " + text, "", 0, true);
        for (int f : {0, 1}) sdk.SetUserTmpExStr(1, text, f, 1, Finger(id, f));
      }
      sdk.RefreshData(1);
      sdk.EnableDevice(1, true);
    });
    sdk.Disconnect();

    const auto held = synced.Snapshot();
    std::printf("users: %d x 2 fingers; on the terminal: %zu users, %zu templates\n", users, held.users.size(),
                held.templates.size());
    std::printf("synchronisation users step: %.0f users/s (%.2f s)\n", users / syncSeconds, syncSeconds);
    std::printf("SDK writes alone:           %.0f users/s (%.2f s)\n", users / sdkSeconds, sdkSeconds);
    std::printf("ratio (synchronisation time / SDK time): %.2f\n", syncSeconds / sdkSeconds);
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sync_bench: %s\n", e.what());
    return 1;
  }
}
