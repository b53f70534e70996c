/*
 * Supplies the group-specific part of the CatalogueReader form: how to read one group from a
 * terminal, how many to ask for and how to store a row. A group travels as a row of five cells,
 * built by GroupValues and taken apart by position in StoreGroup, so both must keep the order of
 * the column names in GroupReader. Colour terminals return zones as numbers, others as text that
 * GroupZonesOfText splits.
 */
#include "LeerGrupos.h"

#include <soci/soci.h>

#include "AccessCatalogDb.h"
#include "Bitacora.h"
#include "Text.h"
#include "ZkDb.h"
#include "ZkRecords.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Leer Grupos de Marvek de una terminal";
constexpr int kColourGroups = 99, kMonochromeGroups = 5;

std::vector<ui::Value> GroupValues(int n, const std::array<int, 3>& zones) {
  return {static_cast<long long>(n), "Grupo Horario " + std::to_string(n), static_cast<long long>(zones[0]),
          static_cast<long long>(zones[1]), static_cast<long long>(zones[2])};
}

// Gives no row both when the terminal refuses the read and when its text has too few zones; only
// the refusal is logged, with the terminal's error code.
std::optional<std::vector<ui::Value>> ReadGroup(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal,
                                                 const ReaderTerminal& where, int n) {
  std::array<int, 3> zones{};
  bool ok = false;
  if (terminal.isTFTMachine) {
    int holidays = 0, verifyStyle = 0;
    ok = sdk.SSR_GetGroupTZ(1, n, zones[0], zones[1], zones[2], holidays, verifyStyle);
  } else {
    std::string text;
    ok = sdk.GetGroupTZStr(1, n, text);
    if (ok) {
      const auto parsed = GroupZonesOfText(text);
      if (!parsed) return std::nullopt;
      zones = *parsed;
    }
  }
  if (ok) return GroupValues(n, zones);
  int code = 0;
  sdk.GetLastError(code);
  EscribeBitacora(BitacoraEvento({kModule, "Error al leer el Grupo " + std::to_string(n) + " de la terminal",
                                  "Estación:" + std::to_string(where.Estacion()), "IP:" + where.IP(),
                                  "Código de Error: " + std::to_string(code)}));
  return std::nullopt;
}

// A group already in the catalogue has only its zones replaced, so the generated "Grupo Horario 3"
// never overwrites its description; that name is stored only for a new group.
bool StoreGroup(soci::session& db, const std::vector<ui::Value>& row) {
  GroupRow group{static_cast<int>(ui::ValueToInt(row[0])), ui::ValueText(row[1]), {}};
  for (int slot = 0; slot < 3; ++slot) group.zonas[slot] = static_cast<int>(ui::ValueToInt(row[2 + slot]));
  return WriteGuarded(db, kModule, "Error al modificar el Grupo en la DB", [&] {
    if (GroupExists(db, group.clave)) UpdateGroupZones(db, group.clave, group.zonas);
    else InsertGroup(db, group);
  });
}

CatalogueReaderKind GroupReader() {
  return {.formName = "TfrmLeerGrupos",
          .caption = "Leer Grupos de Marvek de una terminal",
          .module = kModule,
          .opcion = "LeerGrupos",
          .noAccessText = "La Terminal no soporta Grupos Horarios (apertura de puertas)",
          .columns = {"ClaveGrupo", "DescripcionGrupo", "ClaveZH1", "ClaveZH2", "ClaveZH3"},
          .readingText = "Leyendo Grupo Horario ",
          .readDoneText = "Lectura de Grupos Horarios concluida",
          .question = "Los Grupos Horarios registrados en la DB serán sustituidos por los registrados en la Terminal",
          .concepto = 61,
          .auditPrefix = "IP: ",
          .readItem = &ReadGroup,
          .itemCount = [](const zkem::TerminalIdentity& t) { return t.isTFTMachine ? kColourGroups : kMonochromeGroups; },
          .writeRow = &StoreGroup,
          .loadCatalogue = &LoadGroupsGrid,
          .catalogueFailure = "Error al leer la tabla de Grupos"};
}

}  // namespace

// "3:4:12" gives 3, 4, 12 and "3:x:12" gives 3, 0, 12. "3:4" has two pieces and is refused, while
// pieces after the third are ignored.
std::optional<std::array<int, 3>> GroupZonesOfText(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = text.find(':', start);
    pieces.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    // The last piece has no colon after it and is added before the loop ends, so even an empty
    // text yields one piece.
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (pieces.size() <= 2) return std::nullopt;
  std::array<int, 3> zones{};
  for (int slot = 0; slot < 3; ++slot) zones[slot] = zkem::WholeNumber(Trim(pieces[slot])).value_or(0);
  return zones;
}

TfrmLeerGrupos::TfrmLeerGrupos(ZkHost host) : CatalogueReader(std::move(host), GroupReader()) {}

}  // namespace marvek::zkteco
