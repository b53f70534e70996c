// Appends one line to a text file, opening and closing it each time so that
// several programs can write the same file in turn.
#pragma once

#include <string>
#include <string_view>

namespace marvek {

// Creates the folder and the file when missing. Returns false on any failure;
// never throws.
bool AppendLine(const std::string& folder, const std::string& fileName, const std::string& bytes,
                const char* lineEnd);

// The text with each line feed and carriage return made a blank, so that a
// log entry stays one line even when a database message runs over several,
// and every other control byte but TAB written as \xNN: a body sent in UTF-16
// or as binary leaves no NUL bytes in the log.
std::string BitacoraUnaLinea(std::string_view text);

}  // namespace marvek
