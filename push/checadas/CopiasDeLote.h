// The copies of punch batches that verbose mode keeps in tmp for the console
// loader (QZ_<n>.dat) are kept for a bounded time and number, so that a
// server left in verbose mode does not fill the disk.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>

namespace marvek::push {

inline constexpr std::chrono::hours kVidaDeCopias{24 * 7};
inline constexpr std::size_t kMaximoDeCopias = 10000;

// Removes from the folder the batch copies older than kVidaDeCopias, then the
// oldest ones beyond kMaximoDeCopias. Other files are never touched.
void PodaCopiasDeLote(const std::filesystem::path& folder);

}  // namespace marvek::push
