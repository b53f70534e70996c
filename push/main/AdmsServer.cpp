#include "main/AdmsServer.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "Clock.h"
#include "ConsolePassword.h"
#include "Settings.h"
#include "data/Pool.h"
#include "data/SettingsFile.h"
#include "main/Frame.h"
#include "main/HttpServer.h"
#include "main/Routes.h"
#include "main/ServerContext.h"
#include "main/StopSignals.h"
#include "tools/Bitacora.h"

namespace marvek::push {
namespace {

constexpr auto kShutdownGrace = std::chrono::seconds(5);

// Set once, waited for once: the shutdown route's answer has gone out, or the
// listener ended on its own.
class Latch {
public:
  void Set() {
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = true;
    changed_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return set_; });
  }
  bool WaitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_until(lock, deadline, [this] { return set_; });
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool set_ = false;
};

bool ReadPassword(std::istream& startChannel, std::string& password) {
  return ReadPasswordLine(startChannel, "Contraseña de la base de datos: ", password) && !password.empty();
}

void FixTestClock() {
  const char* fixed = std::getenv(kTestClockVariable);
  if (fixed == nullptr || *fixed == '\0') return;
  try {
    SetClock(DateTime::Parse(fixed));
  } catch (const std::exception& e) {
    std::cerr << kTestClockVariable << ": " << e.what() << std::endl;
  }
}

std::unique_ptr<ConnectionPool> CreatePool(const std::string& password) {
  const auto file = FindSettingsFile(std::filesystem::current_path());
  if (!file) {
    std::cout << "Error al conectarse con la DB" << std::endl;
    return nullptr;
  }
  return std::make_unique<ConnectionPool>(DatabaseSettings(*file, password));
}

int ParsePort(const std::string& text) {
  const int port = ToIntDef(text, -1);
  return port >= 0 && port <= 65535 ? port : -1;
}

std::string Stamp() { return Now().Format("yyyy/MM/dd HH:mm:ss"); }

}  // namespace

ServerSettings ReadServerSettings() {
  ServerSettings settings;
  const auto file = FindSettingsFile(std::filesystem::current_path());
  if (!file) {
    std::cout << "Error al configurar el servidor, se usuara el puerto 5000 por default"
              << " open marvek.ini: no existe el archivo" << std::endl;
    return settings;
  }
  const marvek::Settings ini(file->string());
  settings.port = ini.Get("Server", "Port", kDefaultPort);
  settings.verbose = ini.Get("Server", "Verbose") == "1";
  settings.checadasPorTransaccion = ChecadasPorTransaccion(*file);
  return settings;
}

namespace {

// After the stop: requests in their handlers and batches on their tasks get
// their time; idle keep-alive connections hold the listener a little longer
// and are not waited for: the process then ends at once. The exit status.
int EndProcess(ServerContext& ctx, Latch& listenerDone, std::thread& listener, bool stoppedByRoute) {
  const auto deadline = std::chrono::steady_clock::now() + kShutdownGrace;
  const bool requestsDone = ctx.requests.WaitForZero(deadline);
  const bool batchesDone = ctx.batches.WaitForZero(deadline);
  if (!requestsDone || !batchesDone)
    std::cout << "El servidor de MarvekADMS no se pudo detener: " << ctx.requests.Count() << " peticiones y "
              << ctx.batches.Count() << " lotes seguían en curso después de 5 segundos" << std::endl;
  const int status = stoppedByRoute ? 0 : 1;
  if (requestsDone && batchesDone &&
      listenerDone.WaitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(200))) {
    listener.join();
    return status;
  }
  std::cout.flush();
  std::cerr.flush();
  std::_Exit(status);
}

}  // namespace

int RunMarvekADMS(std::istream& startChannel) {
  std::string password;
  if (!ReadPassword(startChannel, password)) {
    std::cerr << "MarvekADMS: falta la contraseña de la base de datos en la entrada estándar" << std::endl;
    return 2;
  }
  FixTestClock();
  // Standard error may be a pipe to the manager that started us: its end must not end the server.
  std::signal(SIGPIPE, SIG_IGN);

  ServerContext ctx;
  ctx.workFolder = std::filesystem::current_path();
  const std::unique_ptr<ConnectionPool> pool = CreatePool(password);
  password.assign(password.size(), '\0');
  ctx.db = pool.get();
  const ServerSettings settings = ReadServerSettings();
  ctx.verbose = settings.verbose;
  ctx.checadasPorTransaccion = settings.checadasPorTransaccion;

  AdmsHttpServer server;
  RegisterRoutes(server, ctx, RouteTable());
  Latch stop;
  const StopSignals signals([&ctx, &stop] {
    ctx.stopRequested = true;
    stop.Set();
  });
  server.set_logger([&ctx, &stop](const httplib::Request& req, const httplib::Response& res) {
    LogIfTooLarge(req, res);
    // The logger runs after the answer has been written: only then may the stop begin.
    if (req.path == kShutdownPath && ctx.stopRequested) stop.Set();
  });

  // The listening line comes only once the port is ours; whoever started the
  // server reads the reason of a failed start from standard error.
  const int port = ParsePort(settings.port);
  if (const std::string failure = port < 0 ? "el puerto no es válido" : server.BindToPort("0.0.0.0", port);
      !failure.empty()) {
    const std::string line = "No se pudo escuchar en el puerto " + settings.port + ": " + failure;
    std::cerr << Stamp() << " MarvekADMS " << line << std::endl;
    if (ctx.verbose) Bitacora("Servidor ADMS " + line);
    return 1;
  }
  std::cerr << Stamp() << " MarvekADMS escuchando en el puerto " << settings.port << " ..." << std::endl;
  if (ctx.verbose) Bitacora("Servidor ADMS escuchando en el puerto " + settings.port);

  Latch listenerDone;
  std::thread listener([&] {
    server.listen_after_bind();
    listenerDone.Set();
    stop.Set();
  });
  stop.Wait();
  server.stop();
  return EndProcess(ctx, listenerDone, listener, ctx.stopRequested);
}

}  // namespace marvek::push
