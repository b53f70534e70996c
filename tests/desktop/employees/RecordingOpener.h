// An opener that offers every hand-back of the pickers and records each call
// as "Method(key)", accepting or refusing as the test says.
#pragma once

#include <string>
#include <vector>

#include "Openers.h"

namespace marvek::test {

using namespace marvek::employees;

// Implements all the opener interfaces in one object, so a test can register it under whichever
// name a picker uses and then compare calls with the expected list. Most overrides pass through
// Record, which notes the call and returns accept; the few that do not are marked below.
class RecordingOpener : public TraeDepartamentoOpener,
                        public TraePuestoOpener,
                        public TraeSucursalOpener,
                        public TraeCentroDeCostoOpener,
                        public TraeDepartamentoPadreOpener,
                        public TraeEstadoOpener,
                        public TraePaisOpener,
                        public TraeNacionalidadesOpener,
                        public TraeIdiomasOpener,
                        public TraeReligionOpener,
                        public CatalogueRowOpener,
                        public GuardarIncidenciaOpener,
                        public TraePlanOpener,
                        public IncidenciasPorEmpleadoOpener,
                        public VacacionesPorEmpleadoOpener,
                        public TarjetaOpener,
                        public EstadisticasOpener,
                        public EmployeeFilterOpener {
public:
  // The answer Record gives. A refused call is still written to calls, so a test can check both
  // that it happened and how the picker took the refusal.
  bool accept = true;
  // Returned by SeRepite, which leaves no entry in calls: a test that expects an exact list need
  // not count the question.
  bool repeated = false;
  int confirmed = 0;  // what the statistics window's own label shows
  // Entries from the different methods share this one list, in the order they arrive. Nothing here
  // clears it, so a test that reuses the object must do so.
  std::vector<std::string> calls;

  // For example, TraePuesto(5) adds "TraePuesto(5)" and returns accept.
  bool Record(const std::string& method, int key) {
    calls.push_back(method + "(" + std::to_string(key) + ")");
    return accept;
  }
  bool TraeDepartamento(int k) override { return Record("TraeDepartamento", k); }
  bool TraePuesto(int k) override { return Record("TraePuesto", k); }
  bool TraeSucursal(int k) override { return Record("TraeSucursal", k); }
  bool TraeCentroDeCosto(int k) override { return Record("TraeCentroDeCosto", k); }
  bool TraeDepartamentoPadre(int k) override { return Record("TraeDepartamentoPadre", k); }
  bool TraeEstado(int k) override { return Record("TraeEstado", k); }
  bool TraePais(int k) override { return Record("TraePais", k); }
  bool TraeNacionalidad1(int k) override { return Record("TraeNacionalidad1", k); }
  bool TraeNacionalidad2(int k) override { return Record("TraeNacionalidad2", k); }
  bool TraeIdioma(int k) override { return Record("TraeIdioma", k); }
  bool TraeIdiomaLenguaMaterna(int k) override { return Record("TraeIdiomaLenguaMaterna", k); }
  bool TraeReligion(int k) override { return Record("TraeReligion", k); }
  bool SeRepite(int) override { return repeated; }
  // The text goes in brackets before the key: key 4 with "Ventas" gives
  // "WriteCurrentRow[Ventas](4)". The method returns nothing, so accept has no effect on it.
  void WriteCurrentRow(int k, const std::string& text) override { Record("WriteCurrentRow[" + text + "]", k); }
  bool TraeIncidencia(int k) override { return Record("TraeIncidencia", k); }
  bool GuardarIncidencia(int k, const std::string& text) override { return Record("GuardarIncidencia[" + text + "]", k); }
  bool TraePlan(int k) override { return Record("TraePlan", k); }
  bool TraeEmpleado(int k) override { return Record("TraeEmpleado", k); }
  bool OpenDataIncidenciasPorEmpleado(int k) override { return Record("OpenDataIncidenciasPorEmpleado", k); }
  bool OpenDataVacacionesPorEmpleado(int k) override { return Record("OpenDataVacacionesPorEmpleado", k); }
  // Recorded as "TraePlan()", not under its own name. The empty parentheses tell it apart from
  // TraePlan with a key, which gives an entry such as "TraePlan(3)".
  void TraePlanTarjeta() override { calls.push_back("TraePlan()"); }
  void OpenDataChecadas() override { calls.push_back("OpenDataChecadas()"); }
  int ClaveEmpleadoConfirmada() const override { return confirmed; }
};

}  // namespace marvek::test
