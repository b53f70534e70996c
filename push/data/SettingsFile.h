// marvek.ini in the push server's working folder, read at start only. It
// holds no password: that comes with the start, on standard input.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "CargaDeChecadas.h"
#include "Database.h"

namespace marvek::push {

// The settings file of a folder, its name matched without regard to case
// ("marvek.ini" preferred when several match); empty when there is none.
std::optional<std::filesystem::path> FindSettingsFile(const std::filesystem::path& folder);

// The Firebird section with the given password and the suite's role; a blank Server is
// "localhost", a blank or unreadable Port the Firebird default.
ConnectionParams DatabaseSettings(const std::filesystem::path& settingsFile, const std::string& password);

// How many punches of a batch go into one commit, as the desktop programs read it.
inline constexpr int kChecadasPorTransaccion = kChecadasPorTransaccionPredeterminadas;
// Key PorTransaccion of section Checadas; a missing, unreadable or non-positive value gives the default.
int ChecadasPorTransaccion(const std::filesystem::path& settingsFile);

}  // namespace marvek::push
