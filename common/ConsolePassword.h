// A password read from a console program's standard input: when a person
// types it at a terminal, after a prompt on standard error and without echo;
// from a pipe or a file (a starting program, a script), silently as a line.
#pragma once

#include <istream>
#include <string>

namespace marvek {

// One line without its line end (and a carriage return before it); false
// when the input ended before a line. The prompt and the echo switch apply
// only when `in` is std::cin and standard input is a terminal.
bool ReadPasswordLine(std::istream& in, const std::string& prompt, std::string& password);

}  // namespace marvek
