// TfraZonasHorarias, "Zonas Horarias": the catalogue of access time zones,
// a grid of every zone and an editor of its key, description and the start
// and end of each day, Sunday first, with a button that opens and one that
// blocks a whole day.
#pragma once

#include <array>

#include "ZHString.h"
#include "CatalogueEditing.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

class TfraZonasHorarias : public ui::Form {
public:
  explicit TfraZonasHorarias(ZkHost host);

  ui::NumberEdit* edClaveZH = nullptr;
  ui::Label* lblClaveZH = nullptr;  // the key of the zone loaded from the grid; empty for a new one
  ui::Edit* edDescripcionZH = nullptr;
  std::array<ui::TimeEdit*, kZHDays> dtINI{};  // Sunday first
  std::array<ui::TimeEdit*, kZHDays> dtFIN{};
  std::array<ui::Button*, kZHDays> btnP{};
  std::array<ui::Button*, kZHDays> btnB{};
  ui::Label* lblTZ = nullptr;
  ui::Grid* gcZonasHorarias = nullptr;
  ui::Button* btnNuevo = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnSuprimir = nullptr;
  bool bEditing = false;

  bool OpenData();
  void RefreshData();
  void edClaveZHKeyDown();
  void btnNuevoClick();
  void btnGuardarClick();
  void btnSuprimirClick();
  // Focuses the first row of that key; false when there is none.
  bool BuscaReg(int clave);
  // The key being edited: the loaded one, else the key box's.
  int Clave() const;

private:
  void BuildEditor();
  void SetDay(int day, TimeOfDay start, TimeOfDay end);
  ZHTimes Times() const;
  bool Write(bool insert, int clave);
  static const CatalogueWords& Words();

  ZkHost host_;
};

}  // namespace marvek::zkteco
