// What the terminal windows' tests share: a seeded database ready for the
// engine (employees with and without a plan), the main window's state signed
// in as the administrator, the headless back end, emulated terminals on
// 127.0.0.x and their rows in Terminales.
#pragma once

#include <gtest/gtest.h>

#include <soci/soci.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseCalculo.h"
#include "MainState.h"
#include "TerminalEmulator.h"
#include "TerminalKey.h"
#include "ZkHost.h"
#include "ui/Headless.h"

namespace marvek::test {

class QuietBoxes : public MessageBoxes {
public:
  void Error(const std::string&, const std::string& text) override { shown.push_back(text); }
  void Information(const std::string&, const std::string& text) override { shown.push_back(text); }
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  std::vector<std::string> shown;
};

inline zkem::emulator::TerminalState Emulated(const std::string& address, bool colour) {
  zkem::emulator::TerminalState s = zkem::emulator::ExampleState(colour);
  s.address = address;
  s.port = 0;
  s.punches.clear();
  return s;
}

inline zkem::AttRecord Punch(int id, const DateTime& t, int verify = 1) {
  return {std::to_string(id), verify, 0, {t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(), t.Second()}, 0};
}

class ZktecoTest : public ::testing::Test, public BaseCalculo {
protected:
  ZktecoTest() {
    const ConnectionParams& p = Db().Params();
    state.gServer = p.server;
    state.gDataBase = p.database;
    state.gPort = p.port;
    state.gLogin = p.user;
    state.gPassword = p.password;
    state.gBitacoraActiva = 1;
    host.timeouts = {std::chrono::milliseconds(1500), std::chrono::milliseconds(5000)};
    AgregaColumnasDeActualizacion(Sql(), {"Terminales"});
    state.ConnectDB();  // the main window is signed in before any module opens
  }
  // A window as the operator sees it.
  template <class W>
  std::unique_ptr<W> Shown(std::unique_ptr<W> w) {
    w->Show();
    return w;
  }

  // Starts an emulated terminal and registers it under the station.
  zkem::emulator::TerminalEmulator& AddTerminal(int estacion, zkem::emulator::TerminalState s,
                                                const std::string& key = "", int adms = 0) {
    auto emu = std::make_unique<zkem::emulator::TerminalEmulator>(std::move(s));
    emu->Start();
    Register(estacion, emu->Address(), emu->Port(), key, adms);
    auto& ref = *emu;
    terminals[estacion] = std::move(emu);
    return ref;
  }
  void Register(int estacion, const std::string& ip, int port, const std::string& key = "", int adms = 0) {
    const std::string stored = zkteco::StoredKeyText(key), desc = "Terminal " + std::to_string(estacion);
    Sql() << "insert into Terminales (Estacion, Descripcion, IP, Port, Modelo, Serial, Password, ADMS) "
             "values (:e, :d, :ip, :p, 'M', 'S', :k, :a)",
        soci::use(estacion), soci::use(desc), soci::use(ip), soci::use(port), soci::use(stored), soci::use(adms);
    Sql().commit();
  }
  // What an emulated terminal holds of one user.
  static std::optional<zkem::emulator::EmulatedUser> UserOn(zkem::emulator::TerminalEmulator& t,
                                                            const std::string& id) {
    for (const auto& u : t.Snapshot().users)
      if (u.enrollNumber == id) return u;
    return std::nullopt;
  }
  static std::optional<zkem::Bytes> TemplateOn(zkem::emulator::TerminalEmulator& t, const std::string& id,
                                               int finger) {
    for (const auto& x : t.Snapshot().templates)
      if (x.enrollNumber == id && x.finger == finger) return x.data;
    return std::nullopt;
  }
  std::string Text(const std::string& sql) {
    std::string value;
    soci::indicator ind = soci::i_null;
    Sql().commit();  // a fresh view of what the windows committed
    Sql() << sql, soci::into(value, ind);
    Sql().commit();
    return ind == soci::i_ok ? value : std::string();
  }

  ui::HeadlessBackend ui;
  QuietBoxes boxes;
  MainState state{boxes};
  std::vector<std::string> statuses;
  zkteco::ZkHost host{state, [this](const std::string& t) { statuses.push_back(t); }};
  std::map<int, std::unique_ptr<zkem::emulator::TerminalEmulator>> terminals;
};

}  // namespace marvek::test
