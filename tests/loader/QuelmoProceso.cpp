#include "QuelmoProceso.h"

#include <fcntl.h>
#include <signal.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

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

// Without these an administrator's process reads files whatever their
// permissions say; the program started next is left without them.
bool DejaPrivilegiosDeLectura() {
  __user_cap_header_struct cabecera{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct datos[2] = {};
  if (::syscall(SYS_capget, &cabecera, datos) != 0) return false;
  datos[0].inheritable = datos[1].inheritable = 0;
  return ::syscall(SYS_capset, &cabecera, datos) == 0 &&
         ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) == 0 &&
         ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 &&
         ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0;
}

// In the child: its standard files, then the program. Only calls that are
// safe between fork and exec.
[[noreturn]] void Ejecuta(const char* programa, char* const* argv, const char* entrada, const char* errores,
                          bool sinPrivilegiosDeLectura) {
  const int in = ::open(entrada, O_RDONLY), out = ::open("/dev/null", O_WRONLY),
            err = ::open(errores, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0) ::_exit(126);
  ::dup2(in, STDIN_FILENO);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  if (sinPrivilegiosDeLectura && ::geteuid() == 0 && !DejaPrivilegiosDeLectura()) ::_exit(kSinPrivilegios);
  ::execv(programa, argv);
  ::_exit(127);
}

}  // namespace

SalidaPrograma CorrePrograma(const std::string& binario, const TempDir& carpeta,
                             const std::vector<std::string>& argumentos, const std::string& entrada,
                             bool sinPrivilegiosDeLectura) {
  const std::string programa = carpeta.File(std::filesystem::path(binario).filename().string());
  if (!std::filesystem::exists(programa)) std::filesystem::create_symlink(binario, programa);
  carpeta.Write("programa.in", entrada);
  const std::string rutaEntrada = carpeta.File("programa.in"), errores = carpeta.File("programa.err");
  std::vector<std::string> textos{programa};
  textos.insert(textos.end(), argumentos.begin(), argumentos.end());
  std::vector<char*> argv;
  for (auto& t : textos) argv.push_back(t.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("no se pudo iniciar " + programa);
  if (pid == 0) Ejecuta(programa.c_str(), argv.data(), rutaEntrada.c_str(), errores.c_str(), sinPrivilegiosDeLectura);
  SalidaPrograma salida;
  salida.Codigo = Espera(pid);
  salida.Errores = carpeta.Read("programa.err");
  return salida;
}

}  // namespace marvek::test
