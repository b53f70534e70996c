// TfrmEnrollUSB, the enrolment of one employee's fingerprints on a USB
// fingerprint reader at the desk: the reader connected between the connect
// and disconnect buttons, a capture of three samples of the chosen finger,
// a duplicate check of the new templates against every finger stored for
// any employee, the finger's templates and sample images stored in the
// employee's UsuariosTerminal row, shown and deleted; and the access
// profile and photos that the terminal enrolment shares.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "EnrollDedos.h"
#include "EnrollPerfil.h"
#include "TZKFPEngX.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

// One stored template of one employee, as the duplicate check compares it.
struct TEmpleado {
  int ID = 0;
  std::string Template;  // the bare template
  int Dedo = 0;
};

class TfrmEnrollUSB : public ui::Form, public EnrollPerfilFotos {
public:
  TfrmEnrollUSB(ZkHost host, std::unique_ptr<zkfp::TZKFPEngX> reader);
  ~TfrmEnrollUSB() override;

  // Left panel.
  ui::Label* lblID = nullptr;
  ui::Label* lblNombre = nullptr;
  ui::PageControl* pcEnroll = nullptr;
  ui::Label* pnlMensaje = nullptr;

  // "Huellas".
  ui::ComboBox* cbDedo = nullptr;
  FingerMarks Shape{};
  std::array<ui::Image*, 3> imgHuellaMuestra{};  // imgHuella1 ... imgHuella3
  ui::Image* imgBigHuella = nullptr;
  ui::Memo* mmDatosDispositivo = nullptr;
  ui::Memo* mmTemplate = nullptr;
  ui::Button* btnIniciaEnroll = nullptr;
  ui::Button* btnCancelarEnroll = nullptr;
  ui::Button* btnConectar = nullptr;
  ui::Button* btnDesconectar = nullptr;
  ui::Button* btnSuprimirHuellaDB = nullptr;
  ui::Label* lblSerial = nullptr;
  ui::Label* lblModelo = nullptr;

  // The window's fields.
  StoredFingers Templates;  // Template9 and Template10, as loaded or as captured
  bool isConnectedUSB = false;
  bool isEnrollingUSB = false;
  std::string Modelo, ProductVersion, Serial, EngineVersion;
  std::vector<TEmpleado> FEmpleados;
  std::string Nombre;
  int ClaveDepartamento = 0;

  // Frame, reader and capture.
  bool TraeID(int id);
  bool ConnectLector();
  void btnConectarClick();
  void btnDesconectarClick();
  void btnIniciaEnrollClick();
  void btnCancelarEnrollClick();
  void ClearEnroll();
  void cbDedoClick();
  void ShapeClick(int finger);
  void imgHuellaClick(int sample);
  void ZKFPEngXFeatureInfo(int quality);
  void ZKFPEngXImageReceived(bool imageValid);
  void ZKFPEngXEnroll(bool actionResult);
  void DecodeTemplateData();

  // Stored templates, duplicate check, storing and deleting a finger.
  void LeeTemplates();
  static std::string ExtraeTemplate(const std::string& stored);
  bool ExisteHuella(int id, int dedo, const std::string& templ);
  // The writes of a stored enrolment, inside its transaction; they throw on failure.
  void UpdateHuella(int id, int dedo, int algoritmo);
  void UpdateFotoHuella(int id, int dedo);
  void TraeHuellas(int id);
  void TraeFotoHuella(int id, int dedo);
  bool SuprimeHuella(int id, int dedo);
  void btnSuprimirHuellaDBClick();

  int UserNumber(int fallback = 0) const override;
  // The finger the running (or last) capture is for.
  int DedoEnrolando() const { return dedoEnrolando_; }

private:
  void BuildLeftPanel(ui::Control& parent);
  void BuildHuellas(ui::TabSheet& page);
  void FormCreate();
  void FormShow();
  void FormClose();
  void AttachEvents();
  void SetCaptureButtons(bool enabled);
  void ShowMessageLine(const std::string& text);
  void RefreshFingers();
  void MarcaEnrolando();
  void ClearSamples();
  bool StoreFinger(int id, int finger, const std::string& t9, const std::string& t10);
  std::string SampleFile(int n) const;
  std::string HeaderedText(const std::string& templ) const;

  ZkHost host_;
  std::unique_ptr<zkfp::TZKFPEngX> reader_;
  int dedoEnrolando_ = 1;
};

// Opens the USB enrolment of the employee modally, as the employee record does.
void ShowEnrollUSB(ZkHost host, int id, const std::string& nombre, int claveDepartamento);

}  // namespace marvek::zkteco
