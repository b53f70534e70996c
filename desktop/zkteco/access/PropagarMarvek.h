// The twin windows that carry terminal users' access profiles to the
// ticked terminals: TfrmPropagarMarvekPersonal writes the three personal
// time zones of users with a personal profile, TfrmPropagarMarvekGrupo the
// group of users with a group profile. Network terminals are written over
// the SDK; push terminals get the users queued for the push server, which
// sends them with their profile at the terminal's next poll.
#pragma once

#include <string>

#include "Openers.h"
#include "TerminalBatch.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

struct PerfilMode {
  bool porGrupo = false;
  const char* formName;
  const char* caption;
  const char* opcion;       // the pickers' name for the window
  const char* moduleWord;
  const char* failedUser;   // log text of a user the terminal refused
  int concepto;
};

class TfrmPropagarMarvek : public ui::Form,
                           public employees::ClaveEmpleadoFilterOpener,
                           public employees::EmployeeFilterOpener {
public:
  TfrmPropagarMarvek(ZkHost host, PerfilMode mode);

  ui::Panel* pnlUsuarios;  // above the terminals' batch grid
  ui::CheckBox* cbSelZH = nullptr;
  ui::Button* btnFiltrarUbicacion = nullptr;
  ui::Button* btnFiltrarEmpleado = nullptr;
  ui::Button* btnRefresh = nullptr;
  ui::Grid* gcUsuarios = nullptr;
  ui::Button* btnActualizarTerminales = nullptr;
  TerminalBatch batch;

  bool InitUsuarios();
  bool OpenDataUsuarios();
  void btnActualizarTerminalesClick();
  void btnFiltrarEmpleadoClick();
  void btnFiltrarUbicacionClick();
  // The text of the terminal's "Status" cell.
  std::string EscribeTerminal(const BatchTerminal& t);

private:
  // The ticked users whose profile this window writes.
  std::vector<int> UsersToWrite() const;
  bool WriteUser(zkem::TCZKEM& sdk, int row);
  std::string QueueForPush(const BatchTerminal& t, const std::string& serial);
  std::string WriteOverSdk(const BatchTerminal& t);

  ZkHost host_;
  PerfilMode mode_;
};

class TfrmPropagarMarvekPersonal : public TfrmPropagarMarvek {
public:
  explicit TfrmPropagarMarvekPersonal(ZkHost host);
};

class TfrmPropagarMarvekGrupo : public TfrmPropagarMarvek {
public:
  explicit TfrmPropagarMarvekGrupo(ZkHost host);
};

}  // namespace marvek::zkteco
