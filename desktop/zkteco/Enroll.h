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

#include "AccessPickers.h"
#include "SeleccionarEstaciones.h"
#include "TerminalConnection.h"
#include "TerminalEventPump.h"
#include "TerminalUserRecord.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

class TfrmEnroll : public ui::Form, public EstacionOpener, public ZonaHorariaOpener, public GrupoOpener {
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
  ui::Image* imgFotoDatos = nullptr;

  // "Huellas".
  ui::ComboBox* cbDedo = nullptr;
  std::array<ui::Button*, 10> Shape{};  // the finger marks on the hand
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

  // Access profile pages.
  std::array<ui::NumberEdit*, 3> edClaveZH{};
  std::array<ui::Button*, 3> btnBuscarZH{};
  std::array<ui::Label*, 3> lblClaveZH{};
  std::array<ui::Label*, 3> lblDescripcionZH{};
  ui::Button* btnVerPerfil = nullptr;
  ui::Grid* gcPerfil = nullptr;
  ui::NumberEdit* edClaveGrupo = nullptr;
  ui::Button* btnBuscarGrupo = nullptr;
  ui::Label* lblClaveGrupo = nullptr;
  ui::Label* lblDescripcionGrupo = nullptr;
  std::array<ui::Label*, 3> lblClaveZHG{};
  std::array<ui::Label*, 3> lblDescripcionZHG{};
  ui::Button* btnVerPerfilGrupo = nullptr;
  ui::Grid* gcPerfilGrupo = nullptr;

  // "Foto".
  std::array<ui::Image*, 3> imgFoto{};
  std::array<ui::Button*, 3> btnFoto{};
  ui::Image* imgFotoActiva = nullptr;
  ui::Label* lblFotoActiva = nullptr;
  ui::Menu* pmFoto = nullptr;
  ui::MenuItem* mnuEstirar = nullptr;
  ui::MenuItem* mnuCentrar = nullptr;
  ui::MenuItem* mnuProporcional = nullptr;
  ui::MenuItem* mnuTamanoAutomatico = nullptr;
  ui::MenuItem* mnuGuardarComo = nullptr;
  ui::MenuItem* mnuBorrarFoto = nullptr;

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
  int NumZH = 1;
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

  // Access profile and photos.
  bool TraeZH(int claveZH) override;
  bool TraeGrupo(int claveGrupo) override;
  bool UpdateZH(int id, int numZH, int claveZH);
  bool UpdateGrupo(int id, int claveGrupo);
  bool TraePerfilHorario(int zh1, int zh2, int zh3);
  bool TraePerfilHorarioPorGrupo(int zh1, int zh2, int zh3);
  void ClearZH();
  void edClaveZHEnter(int slot);
  void edClaveGrupoEnter();
  void btnBuscarZHClick(int slot);
  void btnBuscarGrupoClick();
  void TraeFoto(int id);
  bool UpdateFoto(int id, const std::string& fotoFile, int fotoActiva);
  bool UpdateFotoActiva(int id, int fotoActiva);
  void btnFotoClick(int slot);
  void imgFotoClick(int slot);
  void mnuBorrarFotoClick();
  void mnuGuardarComoClick();
  // The photo the large view shows (1-3), from its title.
  int FotoActivaMostrada() const;

  // The user number of lblID; `fallback` when it is not a whole number.
  int UserNumber(int fallback = 0) const;
  // The firmware number as decimal text ("6.6").
  std::string FirmwareText() const;
  // The terminal as the connection identified it.
  zkem::TerminalIdentity Terminal() const;

private:
  void BuildTopBand();
  void BuildDatosTerminal(ui::TabSheet& page);
  void BuildHuellas(ui::TabSheet& page);
  void BuildRostro(ui::TabSheet& page);
  void BuildPerfilPersonal(ui::TabSheet& page);
  void BuildPerfilGrupo(ui::TabSheet& page);
  void BuildFoto(ui::TabSheet& page);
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
  void ShowPhoto(int slot);
  bool TraePerfil(ui::Grid& grid, int zh1, int zh2, int zh3);
  int KeyLabel(const ui::Label& label, int fallback) const;

  ZkHost host_;
  bool pumpEvents_;
  std::unique_ptr<zkem::TerminalConnection> connection_;
  std::unique_ptr<TerminalEventPump> pump_;
  std::array<std::optional<PhotoBytes>, 3> photos_;
};

// The colours of the finger marks.
ui::Colour FingerFreeColour();
ui::Colour FingerStoredColour();
ui::Colour FingerEnrollingColour();

// Opens the enrolment of the employee modally, as the employee record does.
void ShowEnroll(ZkHost host, int id, const std::string& nombre, int claveDepartamento);

}  // namespace marvek::zkteco
