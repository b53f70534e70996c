// The twin grids of the windows that move terminals or users into an access
// zone and out of it: the zone list, the zone's members and the rest, each
// with its "Sel" column and box, and the two buttons. Each button is one
// operator action: every ticked key is written in one transaction, which a
// failure rolls back whole (shown and logged); the grids are then reloaded.
// A grid that cannot be read is logged and shown too.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ZkDb.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

// What one button wrote: the keys stored, and the keys refused (outside the operator's scope).
struct ZoneWrite {
  int stored = 0;
  int refused = 0;
};

// The component names of the two grids, their boxes and the two buttons.
struct ZoneAssignmentNames {
  std::string members, selMembers, others, selOthers, put, take;
};

struct ZoneAssignmentKind {
  std::string moduleWord;
  ZoneAssignmentNames names;
  std::string othersCaption;          // the panel of the keys outside the zone
  std::string emptyText;              // either grid empty when its button is pressed
  std::string putText, takeText;      // status while each button works
  std::string putFailure, takeFailure;  // log text of a rolled-back action
  std::string membersFailure, othersFailure;  // log texts of a failed load of each grid
  // The grids' columns after "Sel" (the key first) and their loads.
  std::vector<ui::Column> memberColumns, otherColumns;
  std::function<Rows(soci::session&, int claveZA)> loadMembers, loadOthers;
  // The writes of one action, inside its transaction; they throw on failure.
  std::function<ZoneWrite(soci::session&, int claveZA, const std::vector<int>& keys)> put, take;
  // The audit event of a stored action: "Asignó 2 Terminales a la Zona de Marvek 6".
  int concepto = 0;
  std::string auditNoun;
};

class ZoneAssignment {
public:
  ZoneAssignment(ui::Form& form, ZkHost host, ZoneAssignmentKind kind);

  ui::ComboBox* cbZonasMarvek = nullptr;
  ui::CheckBox* cbSelZA = nullptr;
  ui::Grid* gcMembers = nullptr;
  ui::CheckBox* cbSelOthers = nullptr;
  ui::Grid* gcOthers = nullptr;
  ui::Button* btnPoner = nullptr;
  ui::Button* btnQuitar = nullptr;
  ui::Label* pnlStatus = nullptr;
  bool bInit = false;

  // The creation's loads; each failure also writes its line of the creation.
  void FormCreate(const std::string& listFailure, const std::string& membersFailure,
                  const std::string& othersFailure);
  int GetClaveZA() const;
  bool OpenDataMembers();
  bool OpenDataOthers();
  void Poner();
  void Quitar();

private:
  bool Load(ui::Grid& grid, const std::vector<ui::Column>& columns,
            const std::function<Rows(soci::session&, int)>& load, const std::string& failure);
  void Run(bool put);

  ZkHost host_;
  ZoneAssignmentKind kind_;
};

}  // namespace marvek::zkteco
