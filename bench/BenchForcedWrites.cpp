#include "BenchForcedWrites.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace marvek::test {

void ForcedWritesOff(const ConnectionParams& db) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The password goes by the environment, never on a command line.
    ::setenv("ISC_USER", db.user.c_str(), 1);
    ::setenv("ISC_PASSWORD", db.password.c_str(), 1);
    const std::string target = db.Service();
    ::execlp("gfix", "gfix", "-write", "async", target.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("gfix -write async failed");
}

}  // namespace marvek::test
