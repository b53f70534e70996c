// The lines of a text that a terminal or a kept copy of its batch hands over.
// Terminals and the tools that stand in for them end lines with LF, CR LF or
// CR alone, and some put a byte-order mark in front: all of them read alike,
// whether the text comes in a request's body or in a file.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace marvek {

// Reads a stream line by line, without the line ends; a leading UTF-8
// byte-order mark is no part of the first line. A text that ends with a line
// end gives no empty line after it.
class LectorDeLineas {
public:
  explicit LectorDeLineas(std::istream& in) : in_(in) {}
  // False, with the stream at its end, when no line is left.
  bool Siguiente(std::string& linea);

private:
  std::istream& in_;
  bool primera_ = true;
};

// Every line of the text, empty ones included, read as LectorDeLineas reads.
std::vector<std::string> LineasDelTexto(std::string_view texto);

}  // namespace marvek
