/*
 * Supplies the zone-specific part of the CatalogueReader form: reading one time zone from a
 * terminal and storing it in the catalogue. ReadZone lays out ten cells in the order of the column
 * names in ZoneReader, and StoreZone picks key, description and zone text back out by position, so
 * the three must change together.
 */
#include "LeerZonasHorarias.h"

#include <soci/soci.h>

#include "AccessCatalogDb.h"
#include "Tools.h"
#include "ZkDb.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Leer Zonas Horarias de una Terminal";

std::optional<std::vector<ui::Value>> ReadZone(zkem::TCZKEM& sdk, const zkem::TerminalIdentity&, const ReaderTerminal&,
                                                int n) {
  std::string text;
  if (!sdk.GetTZInfo(1, n, text)) return std::nullopt;
  // Day 7 is placed first because the columns start with Domingo; days 1 to 6 follow as Lunes to
  // Sabado.
  std::vector<ui::Value> row = {static_cast<long long>(n), "Zona Horaria " + std::to_string(n),
                                TraeHorarioZH(text, 7)};
  for (int day = 1; day <= 6; ++day) row.emplace_back(TraeHorarioZH(text, day));
  // The terminal's own text goes last, in cell 9, and is what gets stored; the seven day cells are
  // not written to the database.
  row.emplace_back(text);
  return row;
}

// A zone already in the catalogue gets only its text replaced and keeps its description; the
// generated "Zona Horaria 4" is stored only when zone 4 is new.
bool StoreZone(soci::session& db, const std::vector<ui::Value>& row) {
  const ZoneRow zone{static_cast<int>(ui::ValueToInt(row[0])), ui::ValueText(row[1]), ui::ValueText(row[9])};
  return WriteGuarded(db, kModule, "Error al modificar la Zonas Horaria en la DB", [&] {
    if (ZoneExists(db, zone.clave)) UpdateZoneText(db, zone.clave, zone.zh);
    else InsertZone(db, zone);
  });
}

CatalogueReaderKind ZoneReader() {
  return {.formName = "TfrmLeerZonasHorarias",
          .caption = "Leer Zonas Horarias de una Terminal",
          .module = kModule,
          .opcion = "LeerZonasHorarias",
          .noAccessText = "La Terminal no soporta Zonas Horarias (apertura de puertas)",
          .columns = {"ClaveZH", "DescripcionZH", "Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes",
                      "Sabado", "ZH"},
          .readingText = "Leyendo Zona Horaria ",
          .readDoneText = "Lectura de Zonas Horarias concluida",
          .question = "Las Zonas Horarias registradas en la DB serán sustituidas por las registradas en la Terminal",
          .concepto = 59,
          .auditPrefix = "Leyó Datos  IP: ",
          .readItem = &ReadZone,
          .itemCount = [](const zkem::TerminalIdentity&) { return kTerminalTimeZones; },
          .writeRow = &StoreZone,
          .loadCatalogue = &LoadZonesGrid,
          .catalogueFailure = "Error al leer la tabla ZonasHorarias"};
}

}  // namespace

TfrmLeerZonasHorarias::TfrmLeerZonasHorarias(ZkHost host) : CatalogueReader(std::move(host), ZoneReader()) {}

}  // namespace marvek::zkteco
