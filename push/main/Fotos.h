// Attendance pictures that terminals upload: their files under tmp and
// the decoding of the uploads that carry them.
#pragma once

#include <string>
#include <string_view>

namespace marvek::push {

// The name a picture is stored under: the part after the last slash or
// backslash; empty when nothing usable is left.
std::string NombreDeFoto(std::string_view name);
// Writes <kFotosDeChecada>/<base name> readable and writable by the server's user only;
// the error, or empty.
std::string saveFilePhoto(const std::string& name, std::string_view bytes, bool verbose);

// A version-2 picture upload: a line "PIN=<file name>", further lines, a zero byte, the picture.
struct FotoSubida {
  std::string nombre;
  std::string_view foto;
};
FotoSubida LeeFotoSubida(std::string_view body);

}  // namespace marvek::push
