// What the windows that open pickers offer them. A window derives from the
// interfaces that the pickers it opens call under its name; the lookups
// answer whether they took the key (false: unknown key, or outside the
// operator's scope, already told to the operator by the lookup itself).
#pragma once

#include <string>

namespace marvek::employees {

class PickerOpener {
public:
  virtual ~PickerOpener() = default;
};

// Location lookups.
class TraeDepartamentoOpener : public virtual PickerOpener {
public:
  virtual bool TraeDepartamento(int aClaveDepartamento) = 0;
};
class TraePuestoOpener : public virtual PickerOpener {
public:
  virtual bool TraePuesto(int aClavePuesto) = 0;
};
class TraeSucursalOpener : public virtual PickerOpener {
public:
  virtual bool TraeSucursal(int aClaveSucursal) = 0;
};
class TraeCentroDeCostoOpener : public virtual PickerOpener {
public:
  virtual bool TraeCentroDeCosto(int aClaveCentroDeCosto) = 0;
};
// The department catalogue's parent department.
class TraeDepartamentoPadreOpener : public virtual PickerOpener {
public:
  virtual bool TraeDepartamentoPadre(int aClaveDepartamento) = 0;
};

// Geographic and personal catalogues.
class TraeEstadoOpener : public virtual PickerOpener {
public:
  virtual bool TraeEstado(int aClaveEstado) = 0;
};
class TraePaisOpener : public virtual PickerOpener {
public:
  virtual bool TraePais(int aClavePais) = 0;
};
class TraeNacionalidadesOpener : public virtual PickerOpener {
public:
  virtual bool TraeNacionalidad1(int aClaveNacionalidad) = 0;
  virtual bool TraeNacionalidad2(int aClaveNacionalidad) = 0;
};
class TraeIdiomasOpener : public virtual PickerOpener {
public:
  virtual bool TraeIdioma(int aClaveIdioma) = 0;
  virtual bool TraeIdiomaLenguaMaterna(int aClaveIdioma) = 0;
};
class TraeReligionOpener : public virtual PickerOpener {
public:
  virtual bool TraeReligion(int aClaveReligion) = 0;
};

// A window whose current data row takes the key and description of the
// chosen row (languages, sports, hobbies, document slots).
class CatalogueRowOpener : public virtual PickerOpener {
public:
  // Whether the rows already hold that key (a duplicate is refused and the picker stays open).
  virtual bool SeRepite(int /*clave*/) { return false; }
  virtual void WriteCurrentRow(int clave, const std::string& descripcion) = 0;
};

// Incidences.
class TraeIncidenciaOpener : public virtual PickerOpener {
public:
  virtual bool TraeIncidencia(int aClaveIncidencia) = 0;
};
class GuardarIncidenciaOpener : public virtual TraeIncidenciaOpener {
public:
  virtual bool GuardarIncidencia(int aClaveIncidencia, const std::string& incidencia) = 0;
};

// Plans and vacation rules.
class TraePlanOpener : public virtual PickerOpener {
public:
  virtual bool TraePlan(int clavePlan) = 0;
};
class TraeReglaOpener : public virtual PickerOpener {
public:
  virtual bool TraeRegla(int claveRegla) = 0;
};

// One employee.
class TraeEmpleadoOpener : public virtual PickerOpener {
public:
  virtual bool TraeEmpleado(int aClaveEmpleado) = 0;
};
// Followed by the reload of the employee's incidences or vacations.
class IncidenciasPorEmpleadoOpener : public virtual TraeEmpleadoOpener {
public:
  virtual bool OpenDataIncidenciasPorEmpleado(int aClaveEmpleado) = 0;
};
class VacacionesPorEmpleadoOpener : public virtual TraeEmpleadoOpener {
public:
  virtual bool OpenDataVacacionesPorEmpleado(int aClaveEmpleado) = 0;
};
// The attendance card: the employee, then the day's schedule and the punches.
class TarjetaOpener : public virtual TraeEmpleadoOpener {
public:
  virtual void TraePlanTarjeta() = 0;
  virtual void OpenDataChecadas() = 0;
};

// The filter fields of a window that lists employees.
struct EmployeeFilter {
  int fClaveEmpleadoINI = 0;
  int fClaveEmpleadoFIN = 0;
  int fStatus = 0;  // 0 "Alta", 1 "Baja Temporal", 2 "Baja"
  std::string fNombre;
  int fClavePlan = 0;
  int fClaveDepartamento = 0;
  int fClavePuesto = 0;
  int fClaveSucursal = 0;
  int fClaveCentroDeCosto = 0;
  bool operator==(const EmployeeFilter&) const = default;
};

// A window that lists employees by the one-employee filter of the search.
class ClaveEmpleadoFilterOpener : public virtual PickerOpener {
public:
  int fClaveEmpleado = 0;
};
// A window that lists employees by the location filter.
class EmployeeFilterOpener : public virtual PickerOpener {
public:
  EmployeeFilter Filter;
};

// The statistics window: its employee lookup, then its filter field takes
// the key its own confirmed label shows.
class EstadisticasOpener : public virtual TraeEmpleadoOpener, public virtual ClaveEmpleadoFilterOpener {
public:
  virtual int ClaveEmpleadoConfirmada() const = 0;
};

}  // namespace marvek::employees
