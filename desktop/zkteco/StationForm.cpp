/*
 * Holds the steps the station windows have in common, working only on the values and controls
 * passed in and keeping nothing between calls. StationSaveChecks and DeleteStation show their own
 * messages, so a caller needs only the bool. ReadModelAndSerial returns nothing and reports
 * through the edits and the status line.
 */
#include "StationForm.h"

#include "TerminalConnection.h"
#include "Text.h"

namespace marvek::zkteco {
namespace {
constexpr const char* kTitle = "Estaciones";
}

// For the name "IP" the panel becomes pnlIP and the label lblIPCaption. The suffix keeps the label
// apart from a window's own one, such as lblEstacion in the Estacion row.
ui::Panel* StationRow(ui::Control& parent, const char* name, const char* caption) {
  ui::Panel* row = parent.Add<ui::Panel>(std::string("pnl") + name, ui::Layout::Row);
  row->Add<ui::Label>(std::string("lbl") + name + "Caption", caption)->SetWidth(110);
  return row;
}

bool StationSaveChecks(int estacion, const std::string& descripcion, const std::string& ip, const std::string& serial) {
  // All four conditions are worked out first, and the order of the table decides which message
  // shows. The address comes before the serial because the serial is read from the terminal at
  // that address.
  const struct {
    bool fails;
    const char* text;
    const char* title;
  } checks[] = {{estacion == 0, "Para registrar una nueva estación oprima el botón Nuevo", kTitle},
                {Trim(descripcion).empty(), "Falta la descripción", kTitle},
                {Trim(ip).empty(), "Falta la IP", "Marvek"},
                {Trim(serial).empty(), "Oprima el botón \"Leer datos de la Terminal\"", kTitle}};
  for (const auto& c : checks)
    if (c.fails) {
      ui::MessageInformation(c.text, c.title);
      return false;
    }
  return true;
}

bool DeleteStation(int estacion, bool exists, const std::function<bool()>& del, ui::Label& status) {
  if (estacion == 0) {
    ui::MessageInformation("Seleccione la estación que desea suprimir", kTitle);
    return false;
  }
  // The caller looks up exists before the question is asked; del runs only after a Yes.
  if (!exists) {
    ui::MessageInformation("La estación ya ha sido suprimida o no existe", kTitle);
    return false;
  }
  if (ui::AskYesNo("¿Desea suprimir este registro de la DB?", kTitle, ui::Answer::No) != ui::Answer::Yes) return false;
  if (!del()) {
    ui::MessageError("Error al suprimir la estación, consulte la bitácora", kTitle);
    return false;
  }
  status.SetCaption("¡Se suprimió la Terminal de la DB!");
  return true;
}

void ReadModelAndSerial(const ZkHost& host, const std::string& ip, int port, int key, ui::Edit& serial,
                        ui::Edit& modelo, ui::Label& status) {
  zkem::TerminalConnection connection(host.NewSdk());
  if (!connection.Open(ip, port, key)) {
    // A refused key gets its own message; other failures show the error code.
    status.SetCaption(connection.KeyRefused() ? "Terminal protegida por password de seguridad"
                                              : "No se pudo establecer la conexión con la terminal Código de Error = " +
                                                    std::to_string(connection.ErrorCode()));
    return;
  }
  connection.Lock();
  std::string text;
  if (connection.Sdk().GetSerialNumber(1, text)) serial.SetText(text);
  if (connection.Sdk().GetProductCode(1, text)) modelo.SetText(text);
  status.SetCaption("Se leyó Modelo y Serial de la Terminal");
  connection.End(false);
}

}  // namespace marvek::zkteco
