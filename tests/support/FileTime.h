// Dating a file so that the programs a test starts read the age it meant.
#pragma once

#include <filesystem>

namespace marvek::test {

// Dates the file so that this process reads `when` back. A test clock moved
// to another day stores a given time as it stands but shows every file's time
// moved by its own offset; a file dated so shows the same age to the programs
// the test starts, whose offsets differ from this one's by their start only.
void DateFile(const std::filesystem::path& file, std::filesystem::file_time_type when);

}  // namespace marvek::test
