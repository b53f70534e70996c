/*
 * Supplies the zone-specific part of the CatalogueWriter form: its texts, the loader of the zones
 * grid and the function that sends one zone to a terminal.
 */
#include "EscribirZonasHorarias.h"

#include "AccessCatalogDb.h"

namespace marvek::zkteco {
namespace {

// The zone text goes out as the grid holds it, under the catalogue key. Neither the key's range
// nor the screen type is looked at, so the result is always the terminal's true or false, never
// the empty "left out" value.
std::optional<bool> WriteZone(zkem::TCZKEM& sdk, const zkem::TerminalIdentity&, const std::vector<ui::Value>& row) {
  return sdk.SetTZInfo(1, static_cast<int>(ui::ValueToInt(row[kZoneKeyColumn])), ui::ValueText(row[kZoneTextColumn]));
}

}  // namespace

TfrmEscribirZonasHorarias::TfrmEscribirZonasHorarias(ZkHost host)
    : CatalogueWriter(std::move(host),
                      {.formName = "TfrmEscribirZonasHorarias",
                       .caption = "Propagar Zonas Horarias",
                       .module = "Propagar Zonas Horarias",
                       .question = "¡ Las Zonas Horarias de las terminales seleccionadas serán sustituidas !",
                       .emptyText = "No hay Zonas Horarias en la DB",
                       .writingText = "Escribiendo Zona Horaria ",
                       .itemName = "Zona Horaria",
                       .refusedLog = "Propagar Zonas Horarias|Error al aplicar la ZH",
                       .table = "Zonas Horarias",
                       .concepto = 58,
                       .loadCatalogue = &LoadZonesGrid,
                       .writeItem = &WriteZone}) {}

}  // namespace marvek::zkteco
