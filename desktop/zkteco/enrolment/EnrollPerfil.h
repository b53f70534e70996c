// The access profile pages (three personal time zones, or a group with its
// three zones, each with its weekly schedule) and the photo page that both
// enrolment windows show: the terminal one and the USB reader one. A window
// derives from it, builds the pages into its own tab sheets and tells it the
// user number; the few rules in which the two windows differ are its
// ReglasPerfil.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "AccessPickers.h"
#include "TerminalUserRecord.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

struct ReglasPerfil {
  std::string opcion;  // the name the time-zone and group pickers know the window by
  // A key that ZonasHorarias or Grupos lacks leaves the slot's zone, and the
  // group's zones and grid, as they were (else they are emptied).
  bool conservaSinRegistro = false;
};

class EnrollPerfilFotos : public ZonaHorariaOpener, public GrupoOpener {
public:
  // "Perfil de Marvek Personal".
  std::array<ui::NumberEdit*, 3> edClaveZH{};
  std::array<ui::Button*, 3> btnBuscarZH{};
  std::array<ui::Label*, 3> lblClaveZH{};
  std::array<ui::Label*, 3> lblDescripcionZH{};
  ui::Button* btnVerPerfil = nullptr;
  ui::Grid* gcPerfil = nullptr;
  // "Perfil de Marvek por Grupo".
  ui::NumberEdit* edClaveGrupo = nullptr;
  ui::Button* btnBuscarGrupo = nullptr;
  ui::Label* lblClaveGrupo = nullptr;
  ui::Label* lblDescripcionGrupo = nullptr;
  std::array<ui::Label*, 3> lblClaveZHG{};
  std::array<ui::Label*, 3> lblDescripcionZHG{};
  ui::Button* btnVerPerfilGrupo = nullptr;
  ui::Grid* gcPerfilGrupo = nullptr;
  // "Foto", and the picture outside the page that shows the active photo too.
  std::array<ui::Image*, 3> imgFoto{};
  std::array<ui::Button*, 3> btnFoto{};
  ui::Image* imgFotoActiva = nullptr;
  ui::Label* lblFotoActiva = nullptr;
  ui::Image* imgFotoDatos = nullptr;
  ui::Menu* pmFoto = nullptr;
  ui::PictureMenuItems mnuFotoModos;  // "Estirar" .. "Tamaño automático", "Copiar"
  ui::MenuItem* mnuGuardarComo = nullptr;
  ui::MenuItem* mnuBorrarFoto = nullptr;

  int NumZH = 1;  // the slot a zone lookup fills: 1-3 personal, 11-13 the group's

  bool TraeZH(int claveZH) override;
  bool TraeGrupo(int claveGrupo) override;
  bool UpdateZH(int id, int numZH, int claveZH);
  bool UpdateGrupo(int id, int claveGrupo);
  bool TraePerfilHorario(int zh1, int zh2, int zh3);
  bool TraePerfilHorarioPorGrupo(int zh1, int zh2, int zh3);
  void ClearZH();
  // The row's three personal zones and its group, on an emptied display.
  void TraePerfilUsuario(const TerminalUserRow& row);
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

  // The user number of the window; `fallback` when it has none.
  virtual int UserNumber(int fallback = 0) const = 0;

protected:
  EnrollPerfilFotos(ZkHost host, ReglasPerfil reglas);
  ~EnrollPerfilFotos() override = default;

  void BuildPerfilPersonal(ui::TabSheet& page);
  void BuildPerfilGrupo(ui::TabSheet& page);
  // imgFotoDatos is built by the window first; the pop-up menu belongs to the form.
  void BuildFoto(ui::TabSheet& page, ui::Form& form);
  int KeyLabel(const ui::Label& label, int fallback) const;

private:
  void ShowPhoto(int slot);
  bool TraePerfil(ui::Grid& grid, int zh1, int zh2, int zh3);

  ZkHost perfilHost_;
  ReglasPerfil reglas_;
  std::array<std::optional<PhotoBytes>, 3> photos_;
};

}  // namespace marvek::zkteco
