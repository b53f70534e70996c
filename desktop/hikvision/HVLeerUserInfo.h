// TfrmHVLeerUserInfo, the reading of users from one HIKVISION terminal: a
// "getUsers" job over a list of user numbers (a key range, with a mask of
// digits), each user stored (the employee created when the database lacks
// it), then the faces, templates and cards that came with them.
#pragma once

#include <memory>

#include "HVSeleccionarEstaciones.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::hikvision {

class HVJob;

class TfrmHVLeerUserInfo : public ui::Form, public TraeEstacionHVOpener {
public:
  explicit TfrmHVLeerUserInfo(MainState& state);

  std::unique_ptr<TerminalHeader> header;
  ui::NumberEdit* edIDINI = nullptr;
  ui::NumberEdit* edIDFIN = nullptr;
  ui::Edit* edMascara = nullptr;
  ui::Button* btnRango = nullptr;
  ui::Button* btnLimpiar = nullptr;
  ui::Memo* mmRango = nullptr;
  ui::Button* btnIniciar = nullptr;
  ui::Grid* gcUsuarios = nullptr;
  ui::NumberEdit* edSegundos = nullptr;
  ui::Label* pnlStatus = nullptr;

  bool TraeEstacion(int estacion) override;
  bool GetUsers(HVJob& job);
  void ReadUsers(const std::string& archivo);
  bool ExisteEmpleado(int clave);
  bool InsertEmpleado(int id, const std::string& nombre);

  void btnRangoClick();
  void btnIniciarClick();

private:
  void SeleccionaEstacion();
  MainState& state_;
};

}  // namespace marvek::hikvision
