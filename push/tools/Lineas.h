// The lines of a body that a terminal uploads. Terminals and the tools that
// stand in for them end lines with LF, CR LF or CR alone, and some put a
// byte-order mark in front: all of them read alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marvek::push {

// The lines without their ends, empty ones included (a body that ends with a
// line end gives no empty line after it); a leading UTF-8 byte-order mark is
// no part of the first line.
std::vector<std::string> LineasDelCuerpo(std::string_view body);

}  // namespace marvek::push
