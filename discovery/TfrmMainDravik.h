// TfrmMainDravik, the discovery utility's window: the terminal registry's
// grid, the range search and the single-host search with their messages
// (a serial that another row holds is asked about, never moved unasked),
// the ping and name look-ups of the manual page, the side of the page tabs
// kept with the main program's, and the deletion from the grid. The
// database login comes from the settings file (password enciphered, as in
// the other programs; in clear beside the server program); a failed
// connection is shown and the window stays.
#pragma once

#include <memory>
#include <string>

#include "Database.h"
#include "QuietClose.h"
#include "RangeScan.h"
#include "TerminalRegistry.h"
#include "ui/Ui.h"

namespace soci {
class session;
}

namespace marvek::discovery {

class TfrmMainDravik : public ui::Form {
public:
  static constexpr const char* kTitle = "Dravik";
  // Where the suite keeps the side of the page tabs (value Tab), shared with the main program.
  static constexpr const char* kRegistryKey = "\\Software\\Marvek3";
  // Beside the program, it means the settings file holds the database password in clear.
  static constexpr const char* kServerProgram = "MarvekServer";

  explicit TfrmMainDravik(ScanOptions options = {});
  ~TfrmMainDravik() override;

  ui::Button* mnuArchivo = nullptr;
  ui::Menu* mnuArchivoMenu = nullptr;
  ui::MenuItem* mnuEstaciones = nullptr;
  ui::MenuItem* mnuSalir = nullptr;
  ui::Button* mnuApariencia = nullptr;
  ui::Menu* mnuAparienciaMenu = nullptr;
  ui::MenuItem* mnuPestanas = nullptr;
  ui::MenuItem* mnuTabArriba = nullptr;
  ui::MenuItem* mnuTabAbajo = nullptr;
  ui::MenuItem* mnuTabDerecha = nullptr;
  ui::MenuItem* mnuTabIzquierda = nullptr;
  ui::Grid* grdTerminales = nullptr;
  ui::Menu* pmGrid = nullptr;
  ui::MenuItem* mnuSuprimir = nullptr;
  ui::PageControl* pgcPrincipal = nullptr;
  ui::TabSheet* tsAutomatico = nullptr;
  ui::NumberEdit* edOcteto1 = nullptr;
  ui::NumberEdit* edOcteto2 = nullptr;
  ui::NumberEdit* edOcteto3 = nullptr;
  ui::NumberEdit* edPrimero = nullptr;
  ui::NumberEdit* edUltimo = nullptr;
  ui::Edit* edPassword = nullptr;
  ui::Button* btnBuscar = nullptr;
  ui::Button* btnCancelar = nullptr;
  ui::Label* lblIPLocal = nullptr;
  ui::TabSheet* tsManual = nullptr;
  ui::Edit* edDireccion = nullptr;
  ui::Edit* edPasswordManual = nullptr;
  ui::Button* btnPing = nullptr;
  ui::Button* btnIPaND = nullptr;
  ui::Button* btnNDaIP = nullptr;
  ui::Button* btnBucarUna = nullptr;
  ui::ListBox* lstResultados = nullptr;
  ui::TabSheet* tsMensajes = nullptr;
  ui::ListBox* lstMensajes = nullptr;
  ui::Label* lblStatus = nullptr;
  ui::ProgressBar* pbProgreso = nullptr;
  ui::Label* pnlConexion = nullptr;

  bool ConnectDB();
  void Refresh();
  void btnBuscarClick();
  void btnBucarUnaClick();
  void btnCancelarClick();
  void mnuSuprimirClick();
  void mnuEstacionesClick();
  void btnIPaNDClick();
  void btnNDaIPClick();
  void btnPingClick();
  // Places the page tabs and keeps the side for the next start.
  void RegTabPosition(const std::string& sPosition);
  int Procesos() const { return procesos_; }
  // Waits for the probes of the current search (tests and closing).
  void WaitForScan() { scan_.Wait(); }

private:
  void BuildAutomaticPage();
  void BuildManualPage();
  void BuildAppearanceMenu(ui::Panel& menuBar);
  void AddResult(const std::string& line);
  void AddMessage(const std::string& line);
  // Records a found terminal; one whose serial a row at another address holds waits for the operator.
  void Record(const FoundTerminal& found);
  // At the end of a search: asks about each terminal whose serial another row holds.
  void AskAboutSharedSerials();
  void FormCreate();
  void StartSearch(std::vector<std::string> hosts, const std::string& password);
  void Handle(int scan, const ProbeResult& result);
  void CountDown();

  ScanOptions options_;
  ConnectionParams params_;
  OwnedSession session_;
  RangeScan scan_;
  int currentScan_ = 0;
  int procesos_ = 0;
  int totalProcesos_ = 0;
  std::string scanPassword_;
  struct SharedSerial {
    FoundTerminal found;
    int estacion;
    std::string ip;
  };
  std::vector<SharedSerial> sharedSerials_;
  // Set while the window lives; the probes' hand-backs check it on the window thread.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace marvek::discovery
