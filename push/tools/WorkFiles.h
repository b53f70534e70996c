// Files of the push server's working folder (the folder it was started in):
// tmp (copies of uploads, batch files, and the pictures in folders of their
// own), info (one INFO_<serial>.txt per terminal) and test (the stored test
// batch). Failures go to standard
// output only; callers are told nothing, as the protocol handlers go on.
#pragma once

#include <string>
#include <string_view>

namespace marvek::push {

// A plain file name that stays in its folder: no separator, not "." or "..".
bool IsPlainFileName(std::string_view name);
// Writes all of content to the open file; the error of the write that stopped short, or empty.
std::string WriteWhole(int fd, std::string_view content);

// Pictures are named by the terminal that sends them: each kind has a folder
// of its own under tmp, where no work file of the server lies, so that a name
// can only ever replace another picture of its kind.
inline constexpr const char* kFotosDeChecada = "tmp/fotos";      // attendance pictures
inline constexpr const char* kFotosDeUsuario = "tmp/usuarios";   // users' pictures

// Writes tmp/<name>, replacing an older file of that name.
void SaveFile(const std::string& name, std::string_view content);
// Writes a user's picture as kFotosDeUsuario/<name>, replacing an older one of that name.
void SaveUserPicture(const std::string& name, std::string_view content);
// Writes info/<name>, replacing an older file of that name.
void SaveFileInfo(const std::string& name, std::string_view content);
// The whole of test/<name>; empty when it cannot be read.
std::string ReadFile(const std::string& name);
// Whether the working folder followed by path (which starts with "/", as in
// "/info/INFO_<serial>.txt") names a file. Only "no such file" counts as
// missing; a path that would leave the working folder counts as missing too.
bool FileExists(const std::string& path);

}  // namespace marvek::push
