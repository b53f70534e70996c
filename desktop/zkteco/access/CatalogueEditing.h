// What the time-zone and group catalogues share around their edits: the key
// being edited (the loaded one, else the key box's), the checks before a
// save, the question before a new entry overwrites an existing key, the
// existence and next-key look-ups that refuse the action when they fail,
// the checked, asked delete of an entry nothing refers to, and the grid row
// found by key or replaced in place.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

struct CatalogueWords {
  std::string module;       // of the log lines
  std::string table;        // its real name, for the look-ups' log lines
  std::string newHint;      // the box of a save without a key
  std::string existsBox;    // the box of a failed look-up
  // The question before a new entry overwrites a key: before, the key, after.
  std::string overwriteBefore, overwriteAfter;
};

// Loads the grid through load and focuses its first row; false (logged) when the load failed.
bool LoadCatalogueGrid(ui::Grid& grid, const CatalogueWords& words, const std::string& failure,
                       const std::function<void()>& load);
// The row the editor shows: the focused one, else the first; -1 without rows.
int ShownRow(const ui::Grid& grid);
// The key box and the loaded-key label take the key of the row shown.
void ShowLoadedKey(long long clave, ui::NumberEdit& box, ui::Label& loaded);
// The loaded key, else the key box's whole value.
int EditedKey(const ui::Label& loaded, const ui::NumberEdit& box);
// Focuses the first row whose key column holds the key; false when none.
bool FocusKeyRow(ui::Grid& grid, int column, int key);
// Replaces the cells of the key's row with values, without the focus-change reload.
void ReplaceKeyRow(ui::Grid& grid, int column, int key, const std::vector<ui::Value>& values, bool& editing);
// Takes the key's row out of the grid, without the focus-change reload.
void RemoveKeyRow(ui::Grid& grid, int column, int key, bool& editing);

// The greatest key plus 1; -1 when it cannot be read (logged and shown), which no save accepts.
int NextKeyChecked(const CatalogueWords& words, const std::function<int()>& next);
// Whether the key exists; none when that cannot be told (logged and shown).
std::optional<bool> ExistsChecked(const CatalogueWords& words, const std::function<bool()>& exists);
// The checks of a save in their order, the look-up and, for a new entry over
// an existing key, the question. Whether to insert; none when the save stops.
std::optional<bool> SaveAllowed(const CatalogueWords& words, int clave, const std::string& descripcion, bool loaded,
                                const std::function<bool()>& exists);

struct DeleteSteps {
  std::string selectHint, missingText, failureLog, failureBox;
  std::function<bool()> exists;
  std::function<int()> references;                   // users (and groups) that name the entry
  std::function<std::string(int count)> inUseText;   // why it stays
  std::string unknownUseText;                        // when the references cannot be read
  std::function<void()> remove;
};
// Checks, asks and deletes in a transaction of its own; true when deleted (audit is the caller's).
bool DeleteEntry(const ZkHost& host, const CatalogueWords& words, int clave, const DeleteSteps& steps);

}  // namespace marvek::zkteco
