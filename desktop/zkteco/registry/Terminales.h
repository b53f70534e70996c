// TfraTerminales, the registry of the company's terminals: the list of
// Terminales, the details of the focused terminal with their saves (each
// one statement in its own transaction, then its audit event), the key
// written into the terminal before it is stored, the push settings, the
// photo, and the terminal operations (information, new address, restart).
// Rows that other programs add or change show while the window is open.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "TerminalConnection.h"
#include "TerminalEventPump.h"

#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

class TfraTerminales : public ui::Form {
public:
  // Rows that other programs add or change show within `watch`.
  explicit TfraTerminales(ZkHost host, std::chrono::milliseconds watch = std::chrono::seconds(3));

  ui::Grid* gcTerminales = nullptr;
  ui::PageControl* pcTerminal = nullptr;
  ui::Label* lblEstacion = nullptr;
  ui::Edit* edDescripcion = nullptr;
  ui::Button* btnGuardarDescripcion = nullptr;
  ui::Edit* edIP = nullptr;
  ui::Button* btnGuardarIP = nullptr;
  ui::NumberEdit* edPort = nullptr;
  ui::Button* btnGuardarPort = nullptr;
  ui::Label* lblModelo = nullptr;
  ui::Label* lblSerial = nullptr;
  ui::Edit* edPassword = nullptr;
  ui::Button* btnGuardarPassword = nullptr;
  ui::Button* btnSuprimirPassword = nullptr;
  ui::Image* imgVePassword = nullptr;
  ui::CheckBox* cbADMS = nullptr;
  ui::Button* btnGuardarADMS = nullptr;
  ui::NumberEdit* edAjusteHorasADMS = nullptr;
  ui::DateEdit* dtStamp = nullptr;
  ui::TimeEdit* tmStamp = nullptr;
  ui::Button* btnLeerInfo = nullptr;
  ui::Button* btnRegistroLibre = nullptr;
  ui::Memo* mmInfo = nullptr;
  ui::Edit* edNuevaIP = nullptr;
  ui::Button* btnCambiarIP = nullptr;
  ui::Button* btnReiniciar = nullptr;
  ui::Image* imgFoto = nullptr;
  ui::Menu* pmFoto = nullptr;
  ui::PictureMenuItems mnuFotoModos;
  ui::MenuItem* mnuAbrir = nullptr;
  ui::MenuItem* mnuGuardarComo = nullptr;
  ui::MenuItem* mnuBorrarFoto = nullptr;

  bool OpenData();
  void RefreshData();
  std::string TraePassword(int estacion);
  void TraeFoto(int estacion);
  bool UpdateDescripcion(int estacion, const std::string& descripcion);
  bool UpdateIP(int estacion, const std::string& ip);
  bool UpdatePort(int estacion, int port);
  bool UpdatePassword(int estacion, const std::string& password);
  bool UpdateADMS(int estacion, int adms, const std::string& stamp, int ajusteHoras);
  bool UpdateFoto(int estacion, const std::string& fotoFile);
  int EscribeTerminal(const std::string& ip, int estacion);
  int SuprimeClaveTerminal(const std::string& ip, int estacion);
  void leeInfo(const std::string& ip, int estacion);
  void CambiarIP(const std::string& ip, const std::string& nuevaIP, int estacion);
  void Reiniciar(const std::string& ip, int estacion);

  void btnGuardarDescripcionClick();
  void btnGuardarIPClick();
  void btnGuardarPortClick();
  void btnGuardarPasswordClick();
  void btnSuprimirPasswordClick();
  void btnGuardarADMSClick();
  void btnLeerInfoClick();
  void btnRegistroLibreClick();
  void btnCambiarIPClick();
  void btnReiniciarClick();
  void mnuAbrirClick();
  void mnuGuardarComoClick();
  void mnuBorrarFotoClick();

  int Estacion() const;

private:
  void BuildInformationPage();
  void BuildIpPage();
  void BuildPhotoPage();
  // Writes a key (-1 removes it) into the terminal at the window's address and port.
  int WriteKeyToTerminal(const std::string& ip, int estacion, int key, const std::string& acceptedText);
  // Stores the key text after the terminal took it; says so when the two fall out of step.
  void StoreAcceptedKey(int estacion, const std::string& plain);
  // The frame of information, address change and restart: progress, hourglass,
  // emptied memo, address check, connection with the stored key, failures to the memo.
  void TerminalOperation(const std::string& progress, const std::string& ip, int estacion, const std::string& refusal,
                         const std::function<void(zkem::TerminalConnection&)>& work);
  void SetFocusedCell(const char* column, ui::Value value);
  void Memo(const std::string& line);
  // Reloads the grid when the table no longer holds what it shows, on the same row.
  void ReloadWhenChanged();
  static constexpr const char* kSelect =
      "select Estacion, Descripcion, IP, Port, Modelo, Serial, "
      "case when ADMS = 0 then 'No' else 'Si' end as ADMS, Stamp, AjusteHorasADMS "
      "from Terminales order by Estacion";

  ZkHost host_;
  bool bInit = false;
  bool watchFailed_ = false;
  std::unique_ptr<TerminalEventPump> watch_;
};

}  // namespace marvek::zkteco
