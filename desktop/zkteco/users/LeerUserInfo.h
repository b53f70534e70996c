// TfrmLeerUserInfo, "Leer datos e información biométrica": the users one
// terminal holds, and for the ticked ones that are employees within the
// operator's scope, their data, fingerprints or face copied into the
// terminal user record. Nothing is written to the terminal.
#pragma once

#include <memory>
#include <optional>

#include "ReaderTerminal.h"
#include "SeleccionarEstaciones.h"
#include "TerminalUserList.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

class TfrmLeerUserInfo : public ui::Form, public EstacionOpener {
public:
  explicit TfrmLeerUserInfo(ZkHost host);

  ReaderTerminal terminal;
  ui::CheckBox* cbTerminalUSB = nullptr;
  ui::Edit* edPassword = nullptr;
  ui::CheckBox* cbMostrar = nullptr;
  ui::CheckBox* cbSelTerminales = nullptr;
  ui::Button* btnLeerTerminal = nullptr;
  ui::Grid* gcUsuariosTerminal = nullptr;
  std::unique_ptr<TerminalUserList> lista;
  ui::Button* btnActualizarDatos = nullptr;
  ui::Button* btnActualizaHuellas = nullptr;
  ui::Button* btnActualizaRostros = nullptr;
  ui::Button* btnCancelar = nullptr;
  ui::Grid* gcUsuarios = nullptr;
  bool bCancelar = false;
  bool bActualizoDatos = false;

  bool TraeEstacion(int estacion) override;
  void btnSeleccionaEstacionesClick();
  void LeeUsuarios();
  void btnActualizarDatosClick();
  void btnActualizaHuellasClick();
  void btnActualizaRostrosClick();
  bool OpenDataUsuarios();

private:
  // What keeps a row's user out of the record: not an employee, or outside the scope; none when it may be stored.
  std::optional<std::string> Refusal(int id);
  bool EscribeDatos(int row);
  bool UpdateHuella(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& identity, int id);
  // True when stored; false when it failed; none when the terminal holds no face for the user.
  std::optional<bool> UpdateRostro(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& identity, int id);
  // The key typed for the USB cable; none over the network.
  std::optional<int> UsbKey() const;
  std::optional<zkem::TerminalIdentity> Connect(zkem::TerminalConnection& connection);
  bool ReadyForBiometrics();
  // The storing loop over the ticked rows; false when cancelled. store gives the row's text and counts.
  bool StoreRows(const std::string& progress, int firstNumber,
                 const std::function<std::pair<std::string, bool>(int row)>& store, int& stored);
  std::string AuditReference(const std::string& what) const;

  ZkHost host_;
};

}  // namespace marvek::zkteco
