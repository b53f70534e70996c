// The terminal batch grid of the terminal chores: every registered terminal
// with a tick and a status per row, the "Sel" box that ticks them all, a run
// over the ticked rows in grid order that looks at the cancel flag before
// each terminal, and the connection every chore opens with the station's key.
// Each chore window owns one and supplies its work on one terminal.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TerminalConnection.h"
#include "TerminalKey.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

// Result codes of a chore on one terminal.
inline constexpr int kChoreOk = 0;
inline constexpr int kChoreSinConexion = 3;
inline constexpr int kChoreProtegida = 4;
inline constexpr int kChoreError = -1;

// "OK", "Sin conexión", "Terminal Protegida por password" or "Error".
std::string ChoreStatusText(int code);

struct BatchTerminal {
  int row = 0;
  std::string ip;
  int port = 0;
  int estacion = 0;
};

enum class BatchOutcome { Done, NoneTicked, Cancelled, Failed };

// Where the grid's terminals come from: a select of station, description,
// address, port, model and serial (in that order), the captions of those
// columns, and the stored key text of a station (empty: none), which throws
// when the row cannot be read or the key cannot be deciphered.
struct BatchSource {
  std::string sql;
  std::vector<std::string> captions;
  std::function<std::string(soci::session&, int estacion)> storedKey;
};
// The attendance terminals of the registry.
BatchSource RegistryTerminals();
// The registry's terminals reached over the network (a USB one has "USB" in its address).
BatchSource NetworkTerminals();

class TerminalBatch {
public:
  // Builds the "Sel" box, the grid, "Cancelar" and the status line into parent.
  TerminalBatch(ui::Control& parent, const ZkHost& host, std::string moduleWord,
                BatchSource source = RegistryTerminals());

  ui::CheckBox* cbSelTerminales = nullptr;
  ui::Grid* gcTerminales = nullptr;
  ui::Button* btnCancelar = nullptr;
  ui::Label* pnlStatus = nullptr;
  bool bCancelar = false;

  static constexpr int kSel = 0, kStatus = 1, kEstacion = 2, kDescripcion = 3, kIP = 4, kPort = 5, kModelo = 6,
                       kSerial = 7;

  // Refreshes the main connection and loads the list; a failed load writes
  // failureText after the load's own line, under failureModule (the
  // window's module word when empty). False when nothing was loaded.
  bool InitDatos(const std::string& failureText, const std::string& failureModule = "");
  bool OpenDataTerminales();
  // The column of that component name, without regard to case; -1 (logged) when there is none.
  int TraeNumColumn(const std::string& name) const;
  void Status(const std::string& text) const { pnlStatus->SetCaption(text); }
  // The station's key as the terminal takes it; empty (logged, and told on
  // the status line) when the stored key cannot be read or deciphered.
  std::optional<int> TraePassword(int estacion) const;

  // Opens a connection with the station's key. On failure the status line
  // tells why and the result is the chore's code for it (protectedCode for a
  // refused key, -1 for a key that cannot be read, 3 otherwise); empty when connected.
  std::optional<int> Open(zkem::TerminalConnection& connection, const BatchTerminal& t, int protectedCode) const;
  std::unique_ptr<zkem::TCZKEM> NewSdk() const { return host_.NewSdk(); }

  // Runs work on each ticked row and puts the text it gives into the row's
  // "Status" cell. The closing text is the window's to write.
  BatchOutcome Run(const std::string& startText, ui::Button& runButton,
                   const std::function<std::string(const BatchTerminal&)>& work);
  std::vector<BatchTerminal> Ticked() const;
  // stamp|module|MarvekServer|error, the line of a chore's failure.
  void LogFailure(const std::string& error) const;
  const std::string& ModuleWord() const { return module_; }
  soci::session& Db() const { return host_.state.Session(); }
  MainState& State() const { return host_.state; }

private:
  BatchTerminal TerminalOf(int row) const;

  ZkHost host_;
  std::string module_;
  BatchSource source_;
};

// The four exports of a grid as buttons with their hints, under one title.
void AddGridExports(ui::Control& parent, ui::Grid& grid, const std::string& title);

}  // namespace marvek::zkteco
