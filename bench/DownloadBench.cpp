// A terminal's punches downloaded and registered against the same punches
// registered through the engine directly, each on a seeded copy prepared
// alike, on the test server. Run after eval "$(scripts/test-firebird DIR PORT)":
//   download_bench [EMPLOYEES] [DAYS]
// (default 125 employees x 20 working days x 4 punches = 10,000 punches).
#include <soci/soci.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BaseCalculo.h"
#include "PunchDownload.h"
#include "TerminalEmulator.h"

using namespace marvek;

namespace {

int Arg(int argc, char** argv, int i, int fallback) { return argc > i ? std::atoi(argv[i]) : fallback; }

const DateTime kFirst = DateTime::FromParts(2024, 3, 4);

void Prepare(test::BaseCalculo& base, int employees, int dates) {
  const int plan = base.CreaPlan(base.CreaHorario({}), kFirst, dates);
  for (int e = 1; e <= employees; ++e) {
    test::Empleado employee;
    employee.Clave = e;
    employee.Plan = plan;
    base.CreaEmpleado(employee);
  }
}

// Whole minutes: the black-and-white record carries no seconds.
std::vector<zkem::AttRecord> Punches(int employees, int days) {
  std::vector<zkem::AttRecord> punches;
  auto add = [&](int e, const DateTime& t) {
    punches.push_back({std::to_string(e), 1, 0, {t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(), 0}, 0});
  };
  for (int worked = 0, d = 0; worked < days; ++d) {
    const DateTime day = kFirst.AddDays(d);
    if (day.DayOfTheWeek() >= 6) continue;
    ++worked;
    for (int e = 1; e <= employees; ++e) {
      const int jitter = (e * 7 + d * 3) % 20;
      add(e, day.AddHours(8).AddMinutes(50 + jitter));
      add(e, day.AddHours(14).AddMinutes(jitter / 4));
      add(e, day.AddHours(14).AddMinutes(55 + jitter / 4));
      add(e, day.AddHours(18).AddMinutes(jitter));
    }
  }
  return punches;
}

template <class F>
double Seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int employees = Arg(argc, argv, 1, 125);
  const int days = Arg(argc, argv, 2, 20);
  try {
    const std::vector<zkem::AttRecord> punches = Punches(employees, days);
    test::BaseCalculo direct, downloaded;
    Prepare(direct, employees, 2 * days);
    Prepare(downloaded, employees, 2 * days);

    TRecordTerminal terminal;
    terminal.Serial = "EMUBW00001";
    terminal.Modelo = "EMU-BW";
    terminal.IP = "127.0.0.1";
    terminal.Estacion = 1;
    const double engineSeconds = Seconds([&] {
      for (const auto& p : punches)
        direct.Motor().RegistraChecada(std::stoi(p.enrollNumber), terminal,
                                       DateTime::FromParts(p.time.year, p.time.month, p.time.day, p.time.hour,
                                                           p.time.minute),
                                       origen::kSdk);
    });

    zkem::emulator::TerminalState state = zkem::emulator::ExampleState(false);
    state.address = "127.0.0.1";
    state.port = 0;
    state.punchCapacity = static_cast<int>(punches.size()) + 10;
    state.punches = punches;
    zkem::emulator::TerminalEmulator emu(std::move(state));
    emu.Start();
    zkteco::PunchDownload download(downloaded.Sql(), {});
    zkteco::DownloadRange all;
    all.leerTodos = true;
    zkteco::TerminalRead read;
    const double downloadSeconds = Seconds([&] { read = download.LeeAttLogs(emu.Address(), emu.Port(), 1, 1, all); });

    const double n = static_cast<double>(punches.size());
    std::printf("punches: %zu (%d employees x %d days x 4); read %d, new %d (direct: %d)\n", punches.size(), employees,
                days, read.leidos, read.nuevos, direct.Cuenta("from Checadas"));
    std::printf("engine directly:        %.0f punches/s\n", n / engineSeconds);
    std::printf("download and register:  %.0f punches/s\n", n / downloadSeconds);
    std::printf("ratio (download time / engine time): %.2f\n", downloadSeconds / engineSeconds);
    return read.code == zkteco::kLeidoOk ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "download_bench: %s\n", e.what());
    return 1;
  }
}
