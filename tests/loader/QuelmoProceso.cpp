#include "QuelmoProceso.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace marvek::test {

namespace {

constexpr auto kPlazo = std::chrono::seconds(60);

int Espera(pid_t pid) {
  const auto limite = std::chrono::steady_clock::now() + kPlazo;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > limite) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

SalidaPrograma CorrePrograma(const std::string& binario, const TempDir& carpeta,
                             const std::vector<std::string>& argumentos, const std::string& entrada) {
  const std::string programa = carpeta.File(std::filesystem::path(binario).filename().string());
  if (!std::filesystem::exists(programa)) std::filesystem::create_symlink(binario, programa);
  carpeta.Write("programa.in", entrada);
  const std::string rutaEntrada = carpeta.File("programa.in"), errores = carpeta.File("programa.err");
  std::vector<std::string> textos{programa};
  textos.insert(textos.end(), argumentos.begin(), argumentos.end());
  std::vector<char*> argv;
  for (auto& t : textos) argv.push_back(t.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  posix_spawn_file_actions_addopen(&acciones, STDIN_FILENO, rutaEntrada.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&acciones, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&acciones, STDERR_FILENO, errores.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, programa.c_str(), &acciones, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acciones);
  if (rc != 0) throw std::runtime_error("no se pudo iniciar " + programa);
  SalidaPrograma salida;
  salida.Codigo = Espera(pid);
  salida.Errores = carpeta.Read("programa.err");
  return salida;
}

}  // namespace marvek::test
