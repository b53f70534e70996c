/*
 * Supplies the group-specific part of the CatalogueWriter form: its texts, the loader of the
 * groups grid and the function that sends one row to a terminal. The row function reads cells by
 * the column constants, so it depends on the layout LoadGroupsGrid gives the grid.
 */
#include "EscribirGrupos.h"

#include "AccessCatalogDb.h"

namespace marvek::zkteco {
namespace {

constexpr int kColourGroups = 99, kMonochromeGroups = 5;

// An empty result marks a group number outside the terminal's range, as opposed to false, a
// refused write. Group 12 with zones 3, 4, 0 goes to a colour terminal as three numbers and is
// left out on a monochrome one; group 2 goes there as "3:4:0".
std::optional<bool> WriteGroup(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal,
                               const std::vector<ui::Value>& row) {
  const int group = static_cast<int>(ui::ValueToInt(row[kGroupKeyColumn]));
  int zones[3];
  for (int slot = 0; slot < 3; ++slot) zones[slot] = static_cast<int>(ui::ValueToInt(row[kGroupFirstZoneColumn + slot]));
  if (group < 1 || group > (terminal.isTFTMachine ? kColourGroups : kMonochromeGroups)) return std::nullopt;
  if (terminal.isTFTMachine) return sdk.SSR_SetGroupTZ(1, group, zones[0], zones[1], zones[2], 0, 0);
  return sdk.SetGroupTZStr(1, group,
                           std::to_string(zones[0]) + ":" + std::to_string(zones[1]) + ":" + std::to_string(zones[2]));
}

}  // namespace

TfrmEscribirGrupos::TfrmEscribirGrupos(ZkHost host)
    : CatalogueWriter(std::move(host),
                      {.formName = "TfrmEscribirGrupos",
                       .caption = "Propagar Grupos de Marvek",
                       .module = "Propagar Grupos de Marvek",
                       .question = "¡ Los Grupos de las terminales seleccionadas serán sustituidas !",
                       .emptyText = "No hay Grupos en la DB",
                       .writingText = "Escribiendo Grupo ",
                       .itemName = "Grupo",
                       .refusedLog = "Propagar Grupos|Error al aplicar el Grupo",
                       .table = "Grupos",
                       .concepto = 60,
                       .loadCatalogue = &LoadGroupsGrid,
                       .writeItem = &WriteGroup}) {}

}  // namespace marvek::zkteco
