// The list of the users one terminal holds, as the windows that read it show
// it: "Sel", "ID", "Nombre", "Password" (masked; the list keeps the real
// one), "Rol", optionally "RFID", "Status Usuario" and "Status Proceso",
// ordered by "ID". Also the role texts and numbers of terminal users.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TerminalUserTransfer.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

// 0 "Usuario" ... 3 "Administrador"; any other privilege "?".
std::string RoleText(int privilege);
// The number of one of the four texts; anything else 0.
int RoleNumber(const std::string& text);
const std::vector<std::string>& RoleNames();
// What a grid shows of a password: never the password itself.
std::string MaskedPassword(const std::string& password);

class TerminalUserList {
public:
  TerminalUserList(ui::Grid& grid, bool withCards);

  int kSel = 0, kID = 1, kNombre = 2, kPassword = 3, kRol = 4, kRFID = -1, kStatusUsuario = 5, kStatusProceso = 6;

  // Empties the list (columns kept).
  void Clear();
  void Fill(std::vector<ListedTerminalUser> users, bool ticked);
  int Rows() const { return grid_.RowCount(); }
  int Id(int row) const;
  const std::string& Password(int row) const { return passwords_.at(row); }
  std::string Text(int row, int column) const;
  void SetStatus(int row, const std::string& text) { grid_.SetCell(row, kStatusProceso, text); }
  // Removes the first row of that id.
  void Remove(int id);

private:
  void Columns();
  ui::Grid& grid_;
  bool withCards_;
  std::vector<std::string> passwords_;  // by row, in load order
};

class ReaderTerminal;
struct ZkHost;

// Reads the users of the chosen terminal into the list, the terminal locked
// while it is read; false when it could not be read (the status line or the log says why).
bool ReadTerminalUsers(const ZkHost& host, ReaderTerminal& terminal, TerminalUserList& list, bool ticked,
                       std::optional<int> usbKey, const std::string& doneText);

}  // namespace marvek::zkteco
