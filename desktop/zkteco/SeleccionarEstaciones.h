// TfrmSeleccionarEstaciones, the modal picker of terminals: it lists the
// registry without the keys and hands the double-clicked station back to
// the window that opened it through that window's TraeEstacion, chosen by
// the opener's name; a name it does not know closes it without a hand-back.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

// What a window that opens the terminal picker offers.
class EstacionOpener {
public:
  virtual ~EstacionOpener() = default;
  // Loads the station into the opener; false when the opener refused it.
  virtual bool TraeEstacion(int estacion) = 0;
};

// The openers' names the picker calls back.
inline constexpr std::array<const char*, 7> kEstacionOpeners = {
    "Enroll", "TeclasDeFuncion", "UsuariosTerminal", "LeerUserInfo", "LeerZonasHorarias", "LeerGrupos",
    "EstacionesFree"};

class TfrmSeleccionarEstaciones : public ui::Form {
public:
  explicit TfrmSeleccionarEstaciones(ZkHost host);

  ui::Grid* gcTerminales = nullptr;

  // The opener's name and the opener (ptr_Form).
  void SetOpener(std::string opcion, EstacionOpener& opener);
  const std::string& Opcion() const { return opcion_; }

  bool OpenData();
  void gcTerminalesDBTableViewDblClick();

private:
  ZkHost host_;
  std::string opcion_;
  EstacionOpener* opener_ = nullptr;
};

// The opener's side: the picker below the pressed button, shown modally and freed.
void SeleccionaEstacion(const ZkHost& host, const std::string& opcion, EstacionOpener& opener,
                        const ui::Control* pressed);

}  // namespace marvek::zkteco
