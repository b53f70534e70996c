/*
 * Gives the windows message boxes, status text access, conversions between DateTime and the
 * toolkit's values, and guarded database work. Writes go through EnTransaccion and reads through
 * Lectura: both first commit the session, then run the caller's work, and turn a std::exception
 * into a log entry and false. The key helpers and row readers catch nothing themselves, so an
 * exception from them passes to their caller.
 */
#include "ModuleWindow.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "CreateSchema.h"
#include "MainMarvek.h"
#include "MainState.h"
#include "ui/Ui.h"

namespace marvek {

void InfoBox(const std::string& text, const std::string& title) { ui::MessageInformation(text, title); }

void ErrorBox(const std::string& text, const std::string& title) { ui::MessageError(text, title); }

bool RangoDeFechasValido(const DateTime& desde, const DateTime& hasta, const std::string& title) {
  // Equal ends pass, so a range of a single day is valid.
  if (hasta >= desde) return true;
  ErrorBox("Error en el rango de fechas", title);
  return false;
}

bool AskYesNoNo(const std::string& text, ui::MessageKind icon) {
  return ui::AskYesNo(text, kTituloMarvek, ui::Answer::No, icon) == ui::Answer::Yes;
}

void SetMainStatus(const std::string& text) {
  if (TfrmMainMarvek* main = TfrmMainMarvek::Instance()) main->dxStatusBar->SetPanelText(0, text);
}

std::string MainStatus() {
  TfrmMainMarvek* main = TfrmMainMarvek::Instance();
  return main ? main->dxStatusBar->PanelText(0) : std::string();
}

ui::Date ToUiDate(const DateTime& value) { return {value.Year(), value.Month(), value.Day()}; }

ui::Time ToUiTime(const DateTime& value) { return {value.Hour(), value.Minute(), value.Second()}; }

DateTime FromUiDate(const ui::Date& date) {
  // Parts that form no date give 1899-12-30, the same value DateAt returns for a null column.
  return DateTime::TryFromParts(date.year, date.month, date.day).value_or(DateTime::FromParts(1899, 12, 30));
}

DateTime FromUiTime(const ui::Time& time) {
  return DateTime::FromParts(1899, 12, 30, time.hour, time.minute, time.second);
}

std::string HoraTexto(const DateTime& value) { return value.Format("HH:mm"); }

ui::Moment ToUiMoment(const DateTime& value) { return {ToUiDate(value), ToUiTime(value)}; }

bool EnTransaccion(soci::session& db, std::string_view module, std::string_view message,
                   const std::function<void()>& work) {
  try {
    // The session keeps a transaction open between statements; ending it gives the write a fresh snapshot.
    db.commit();
    // If work throws, tr goes out of scope uncommitted and rolls back before the handler below
    // writes the log.
    soci::transaction tr(db);
    work();
    tr.commit();
    return true;
  } catch (const std::exception& e) {
    RegistraError(module, message, schema::ErrorText(e));
    return false;
  }
}

bool Lectura(MainState& state, std::string_view module, std::string_view message, const std::function<void()>& work) {
  try {
    // This commits whatever the session holds open, so calling Lectura inside EnTransaccion's work
    // on the same session would make the writes done so far permanent and end that transaction
    // early.
    state.Session().commit();
    work();
    return true;
  } catch (const std::exception& e) {
    RegistraError(module, message, schema::ErrorText(e));
    return false;
  }
}

bool ExisteClaveEn(soci::session& db, std::string_view table, std::string_view keyColumn, int clave) {
  int n = 0;
  db << "Select Count(*) From " + std::string(table) + " Where " + std::string(keyColumn) + " = :Clave",
      soci::use(clave, "Clave"), soci::into(n);
  return n > 0;
}

int SiguienteClaveEn(soci::session& db, std::string_view table, std::string_view keyColumn) {
  int next = 1;
  // Keys 1, 2 and 7 give 8, so gaps are not filled. Max is null on an empty table; Coalesce turns
  // that into 0 and the result is 1.
  db << "Select Coalesce(Max(" + std::string(keyColumn) + "), 0) + 1 From " + std::string(table), soci::into(next);
  return next;
}

int IntAt(const soci::row& row, std::size_t column) {
  if (row.get_indicator(column) == soci::i_null) return 0;
  // SOCI throws when get names a type that does not match the column, so the value is read by its
  // reported type and then converted: a double of 7.9 gives 7, the text "12abc" gives 12.
  switch (row.get_properties(column).get_data_type()) {
    case soci::dt_integer:
      return row.get<int>(column);
    case soci::dt_long_long:
      return static_cast<int>(row.get<long long>(column));
    case soci::dt_unsigned_long_long:
      return static_cast<int>(row.get<unsigned long long>(column));
    case soci::dt_double:
      return static_cast<int>(row.get<double>(column));
    case soci::dt_string:
      return std::atoi(row.get<std::string>(column).c_str());
    default:
      return 0;
  }
}

std::string TextAt(const soci::row& row, std::size_t column) {
  if (row.get_indicator(column) == soci::i_null) return {};
  return row.get<std::string>(column);
}

DateTime DateAt(const soci::row& row, std::size_t column) {
  if (row.get_indicator(column) == soci::i_null) return DateTime::FromParts(1899, 12, 30);
  const std::tm tm = row.get<std::tm>(column);
  // A TIME column comes without a date: it stands on the day the tables keep times on.
  if (tm.tm_mday == 0) return DateTime::FromParts(1899, 12, 30, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return DateTime::FromTm(tm);
}

}  // namespace marvek
