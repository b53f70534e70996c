/*
 * Keeps the chosen station in a row of labels and opens connections from what they show.
 * TraeEstacion fills them from the Terminales table, and Connect reads station, address and port
 * back from them, then overwrites model and serial with what the device reports. The captions are
 * therefore working state, not just display: changing or clearing one changes what the next
 * connection uses. The owning window must supply pnlStatus before Connect is called.
 */
#include "ReaderTerminal.h"

#include "Bitacora.h"
#include "TerminalKey.h"
#include "Text.h"
#include "ZkDb.h"
#include "ZkRecords.h"

namespace marvek::zkteco {

ReaderTerminal::ReaderTerminal(ui::Control& parent, const ZkHost& host, std::string moduleWord)
    : host_(host), module_(std::move(moduleWord)) {
  ui::Panel* top = parent.Add<ui::Panel>("pnlTerminal", ui::Layout::Row);
  top->Add<ui::Label>("lblTerminalCaption", "Terminal");
  btnSeleccionaEstaciones = top->Add<ui::Button>("btnSeleccionaEstaciones", "...");
  lblEstacion = top->Add<ui::Label>("lblEstacion");
  lblDescripcion = top->Add<ui::Label>("lblDescripcion");
  ui::Panel* identity = parent.Add<ui::Panel>("pnlIdentidad", ui::Layout::Row);
  // Adds a fixed caption and then the label for the value, and returns the second, which is the
  // one the code updates.
  auto labelled = [&](const char* name, const char* caption) {
    identity->Add<ui::Label>(std::string(name) + "Caption", caption);
    return identity->Add<ui::Label>(name);
  };
  lblIP = labelled("lblIP", "IP:");
  lblPort = labelled("lblPort", "Puerto:");
  lblModelo = labelled("lblModelo", "Modelo:");
  lblSerial = labelled("lblSerial", "Serial:");
  lblFirmWare = labelled("lblFirmWare", "Firmware:");
  lblAlgoritmo = labelled("lblAlgoritmo", "Algoritmo:");
  lblSDKVersion = labelled("lblSDKVersion", "SDK:");
}

void ReaderTerminal::LimpiaEtiquetas() {
  for (ui::Label* label : {lblEstacion, lblDescripcion, lblIP, lblPort, lblModelo, lblSerial, lblFirmWare,
                           lblAlgoritmo, lblSDKVersion})
    label->SetCaption("");
  // The owner creates this label, so it may not exist yet.
  if (pnlStatus) pnlStatus->SetCaption("");
}

// Blank or non-numeric text gives 0, which Connect treats as no station chosen.
int ReaderTerminal::Estacion() const { return zkem::WholeNumber(Trim(lblEstacion->Caption())).value_or(0); }
std::string ReaderTerminal::IP() const { return Trim(lblIP->Caption()); }

bool ReaderTerminal::TraeEstacion(int estacion) {
  if (estacion == 0) {
    ui::MessageInformation("Seleccione una Estación", "Marvek");
    return false;
  }
  // Same order as the columns of the select below, because they are paired by position: Port is
  // value 3 and goes to lblPort.
  ui::Label* labels[] = {lblEstacion, lblDescripcion, lblIP, lblPort, lblModelo, lblSerial};
  Rows rows;
  try {
    rows = Select(host_.state.Session(),
                  "select Estacion, Descripcion, IP, Port, Modelo, Serial from Terminales where Estacion = :Estacion",
                  estacion);
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(module_, "Error al leer la tabla Terminales", e.what()));
    // A failed read is logged and then handled as an unknown station, with the labels cleared.
    rows = {};
  }
  if (rows.values.empty()) {
    // Clearing keeps a later Connect from using the previous station's address.
    for (ui::Label* label : labels) label->SetCaption("");
    ui::MessageInformation("La Estación " + std::to_string(estacion) + " no ha sido registrada", "Marvek");
    return false;
  }
  for (int i = 0; i < 6; ++i) labels[i]->SetCaption(ui::ValueText(rows.values.front()[i]));
  return true;
}

// Returns the identity with the connection left open, so the caller has to end it; no value means
// the reason has already been shown. When usbKey is given, the station and address labels are not
// needed.
std::optional<zkem::TerminalIdentity> ReaderTerminal::Connect(zkem::TerminalConnection& connection,
                                                              const std::string& noAccessText,
                                                              std::optional<int> usbKey) {
  const int estacion = Estacion();
  const std::string ip = IP();
  if (usbKey) {
    if (!connection.OpenUsb(*usbKey)) {
      pnlStatus->SetCaption(zkem::ReaderFailureText(connection.ErrorCode()));
      // A USB connection has no station or address, so the log gets 0 and "USB" in their place.
      EscribeBitacora(zkem::FailureLogLine(module_, connection.ErrorCode(), 0, "USB"));
      return std::nullopt;
    }
  } else if (estacion == 0) {
    ui::MessageInformation("Seleccione una Estación con una IP válida", "Marvek Server");
    return std::nullopt;
  } else if (ip.empty()) {
    ui::MessageInformation("Seleccione una terminal con una IP válida", "Marvek Server");
    return std::nullopt;
  } else {
    const int port = zkem::WholeNumber(Trim(lblPort->Caption())).value_or(0);
    const std::optional<int> key = ConnectionKey(host_.state.Session(), estacion, module_);
    // Stops before connecting when no key can be obtained, instead of trying without one.
    if (!key) {
      pnlStatus->SetCaption(kClaveIlegibleText);
      return std::nullopt;
    }
    if (!connection.Open(ip, port, *key)) {
      pnlStatus->SetCaption(zkem::ReaderFailureText(connection.ErrorCode()));
      EscribeBitacora(zkem::FailureLogLine(module_, connection.ErrorCode(), estacion, ip));
      return std::nullopt;
    }
  }
  const zkem::TerminalIdentity identity = connection.Identify();
  // From here the labels describe the connected device, not the stored record, and CatalogueReader
  // takes the serial for its audit entry from them.
  lblModelo->SetCaption(identity.modelo);
  lblSerial->SetCaption(identity.serial);
  lblFirmWare->SetCaption(identity.productVersion);
  lblSDKVersion->SetCaption(identity.engineVersion);
  lblAlgoritmo->SetCaption(std::to_string(identity.zkAlgoritmo));
  // An empty text means the caller does not need access control, so the check is skipped. On
  // refusal the connection is ended here, but the labels still show which device it was.
  if (!noAccessText.empty() && !connection.HasAccessControl()) {
    connection.End(true);
    pnlStatus->SetCaption(noAccessText);
    return std::nullopt;
  }
  return identity;
}

// Takes station and address from the labels, so they must still be those of the terminal that was
// read.
void ReaderTerminal::LogReadFailure(const std::string& error) const {
  EscribeBitacora(BitacoraEvento({module_, std::to_string(Estacion()), IP(), "Error: " + error}));
}

}  // namespace marvek::zkteco
