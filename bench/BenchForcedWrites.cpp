#include "BenchForcedWrites.h"

#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace marvek::test {

void ForcedWritesOff(const ConnectionParams& db) {
  std::vector<std::string> args = {"gfix",          "-write",   "async", "-user", db.user, "-password",
                                   db.password,     db.server + "/" + std::to_string(db.port) + ":" + db.database};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "gfix", nullptr, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("gfix no se pudo iniciar");
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("gfix -write async falló");
}

}  // namespace marvek::test
