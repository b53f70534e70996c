// The logic of the login dialog TfrmPassword: its fields, the three attempts,
// the sign-in chain after a successful connection, the connection profiles,
// "Probar conexión", the database tool button, InitMarcas and GuardaINI.
// The window wires its controls to these fields and handlers.
#pragma once

#include <string>
#include <vector>

#include "Profiles.h"
#include "SignInHost.h"

namespace marvek {

class MainState;

class PasswordLogic {
public:
  static constexpr int kNarrowWidth = 328;
  static constexpr int kWideWidth = 700;
  static constexpr int kMaxAttempts = 3;

  PasswordLogic(MainState& state, SignInHost& host);

  // Fields of the dialog.
  std::string edUserName = "sysdba";
  std::string edPassword;
  std::string edServer = "localhost";
  std::string edDataBase;
  bool cbGuardarPassword = false;
  int Width = kNarrowWidth;

  int Intentos = 0;
  bool ConexionValida = false;
  bool bEditing = false;
  // The second login from the main window: closing the dialog goes back to the
  // session already open instead of ending the program.
  bool SegundoLogin = false;

  enum class Outcome { FieldMissing, Refused, Ended, SignedIn };

  void FormCreate();
  Outcome btnAceptarClick();
  // The dialog closes; without a successful login the program ends (not after a second login).
  void FormClose();

  // Profiles: the in-memory list the grid shows and its focused row.
  const std::vector<Profile>& Profiles() const { return profiles_; }
  int FocusedRow() const { return focused_; }
  void gcEmpresasFocusedRecordChanged(int row);
  void btnSeleccionarEmpresaClick();
  void btnAnadirClick();
  void btnGuardarClick();
  void btnSuprimirClick();

  void btnProbarConexionClick();
  // The title-bar button that starts the database tool.
  void btnMarvekDBFBClick();

  void InitMarcas();
  void GuardaINI();

private:
  void RunSignInChain();
  Profile ProfileFromFields(int id) const;
  void FillFields(const Profile& profile, bool withPassword);
  std::string DecipherOrEmpty(const std::string& cipherText) const;

  MainState& state_;
  SignInHost& host_;
  ProfileStore store_;
  std::vector<Profile> profiles_;
  int focused_ = -1;
};

// The audit event of the main program's exit.
void RegistraSalida(MainState& state);

}  // namespace marvek
