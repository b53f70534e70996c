// What the planning and attendance windows share: the boxes titled "Marvek",
// the main window's status text, date conversions between the toolkit and
// the suite, and the one way a window's write runs: in one transaction,
// rolled back and logged when it fails.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "DateTime.h"
#include "ui/Backend.h"
#include "ui/Value.h"

namespace soci {
class session;
class row;
}  // namespace soci

namespace marvek {

class MainState;

inline constexpr const char* kTituloMarvek = "Marvek";

void InfoBox(const std::string& text, const std::string& title = kTituloMarvek);
void ErrorBox(const std::string& text, const std::string& title = kTituloMarvek);
// Whether a date range runs forwards; an end before the start shows the error box
// "Error en el rango de fechas" under the title and gives false.
bool RangoDeFechasValido(const DateTime& desde, const DateTime& hasta, const std::string& title = kTituloMarvek);
// Yes/No with No preselected; true for Yes.
bool AskYesNoNo(const std::string& text, ui::MessageKind icon = ui::MessageKind::Question);

// Panel 0 of the main window's status bar, when the main window exists.
void SetMainStatus(const std::string& text);
std::string MainStatus();

ui::Date ToUiDate(const DateTime& value);
ui::Time ToUiTime(const DateTime& value);
DateTime FromUiDate(const ui::Date& date);
DateTime FromUiTime(const ui::Time& time);
// A time of day as the lists show it: "HH:mm".
std::string HoraTexto(const DateTime& value);
// The moment a grid cell shows for a date and a time of day.
ui::Moment ToUiMoment(const DateTime& value);

// Runs work in one transaction of the session, begun on a fresh view of
// the database. A failure rolls it back,
// writes "|module|message|Error: |" and the exception's text to the text
// log and gives false.
bool EnTransaccion(soci::session& db, std::string_view module, std::string_view message,
                   const std::function<void()>& work);
// Runs a read on a fresh view of the database (the session's idle
// transaction is ended first, so that others' commits are seen); a failure
// is logged in the same way and gives false.
bool Lectura(MainState& state, std::string_view module, std::string_view message, const std::function<void()>& work);

// A value read the same way; the fallback when the read fails.
template <class T, class F>
T Leido(MainState& state, std::string_view module, std::string_view message, T fallback, F read) {
  T value = fallback;
  if (!Lectura(state, module, message, [&] { value = read(); })) return fallback;
  return value;
}

// Catalogue keys of a table (fixed names of our own, never operator input):
// whether a key exists, and the largest key plus 1 (1 for an empty table).
bool ExisteClaveEn(soci::session& db, std::string_view table, std::string_view keyColumn, int clave);
int SiguienteClaveEn(soci::session& db, std::string_view table, std::string_view keyColumn);

// Column values of a row read by position; null reads as 0, empty text or the start of time.
int IntAt(const soci::row& row, std::size_t column);
std::string TextAt(const soci::row& row, std::size_t column);
DateTime DateAt(const soci::row& row, std::size_t column);

}  // namespace marvek
