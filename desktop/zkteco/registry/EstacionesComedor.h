// TfrmEstacionesComedor, "Estaciones en el Comedor": registers, edits and
// removes one canteen terminal at a time in TerminalesComedor, with its
// model and serial read from the device, and its picker of canteen terminals.
#pragma once

#include <string>

#include "StationForm.h"
#include "ZkHost.h"

namespace marvek::zkteco {

class TfrmEstacionesComedor : public StationWindow {
public:
  explicit TfrmEstacionesComedor(ZkHost host);

  void Nuevo();
  int MaxEstacion();
  bool ExisteEstacion(int estacion);
  bool InsertEstacion(int estacion);
  bool UpdateEstacion(int estacion);
  bool DeleteEstacion(int estacion);
  bool TraeEstacion(int estacion) override;

  void btnGuardarClick();
  void btnSuprimirClick();
  void btnLeerDatosTerminalClick();

private:
  bool WriteRow(const std::string& sql, int estacion, const char* module, const char* message);
};

}  // namespace marvek::zkteco
