// TfraGrupos, "Grupos": the catalogue of access groups, each a numbered set
// of up to three time zones, with the grid of every group, an editor whose
// zone slots take confirmed zones only (Enter or the picker), and the
// weekly profile of the three zones on request.
#pragma once

#include <array>
#include <optional>

#include "AccessPickers.h"
#include "CatalogueEditing.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

class TfraGrupos : public ui::Form, public ZonaHorariaOpener {
public:
  explicit TfraGrupos(ZkHost host);

  ui::Grid* gcGrupos = nullptr;
  ui::Button* btnNuevo = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnSuprimir = nullptr;
  ui::NumberEdit* edClaveGrupo = nullptr;
  ui::Label* lblClaveGrupo = nullptr;  // the loaded group's key; empty for a new one
  ui::Edit* edDescripcionGrupo = nullptr;
  std::array<ui::NumberEdit*, 3> edClaveZH{};
  std::array<ui::Button*, 3> btnBuscarZH{};
  std::array<ui::Label*, 3> lblClaveZH{};  // the confirmed zone of each slot
  std::array<ui::Label*, 3> lblDescripcionZH{};
  ui::Button* btnVerPerfilDeMarvekPersonal = nullptr;
  ui::Grid* gcPerfil = nullptr;
  bool bEditing = false;
  int NumZH = 1;

  bool TraeZH(int claveZH) override;
  bool OpenData();
  void RefreshData();
  bool BuscaReg(int clave);
  void btnNuevoClick();
  void btnGuardarClick();
  void btnSuprimirClick();
  bool TraePerfilHorario();
  int Clave() const;

private:
  void BuildEditor();
  void Nuevo();
  void ClearSlot(int slot);
  std::array<int, 3> ConfirmedZones() const;
  static const CatalogueWords& Words();

  ZkHost host_;
};

}  // namespace marvek::zkteco
