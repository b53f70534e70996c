// TfrmSincronizar, "Sincronizar": brings every network terminal of the
// registry into line with the database in one run: the clock, the time
// zones, the access groups, then the users of each terminal's access zones
// with card, password, fingerprints, face and access profile. It reads the
// database and writes only to the terminals. The run reports in its memo,
// the text log and one audit event; it shows progress per terminal and can
// be cancelled between terminals.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TerminalConnection.h"
#include "TerminalUserRecord.h"
#include "ZkDb.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

// Result codes of one terminal in one step.
inline constexpr int kSincActualizada = 0;
inline constexpr int kSincProtegida = 3;
inline constexpr int kSincError = 4;
inline constexpr int kSincSinControl = 5;

// One row of a step's terminal list; zone 0 outside the users step and for a terminal in no zone.
struct SyncTerminal {
  int estacion = 0;
  std::string descripcion, ip, modelo, serial;
  int port = 0;
  int claveZA = 0;
};

// The user record as the users step writes it.
struct SyncUser {
  int id = 0;
  std::string nombre, password, rfid;
  int claveRol = 0;
  int marvekPorGrupo = 0, claveGrupo = 0;
  std::array<int, 3> zonas{};
};

class TfrmSincronizar : public ui::Form {
public:
  explicit TfrmSincronizar(ZkHost host);
  ~TfrmSincronizar() override;

  ui::Button* btnSincronizar = nullptr;
  ui::Button* btnCancelar = nullptr;
  ui::ProgressBar* pbTerminales = nullptr;
  ui::Label* lblProgreso = nullptr;
  ui::PageControl* pcSincronizar = nullptr;
  ui::TabSheet* tsStatus = nullptr;
  ui::TabSheet* tsInfo = nullptr;
  ui::Memo* mmStatus = nullptr;
  ui::HtmlView* rvInfo = nullptr;
  bool bCancelar = false;

  // The connection the zone, group and users routines hold while they work.
  std::unique_ptr<zkem::TerminalConnection> CZKEM;
  StoredFingers Templates;
  std::string TemplateFace;

  void FormCreate();
  void btnSincronizarClick();

  bool FechaHora();
  bool ZonasHorarias();
  bool Grupos();
  bool Usuarios();

  int EscribeFechaHora(int estacion, const std::string& ip, int port);
  int EscribeZH(int estacion, const std::string& ip, int port);
  int EscribeGrupos(int estacion, const std::string& ip, int port);
  int EscribeTerminal(int estacion, const std::string& ip, int claveZA, int port);
  bool EscribeDatosTerminal(const zkem::TerminalIdentity& terminal, const SyncUser& user);
  // False when a stored template could not be read or the terminal refused one.
  bool EscribeTemplatesTerminal(const zkem::TerminalIdentity& terminal, int id);
  bool EscribeRostroTerminal(int id);
  // The station's key; empty (with the line that says why) when it cannot be read.
  std::optional<int> TraePassword(int estacion);
  bool TraeHuellas(int id);
  bool TraeTemplateRostro(int id);

private:
  struct Step {
    std::string lead;
    std::function<int(const SyncTerminal&)> routine;
    std::string unsupportedText;
    bool byZone = false;
  };
  // The run's own lines and the routines' failure lines are followed by an
  // empty line; lines for a single refused item are not.
  void AddLine(const std::string& text, bool spaced = true);
  void AddHeader(const std::string& text);
  bool RunStep(const Step& step);
  std::vector<SyncTerminal> ReadTerminals(bool byZone);
  std::string ResultText(int code, const Step& step) const;
  void ShowProgress(const Step& step, std::size_t done, std::size_t total);
  // Connects CZKEM with the station's key; the failure's code, or none when connected.
  std::optional<int> Connect(int estacion, const std::string& ip, int port, bool reportFailure);
  // Refreshes, enables and ends CZKEM.
  void Release();
  // The time-zone and group routines' frame: connected, locked, identified
  // and asked for access control before write runs; released on every way out.
  int WriteAccessControl(int estacion, const std::string& ip, int port, const std::string& failure,
                         const std::function<int(zkem::TCZKEM&)>& write);
  // A catalogue's rows; none, with the line that says why, when it is empty or cannot be read.
  std::optional<Rows> ReadCatalogue(const std::string& sql, const std::string& readFailure,
                                    const std::string& emptyText);
  void ItemRefused(const std::string& what, int estacion, const std::string& ip, zkem::TCZKEM& sdk);
  std::vector<SyncUser> ZoneUsers(int claveZA);
  // After a terminal's last zone: lists who is on it in none of its zones.
  void ListOutsiders(const SyncTerminal& t);
  void RecordRun();

  ZkHost host_;
  bool running_ = false;
  int updated_ = 0, failed_ = 0, usersWritten_ = 0;
  bool itemRefused_ = false;  // a refused zone, group, user, template, face or profile in the current routine
};

}  // namespace marvek::zkteco
