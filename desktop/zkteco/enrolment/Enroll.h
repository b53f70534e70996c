// TfrmEnroll, the enrolment of one employee at a networked terminal: the
// terminal user's data kept in its UsuariosTerminal row, fingerprints
// captured on the terminal itself (the terminal reports samples, the end of
// the enrolment and card reads as events), the user with its templates,
// face and access profile written to the terminal and read back, the
// personal time zones or the group, and three photos. The window keeps one
// connection between its connect and disconnect buttons and locks the
// terminal only around each operation.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "EnrollDedos.h"
#include "EnrollPerfil.h"
#include "SeleccionarEstaciones.h"
#include "TerminalConnection.h"
#include "TerminalEventPump.h"
#include "TerminalUserRecord.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

class TfrmEnroll : public ui::Form, public EstacionOpener, public EnrollPerfilFotos {
public:
  // pumpEvents: a ticker lets the terminal's events in while the window idles;
  // without it they arrive only through PumpTerminalEvents.
  explicit TfrmEnroll(ZkHost host, bool pumpEvents = true);
  ~TfrmEnroll() override;

  // Top band.
  ui::Label* lblEstacion = nullptr;
  ui::Label* lblModelo = nullptr;
  ui::Label* lblIP = nullptr;
  ui::Label* lblPort = nullptr;
  ui::Button* btnSeleccionaEstaciones = nullptr;
  ui::Button* btnConectar = nullptr;
  ui::Button* btnDesconectar = nullptr;
  ui::PageControl* pcEnroll = nullptr;
  ui::Label* pnlMensaje = nullptr;

  // "Datos Terminal".
  ui::Label* lblID = nullptr;
  ui::Edit* edNombre = nullptr;
  ui::Edit* edPassword = nullptr;
  ui::CheckBox* cbMostrar = nullptr;
  ui::ComboBox* cbRol = nullptr;
  ui::Edit* edRFID = nullptr;
  ui::Button* btnDeleteRFID = nullptr;
  ui::CheckBox* cbLecturaRF = nullptr;
  ui::CheckBox* cbMarvekPorGrupo = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnEscribirTerminal = nullptr;
  ui::Button* btnLeerTerminal = nullptr;
  ui::Button* btnSuprimirTerminal = nullptr;

  // "Huellas".
  ui::ComboBox* cbDedo = nullptr;
  FingerMarks Shape{};  // the finger marks on the hand
  ui::NumberEdit* edCalidad = nullptr;
  ui::Button* btnIniciaEnroll = nullptr;
  ui::Button* btnCancelar = nullptr;
  ui::Button* btnSuprimirHuellaDB = nullptr;
  ui::Button* btnSuprimirHuellaTerminal = nullptr;
  ui::Memo* mmDatosDispositivo = nullptr;
  ui::Memo* mmTemplate = nullptr;

  // "Rostro (Template)".
  ui::Button* btnLeerRostro = nullptr;
  ui::Button* btnEscribirRostro = nullptr;
  ui::Button* btnSuprimirRostroTerminal = nullptr;
  ui::Button* btnSuprimirRostroDB = nullptr;
  ui::Button* btnMostrarTemplate = nullptr;
  ui::Memo* mmInfoTemplateRostro = nullptr;
  ui::Memo* mmTemplateRostro = nullptr;

  // The window's fields.
  int Estacion = 0;
  std::string IP;
  int Port = 0;
  std::string Modelo, Serial, EngineVersion, ProductVersion;
  int CardFun = 0;
  int ZKAlgoritmo = 0;
  double FirmwareVersion = 0;
  bool isIFace = false, isTFTMachine = false, isConnectedTerminal = false;
  StoredFingers Templates;  // Template9, Template10 and TemplateFace as last loaded
  bool GoodMuestra1 = false, GoodMuestra2 = false, GoodMuestra3 = false;
  int NumMuestra = 0;
  int ClaveDepartamento = 0;
  std::string Nombre;

  // Frame, connection and user data.
  bool TraeEstacion(int estacion) override;
  void btnSeleccionaEstacionesClick();
  void btnConectarClick();
  void btnDesconectarClick();
  bool TraeID(int id);
  void btnGuardarClick();
  void btnDeleteRFIDClick();
  void cbMostrarClick();
  // Lets the terminal's pending events in, waiting up to timeoutMs for the first.
  int PumpTerminalEvents(int timeoutMs);

  // Fingerprints and cards.
  void btnIniciaEnrollClick();
  void CZKEMFingerFeature(int score);
  void CZKEMEnrollFinger(int actionResult);
  void CZKEMHIDNum(int cardNumber);
  bool TraeHuellas(int id);
  void DecodeTemplateData();
  bool UpdateHuella(int id, int dedo, int algoritmo);
  bool SuprimeHuella(int id, int dedo);
  bool UpdateDatosRFID(int id, const std::string& rfid);
  void btnSuprimirHuellaDBClick();
  void ShapeClick(int finger);
  void cbDedoChange();

  // The user on the terminal and the face.
  void btnEscribirTerminalClick();
  void btnLeerTerminalClick();
  void btnSuprimirTerminalClick();
  void btnSuprimirHuellaTerminalClick();
  bool EscribeDatosTerminal(bool lock);
  void EscribeHuellasTerminal(bool lock);
  bool EscribeRostroTerminal(bool lock);
  void EscribeZonasHorariasTerminal();
  void LeeHuellasTerminal(int id);
  void LeeRostroTerminal(int id);
  void btnEscribirRostroClick();
  void btnSuprimirRostroTerminalClick();
  void btnSuprimirRostroDBClick();
  void TraeTemplateRostro(int id);
  void DecodeTemplateRostro();
  bool UpdateRostro(int id);
  bool SuprimeRostro(int id);

  // The user number of lblID; `fallback` when it is not a whole number.
  int UserNumber(int fallback = 0) const override;
  // The firmware number as decimal text ("6.6").
  std::string FirmwareText() const;
  // The terminal as the connection identified it.
  zkem::TerminalIdentity Terminal() const;

private:
  void BuildTopBand();
  void BuildDatosTerminal(ui::TabSheet& page);
  void BuildHuellas(ui::TabSheet& page);
  void BuildRostro(ui::TabSheet& page);
  void FormCreate();
  void FormShow();
  void SetTerminalButtons(bool connected);
  void AttachEvents();
  void DetachEvents();
  void EndConnection();
  void Lock();
  void Unlock();
  // A Yes/No question with No preselected; true for Yes.
  static bool Ask(const std::string& text, const std::string& title = "Marvek Server",
                  ui::MessageKind icon = ui::MessageKind::Information);
  // "Necesita conectarse con una terminal" unless connected.
  bool RequireConnection();
  void ShowMessageLine(const std::string& text);
  void ShapeColor(ui::Colour colour);
  void MarcaConTemplate();
  void MarcaEnrolando();
  void SaveDefaultTerminal();
  std::string IniPath() const;

  ZkHost host_;
  bool pumpEvents_;
  std::unique_ptr<zkem::TerminalConnection> connection_;
  std::unique_ptr<TerminalEventPump> pump_;
};

// Opens the enrolment of the employee modally, as the employee record does.
void ShowEnroll(ZkHost host, int id, const std::string& nombre, int claveDepartamento);

}  // namespace marvek::zkteco
