// zkem-emulator: emulated terminals on loopback addresses for demonstrations.
//   zkem-emulator STATE...          serve each state file (its address and port lines)
//   zkem-emulator --example FILE [--colour] [--address A] [--port N]
//                                   write a sample state file
// The help also tells the form of a punch line, the file's way of giving a terminal its punches.
// On SIGINT or SIGTERM every terminal's state is saved back to its file.
#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "TerminalEmulator.h"

using namespace marvek::zkem::emulator;

namespace {

int WriteExample(const std::vector<std::string>& args) {
  bool colour = false;
  std::string file, address = "127.0.0.1";
  int port = 4370;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--colour") colour = true;
    else if (args[i] == "--address" && i + 1 < args.size()) address = args[++i];
    else if (args[i] == "--port" && i + 1 < args.size()) port = std::stoi(args[++i]);
    else file = args[i];
  }
  if (file.empty()) {
    std::cerr << "zkem-emulator --example FILE [--colour] [--address A] [--port N]\n";
    return 2;
  }
  SaveState(ExampleStateAt(colour, address, port), file);
  return 0;
}

constexpr const char* kUsage =
    "zkem-emulator STATE...          serve each state file (its address and port lines)\n"
    "zkem-emulator --example FILE [--colour] [--address A] [--port N]\n"
    "                                write a sample state file\n"
    "A state file gives the terminal its punches, one line each, the fields separated by tabs:\n"
    "  punch <pin> <verify> <state> <yyyy/MM/dd HH:mm:ss> <workcode>\n"
    "  pin: the user's enrol number; verify: how the user was identified (1 fingerprint,\n"
    "  3 password, 4 card, 15 face); state: the terminal's punch state, the function key\n"
    "  pressed (0 for F1 up to 7 for F8; 0 when none); workcode: 0 when none.\n"
    "  Marvek tells entry, lunch and exit by the time and the schedule, whatever the state.\n"
    "On SIGINT or SIGTERM every terminal's state is saved back to its file.\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    std::cout << kUsage;
    return 0;
  }
  try {
    if (args[0] == "--example") return WriteExample({args.begin() + 1, args.end()});
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::vector<std::unique_ptr<TerminalEmulator>> terminals;
    for (const auto& file : args) {
      terminals.push_back(std::make_unique<TerminalEmulator>(LoadState(file)));
      terminals.back()->Start();
      std::cout << file << ": " << terminals.back()->Address() << ":" << terminals.back()->Port() << std::endl;
    }
    int received = 0;
    sigwait(&signals, &received);
    for (std::size_t i = 0; i < terminals.size(); ++i) {
      terminals[i]->Stop();
      SaveState(terminals[i]->Snapshot(), args[i]);
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "zkem-emulator: " << e.what() << "\n";
    return 1;
  }
}
