// TfrmHVTerminales, the registry of the HIKVISION terminals: the list of
// HVTerminales (no password column), the panel to add, change and delete a
// terminal (the administrator password stored enciphered), the serial-number
// job "getSN" and the address change "setIP".
#pragma once

#include <string>

#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::hikvision {

class TfrmHVTerminales : public ui::Form {
public:
  explicit TfrmHVTerminales(MainState& state);

  ui::Grid* gcTerminales = nullptr;
  ui::PageControl* pcTerminal = nullptr;
  ui::NumberEdit* edEstacion = nullptr;
  ui::Label* lblEstacion = nullptr;
  ui::Edit* edDescripcion = nullptr;
  ui::Edit* edIP = nullptr;
  ui::NumberEdit* edPort = nullptr;
  ui::Edit* edModelo = nullptr;
  ui::Edit* edSerial = nullptr;
  ui::Edit* edUserName = nullptr;
  ui::Edit* edPassword = nullptr;
  ui::Image* imgVePassword = nullptr;
  ui::CheckBox* cbRostro = nullptr;
  ui::CheckBox* cbHuella = nullptr;
  ui::CheckBox* cbCard = nullptr;
  ui::Button* btnNuevo = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnSuprimir = nullptr;
  ui::Button* btnLeerDatosTerminal = nullptr;
  ui::Edit* edNuevaIP = nullptr;
  ui::Button* btnCambiarIP = nullptr;
  ui::NumberEdit* edSegundos = nullptr;
  ui::Label* pnlStatus = nullptr;

  bool OpenData();
  void RefreshData();
  void Nuevo();
  int MaxEstacion();
  bool ExisteEstacion(int estacion);
  bool InsertEstacion(int estacion);
  bool UpdateEstacion(int estacion);
  bool DeleteEstacion(int estacion);
  bool BuscaReg(int estacion);
  bool UpdateIP(int estacion, const std::string& ip);
  void HVGetSN(const std::string& ip, int port, const std::string& userName, const std::string& psw);
  void CambiarIP();

  void btnNuevoClick();
  void btnGuardarClick();
  void btnSuprimirClick();
  void btnLeerDatosTerminalClick();
  void btnCambiarIPClick();

private:
  void BuildInformationPage();
  void BuildIpPage();
  int PanelEstacion() const;
  bool WriteStation(int estacion, bool insert);
  void WriteFocusedRow(int estacion);
  void Status(const std::string& text);

  MainState& state_;
  bool bEditing = false;
};

}  // namespace marvek::hikvision
