/*
 * Holds the checks, look-ups and grid updates that a catalogue editor runs around its own database
 * calls, which it passes in as callbacks. Exceptions from the load, next-key, existence and
 * reference callbacks are caught here and logged, then turned into a result the caller can test:
 * false, -1 or an empty optional. SaveAllowed decides between insert and update but writes
 * nothing, while DeleteEntry carries its delete through. The grid helpers find rows by key and
 * hold the caller's editing flag up while they change cells.
 */
#include "CatalogueEditing.h"

#include "Bitacora.h"
#include "Text.h"
#include "ZkDb.h"
#include "ZkRecords.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kTitle = "Marvek Server";

}  // namespace

bool LoadCatalogueGrid(ui::Grid& grid, const CatalogueWords& words, const std::string& failure,
                       const std::function<void()>& load) {
  try {
    load();
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(words.module, failure, e.what()));
    return false;
  }
  // An empty grid has no row 0 to focus, yet still counts as a successful load.
  if (grid.RowCount() > 0) grid.SetFocusedRow(0);
  return true;
}

int ShownRow(const ui::Grid& grid) {
  if (grid.RowCount() == 0) return -1;
  return grid.FocusedRow() >= 0 ? grid.FocusedRow() : 0;
}

void ShowLoadedKey(long long clave, ui::NumberEdit& box, ui::Label& loaded) {
  box.SetValue(static_cast<double>(clave));
  loaded.SetCaption(std::to_string(clave));
}

// The label wins over the box: with "12" loaded and 15 typed over it, the key stays 12, so typing
// cannot redirect a save or delete to another entry. An empty label gives 0 and lets the box
// decide.
int EditedKey(const ui::Label& loaded, const ui::NumberEdit& box) {
  const int key = zkem::WholeNumber(Trim(loaded.Caption())).value_or(0);
  return key != 0 ? key : static_cast<int>(box.IntValue());
}

bool FocusKeyRow(ui::Grid& grid, int column, int key) {
  for (int row = 0; row < grid.RowCount(); ++row) {
    ui::ProcessMessages();
    if (ui::ValueToInt(grid.Cell(row, column)) == key) {
      grid.SetFocusedRow(row);
      return true;
    }
  }
  return false;
}

// Values are written from column 0 upwards, so they must follow the grid's column order. The flag
// ends false even if it was true on entry.
void ReplaceKeyRow(ui::Grid& grid, int column, int key, const std::vector<ui::Value>& values, bool& editing) {
  const int row = grid.FindRow(column, static_cast<long long>(key));
  if (row < 0) return;
  editing = true;
  for (int c = 0; c < static_cast<int>(values.size()); ++c) grid.SetCell(row, c, values[c]);
  grid.SetFocusedRow(row);
  editing = false;
}

void RemoveKeyRow(ui::Grid& grid, int column, int key, bool& editing) {
  editing = true;
  const int row = grid.FindRow(column, static_cast<long long>(key));
  if (row >= 0) grid.DeleteRow(row);
  editing = false;
}

int NextKeyChecked(const CatalogueWords& words, const std::function<int()>& next) {
  try {
    return next();
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(words.module, "Error al leer la tabla " + words.table, e.what()));
    ui::MessageError("No se pudo obtener la clave siguiente, consulte la bitácora", kTitle);
    return -1;
  }
}

// An empty optional means the look-up failed, which callers must not treat as "does not exist":
// that would turn a save into an insert.
std::optional<bool> ExistsChecked(const CatalogueWords& words, const std::function<bool()>& exists) {
  try {
    return exists();
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(words.module, "Error al leer la tabla " + words.table, e.what()));
    ui::MessageError(words.existsBox, kTitle);
    return std::nullopt;
  }
}

// With key 5 absent the result is true (insert); present and loaded, false (update) without a
// question; present but not loaded, false only after a Yes.
std::optional<bool> SaveAllowed(const CatalogueWords& words, int clave, const std::string& descripcion, bool loaded,
                                const std::function<bool()>& exists) {
  // A negative key is what a failed next-key look-up leaves: never stored.
  if (clave <= 0) {
    ui::MessageInformation(words.newHint, kTitle);
    return std::nullopt;
  }
  if (Trim(descripcion).empty()) {
    ui::MessageInformation("Falta la descripción", kTitle);
    return std::nullopt;
  }
  const std::optional<bool> found = ExistsChecked(words, exists);
  if (!found) return std::nullopt;
  if (*found && !loaded &&
      ui::AskYesNo(words.overwriteBefore + std::to_string(clave) + words.overwriteAfter, kTitle, ui::Answer::No, ui::MessageKind::Information) !=
          ui::Answer::Yes)
    return std::nullopt;
  return !*found;
}

bool DeleteEntry(const ZkHost& host, const CatalogueWords& words, int clave, const DeleteSteps& steps) {
  if (clave == 0) {
    ui::MessageInformation(steps.selectHint, kTitle);
    return false;
  }
  const std::optional<bool> exists = ExistsChecked(words, steps.exists);
  if (!exists) return false;
  if (!*exists) {
    ui::MessageInformation(steps.missingText, kTitle);
    return false;
  }
  // Stays -1 when the count throws, so an unreadable count blocks the delete just as 3 references
  // would, only with a different text.
  int references = -1;
  try {
    references = steps.references();
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(words.module, "Error al leer la tabla UsuariosTerminal", e.what()));
  }
  // What refers to the entry keeps its key: the entry is not deleted under it.
  if (references != 0) {
    ui::MessageInformation(references < 0 ? steps.unknownUseText : steps.inUseText(references), kTitle);
    return false;
  }
  if (ui::AskYesNo("¿Desea suprimir este registro de la DB?", kTitle, ui::Answer::No, ui::MessageKind::Information) !=
      ui::Answer::Yes)
    return false;
  // Reached only after the key was found, no reference was counted and the user said Yes.
  if (!WriteGuarded(host.state.Session(), words.module, steps.failureLog, steps.remove)) {
    ui::MessageError(steps.failureBox, kTitle);
    return false;
  }
  return true;
}

}  // namespace marvek::zkteco
