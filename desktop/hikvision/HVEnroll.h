// TfrmHVEnroll, the enrolment of one employee on one HIKVISION terminal:
// the employee's terminal-user data, the capture of fingerprints and of the
// face at the terminal, the user written to the terminal with its templates
// and face, read back from it or deleted there, the deletions in the
// database, and the employee's three photos.
#pragma once

#include <array>
#include <memory>
#include <string>

#include <functional>

#include "HVJob.h"
#include "HVSeleccionarEstaciones.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::hikvision {

class TfrmHVEnroll : public ui::Form, public TraeEstacionHVOpener {
public:
  explicit TfrmHVEnroll(MainState& state);

  // Set by the opener before showing the window.
  int ClaveEmpleado = 0;
  std::string Nombre;

  std::unique_ptr<TerminalHeader> header;
  ui::PageControl* pcEnroll = nullptr;
  ui::TabSheet* tsDatos = nullptr;
  ui::TabSheet* tsHuellas = nullptr;
  ui::TabSheet* tsRostro = nullptr;
  ui::TabSheet* tsFoto = nullptr;
  ui::Label* lblID = nullptr;
  ui::Edit* edNombre = nullptr;
  ui::Edit* edCard = nullptr;
  ui::Edit* edPassword = nullptr;
  ui::Image* imgVePassword = nullptr;
  ui::ComboBox* cbVerifyMode = nullptr;
  ui::ComboBox* cbLocalUIRight = nullptr;
  ui::DateEdit* dtFechaINI = nullptr;
  ui::TimeEdit* tmFechaINI = nullptr;
  ui::DateEdit* dtFechaFIN = nullptr;
  ui::TimeEdit* tmFechaFIN = nullptr;
  ui::Edit* edMascara = nullptr;
  ui::Button* btnRango = nullptr;
  ui::Label* lblIDMask = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnEscribeDatosTerminal = nullptr;
  ui::Button* btnLeeDatosTerminal = nullptr;
  ui::Button* btnBorraDatosTerminal = nullptr;
  ui::Image* imgFoto = nullptr;
  std::array<ui::Button*, 10> shpDedos{};
  ui::ComboBox* cbDedo = nullptr;
  ui::Button* btnIniciaEnroll = nullptr;
  ui::Button* btnCancelarFP = nullptr;
  ui::Button* btnSuprimirHuellaTerminal = nullptr;
  ui::Button* btnSuprimirHuellaDB = nullptr;
  ui::Image* imgFace = nullptr;
  ui::Button* btnIniciaEnrollFace = nullptr;
  ui::Button* btnSupromirRostroDB = nullptr;
  ui::Button* btnGetFileFace = nullptr;
  ui::Button* btnCancelar = nullptr;
  ui::Button* btnSuprimeRostroTerminal = nullptr;
  std::array<ui::Image*, 3> imgFotos{};
  std::array<ui::Button*, 3> btnFotos{};
  ui::Image* imgFotoActiva = nullptr;
  ui::Label* pnlTopFoto = nullptr;
  ui::Menu* pmFoto = nullptr;
  ui::MenuItem* mnuBorrarFoto = nullptr;
  ui::NumberEdit* edSegundos = nullptr;
  ui::Label* pnlStatus = nullptr;

  std::array<bool, 10> Template{};
  bool TmpRostro = false;
  bool bCancelar = false;

  // The loads of an activation: employee, user row, photos, face.
  void Carga();
  bool TraeUsuario(int id);
  void TraeEmpleado(int clave);
  void TraeFace(int id);
  void TraeFoto(int id);
  void Nuevo();
  bool TraeEstacion(int estacion) override;
  // The user number the jobs send for the window's user.
  std::string NumeroUsuario() const;

  bool HVSetUser();
  bool HVGetUser();
  bool HVDeleteUser();
  bool HVDeleteFace();
  bool HVDeleteFP(int dedo);
  bool HVFPCapture(int clave, int dedo);
  bool HVFaceCapture(int clave);

  void btnGuardarClick();
  void btnRangoClick();
  void btnEscribeDatosTerminalClick();
  void btnLeeDatosTerminalClick();
  void btnBorraDatosTerminalClick();
  void btnIniciaEnrollClick();
  void btnIniciaEnrollFaceClick();
  void btnGetFileFaceClick();
  void btnSuprimirHuellaDBClick();
  void btnSuprimirHuellaTerminalClick();
  void btnSupromirRostroDBClick();
  void btnSuprimeRostroTerminalClick();
  void FotoClick(int n);
  void FotoFileClick(int n);
  void mnuBorrarFotoClick();

private:
  enum class Need { Nothing, Huella, Rostro };
  void BuildDatos();
  void BuildHuellas();
  void BuildRostro();
  void BuildFoto();
  bool Precondiciones(Need need);
  void Status(const std::string& text);
  void Colorea();
  void ShowRostroPage();
  int Clave() const;
  int DedoSeleccionado() const { return cbDedo->ItemIndex(); }
  // Runs a job of the window on the chosen terminal with its own request files.
  // The request files are written by `requests` after devices.dat; `answer`
  // handles the answer files while the job still holds the folder.
  bool TerminalJob(const std::string& command, const std::vector<std::string>& args, const JobTexts& texts,
                   const std::function<bool(HVJob&)>& requests, const std::function<void(HVJob&)>& answer = {},
                   const bool* cancel = nullptr);

  MainState& state_;
};

}  // namespace marvek::hikvision
