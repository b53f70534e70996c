// Starts a program detached from this one: argument vector, no shell, no
// waiting. A bare name is looked up in PATH. False when it could not be
// started (missing, not executable).
#pragma once

#include <string>
#include <vector>

namespace marvek::ui {

bool SpawnDetached(const std::string& program, const std::vector<std::string>& arguments);

// The same, handing the started program some bytes through a pipe that it
// inherits on the descriptor `channelFd`: for what must not travel on the
// command line or in the environment, where other processes could read it.
// The bytes are written only when the program started.
bool SpawnDetachedWithChannel(const std::string& program, const std::vector<std::string>& arguments, int channelFd,
                              const std::string& bytes);

// The same, run in the folder `workFolder` (for programs that read their
// settings from the folder they start in). With `errorRead`, the program's
// standard error is a pipe whose read end (close-on-exec) is handed back
// there, -1 when it did not start: its end of file tells that the program ended.
bool SpawnDetachedWithChannelIn(const std::string& workFolder, const std::string& program,
                                const std::vector<std::string>& arguments, int channelFd, const std::string& bytes,
                                int* errorRead = nullptr);

}  // namespace marvek::ui
