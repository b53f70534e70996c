// One stream out of an OLE2 compound file held in memory, read with every
// sector number, chain and size checked against the file, so that a
// damaged or hostile file ends in SheetError and never reads outside it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marvek::sheets {

// The bytes of the stream named name (in any case). Throws SheetError naming path
// when the file is no compound file, is damaged or has no such stream.
std::vector<std::uint8_t> ReadCompoundStream(const std::vector<std::uint8_t>& file, std::u16string_view name,
                                             const std::string& path);

}  // namespace marvek::sheets
