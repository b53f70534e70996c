// TfrmRespaldoManual, the manual backup: a consistent copy of the database
// file packed into "KV_" + the moment + ".zip" in the backup folder,
// protected by the archive password when one is set, with its progress and
// a report of what it did; folder and password are kept in the settings file.
#pragma once

#include <string>

#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::admin {

// "KV_yyyyMMddHHmmss.zip" for the clock's moment.
std::string BackupArchiveName();

class TfrmRespaldoManual : public ui::Form {
public:
  explicit TfrmRespaldoManual(MainState& state);

  ui::Edit* feArchivoFuente = nullptr;
  ui::Button* btnArchivoFuente = nullptr;
  ui::Edit* deCarpetaRespaldo = nullptr;
  ui::Button* btnCarpetaRespaldo = nullptr;
  ui::Edit* edPassword = nullptr;
  ui::CheckBox* cbMostrarPassword = nullptr;
  ui::Button* btnGuardarConfiguracion = nullptr;
  ui::Button* btnRespaldosManual = nullptr;
  ui::ProgressBar* pbRespaldo = nullptr;
  ui::Memo* mmInfo = nullptr;

  void FormCreate();
  void cbMostrarPasswordClick();
  void btnGuardarConfiguracionClick();
  void btnRespaldosManualClick();
  void btnArchivoFuenteClick();
  void btnCarpetaRespaldoClick();

private:
  void AddInfo(const std::string& line);
  // Whether the file is the one the signed-in connection has open (a failed look-up, logged, says no).
  bool EsLaBaseEnUso(const std::string& database);
  // Copy, archive, audit; false when no archive was made.
  bool Respalda(const std::string& database, const std::string& folder);
  MainState& state_;
};

}  // namespace marvek::admin
