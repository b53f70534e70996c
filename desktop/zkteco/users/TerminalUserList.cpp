/*
 * Keeps one terminal's users in a grid and their real passwords in a parallel vector, and converts
 * role numbers to texts and back. ReadTerminalUsers connects, clears the list and fills it. Grid
 * row and passwords_ index must stay the same user, so rows may be added or removed only through
 * this class.
 */
#include "TerminalUserList.h"

#include <algorithm>

#include "ReaderTerminal.h"
#include "ZkHost.h"

namespace marvek::zkteco {

// The position in the vector is the privilege number, so the order must not change.
const std::vector<std::string>& RoleNames() {
  static const std::vector<std::string> names = {"Usuario", "Enrolador", "Supervisor", "Administrador"};
  return names;
}

std::string RoleText(int privilege) {
  return privilege >= 0 && privilege < static_cast<int>(RoleNames().size()) ? RoleNames()[privilege] : "?";
}

// Inverse of RoleText for the known roles: "Supervisor" is at index 2.
int RoleNumber(const std::string& text) {
  const auto found = std::find(RoleNames().begin(), RoleNames().end(), text);
  return found == RoleNames().end() ? 0 : static_cast<int>(found - RoleNames().begin());
}

std::string MaskedPassword(const std::string& password) { return password.empty() ? "" : "******"; }

TerminalUserList::TerminalUserList(ui::Grid& grid, bool withCards) : grid_(grid), withCards_(withCards) {
  // The card column sits before the two status columns and moves each of them one to the right.
  if (withCards_) kRFID = 5, kStatusUsuario = 6, kStatusProceso = 7;
  Columns();
}

// Must add the columns in the order of the k indexes, with or without the card.
void TerminalUserList::Columns() {
  grid_.Clear();
  grid_.AddColumn({.name = "Sel", .caption = "Sel", .width = 40, .kind = ui::ColumnKind::Tick});
  grid_.AddColumn({.name = "ID", .caption = "ID", .kind = ui::ColumnKind::Number});
  for (const char* name : {"Nombre", "Password", "Rol"}) grid_.AddColumn({.name = name, .caption = name});
  if (withCards_) grid_.AddColumn({.name = "RFID", .caption = "RFID"});
  for (const char* name : {"Status Usuario", "Status Proceso"}) grid_.AddColumn({.name = name, .caption = name});
}

void TerminalUserList::Clear() {
  Columns();
  passwords_.clear();
}

void TerminalUserList::Fill(std::vector<ListedTerminalUser> users, bool ticked) {
  // Sorted before the loop so that rows and passwords_ are built in the same order; users with
  // equal ids keep theirs.
  std::stable_sort(users.begin(), users.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  std::vector<std::vector<ui::Value>> rows;
  passwords_.clear();
  for (const ListedTerminalUser& u : users) {
    std::vector<ui::Value> row = {ticked, static_cast<long long>(u.id), u.name, MaskedPassword(u.password),
                                  RoleText(u.privilege)};
    if (withCards_) row.emplace_back(u.card);
    row.emplace_back(std::string(u.enabled ? "Activo" : "Baja"));
    row.emplace_back(std::string());
    rows.push_back(std::move(row));
    passwords_.push_back(u.password);
  }
  grid_.SetRows(std::move(rows));
  grid_.FitColumns();
  if (grid_.RowCount() > 0) grid_.SetFocusedRow(0);
}

int TerminalUserList::Id(int row) const { return static_cast<int>(ui::ValueToInt(grid_.Cell(row, kID))); }

std::string TerminalUserList::Text(int row, int column) const { return ui::ValueText(grid_.Cell(row, column)); }

void TerminalUserList::Remove(int id) {
  for (int row = 0; row < grid_.RowCount(); ++row) {
    if (Id(row) != id) continue;
    grid_.DeleteRow(row);
    // Erased at the same index as the grid row, or later rows would return another user's
    // password.
    passwords_.erase(passwords_.begin() + row);
    return;
  }
}

// A failed connection returns with the old list intact. After the clear, a read that throws leaves
// it empty and is logged.
bool ReadTerminalUsers(const ZkHost& host, ReaderTerminal& terminal, TerminalUserList& list, bool ticked,
                       std::optional<int> usbKey, const std::string& doneText) {
  zkem::TerminalConnection connection(host.NewSdk());
  const auto identity = terminal.Connect(connection, "", usbKey);
  if (!identity) return false;
  ui::WaitCursor wait;
  list.Clear();
  try {
    connection.Lock();
    // kRFID is -1 in a list without cards, so the comparison passes on whether the list has a card
    // column.
    list.Fill(ReadAllUsers(connection.Sdk(), *identity, list.kRFID >= 0), ticked);
    terminal.pnlStatus->SetCaption(doneText);
  } catch (const std::exception& e) {
    terminal.LogReadFailure(e.what());
    return false;
  }
  return true;
}

}  // namespace marvek::zkteco
