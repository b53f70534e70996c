// TfrmHVLecturaDeRegistros, the punch reading of the HIKVISION terminals:
// the "getRecords" job over the ticked terminals for a time range, each
// punch read shown, and each punch not yet stored handed to the calculation
// engine (origin 10) with its temperature.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "DateTime.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
class CalculaAsistencia;
}  // namespace marvek

namespace marvek::hikvision {

struct TEstacion {
  std::string Serial, Modelo, IP;
  int Estacion = 0;
  std::string Descripcion;
};

struct TUser {
  int ID = 0;
  std::string Nombre;
};

class TfrmHVLecturaDeRegistros : public ui::Form {
public:
  explicit TfrmHVLecturaDeRegistros(MainState& state);
  ~TfrmHVLecturaDeRegistros() override;

  ui::Grid* gcTerminales = nullptr;
  ui::CheckBox* cbSelTerminales = nullptr;
  ui::DateEdit* dtFechaINI = nullptr;
  ui::TimeEdit* tmFechaINI = nullptr;
  ui::DateEdit* dtFechaFIN = nullptr;
  ui::TimeEdit* tmFechaFIN = nullptr;
  ui::NumberEdit* edSegundos = nullptr;
  ui::Button* btnActualizarDB = nullptr;
  ui::Button* btnCancelar = nullptr;
  ui::Grid* gcRegistros = nullptr;
  ui::Label* pnlStatus = nullptr;

  bool bCancelar = false;

  bool OpenDataTerminales();
  void ReadRecords(const std::string& archivo);
  TEstacion GetEstacion(const std::string& ip);
  TUser GetUser(int id);
  // Nothing when the check itself failed.
  std::optional<bool> existeChecada(int id, const DateTime& fecha);

  void btnActualizarDBClick();
  void btnCancelarClick() { bCancelar = true; }

private:
  void Lee();
  void Status(const std::string& text);
  DateTime Inicio() const;
  DateTime Fin() const;
  void AddRow(int id, const std::string& nombre, const DateTime& fecha, const std::string& status,
              const std::string& temperatura, const TEstacion& estacion, const std::string& ip);

  MainState& state_;
  std::unique_ptr<CalculaAsistencia> engine_;
};

}  // namespace marvek::hikvision
