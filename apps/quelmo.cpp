// quelmo MODE FILE: loads one punch file of one terminal and calculates its
// punches. Reports to the text log and standard error; the exit status says
// whether it could.
#include <string>
#include <vector>

#include "AppPath.h"
#include "Quelmo.h"

int main(int argc, char** argv) {
  marvek::SetAppPathFromCommand(argv[0]);
  std::vector<std::string> argumentos;
  for (int i = 1; i < argc; ++i) argumentos.emplace_back(argv[i]);
  return marvek::EjecutaQuelmo(argumentos);
}
