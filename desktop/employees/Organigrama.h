// TfrmOrganigrama ("Organigrama"): the departments as a tree of boxes, the
// departments of the highest hierarchy as roots and every other one under
// or beside the department it names as parent, each box with the
// department's name and its head's name on the department's colour. A
// department is drawn once, so parents that form a cycle end the walk.
#pragma once

#include <set>
#include <string>

#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::employees {

class TfrmOrganigrama : public ui::Form {
public:
  explicit TfrmOrganigrama(MainState& state);

  ui::Button* btnRefresh = nullptr;
  ui::Button* btnZoom = nullptr;
  ui::Button* btnRotate = nullptr;
  ui::Button* btnExport = nullptr;
  ui::OrgChart* dxOrgChart = nullptr;

  void btnRefreshClick();
  void NodosPadre();
  // Adds the departments whose parent is the key, each with its own sub-departments.
  void NodosHijo(int claveDepartamento, int box);
  void btnZoomClick();
  void btnRotateClick();
  void btnExportClick();
  // The department drawn in a box.
  int DepartamentoDe(int box) const;

private:
  MainState& state_;
  std::set<int> dibujados_;
  bool dibujado_ = false;  // drawn once when first shown
  std::vector<int> departamentoDe_;
};

}  // namespace marvek::employees
