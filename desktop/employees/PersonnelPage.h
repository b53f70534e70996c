// What the four personnel pages (personal data, medical record, schooling,
// work history) share: the employee header and the two employee pickers, the
// photo tab, loading an employee (refused outside the operator's scope, after
// asking when the page holds unsaved edits), the checks and the one
// transaction of a save with its audit event, and printing, designing and
// going back to the built-in design. Each page supplies its own tabs, its
// defaults, how it reads and writes its rows and its report data.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "DataSet.h"
#include "PersonnelReport.h"
#include "Openers.h"
#include "ui/Ui.h"

namespace soci {
class session;
}

namespace marvek {
class MainState;
}

namespace marvek::employees {

struct PersonnelPageInfo {
  const char* windowClass;
  const char* caption;
  const char* opcion;  // the name the employee pickers know the page by
  int reportKey;
  int auditConcept;
  const char* module;  // the module word of its log lines
  bool thumbnailClicks = true;  // a click on a thumbnail shows it large
};

class PersonnelPage : public ui::Form, public TraeEmpleadoOpener {
public:
  PersonnelPage(MainState& state, const PersonnelPageInfo& info);
  ~PersonnelPage() override;

  ui::Button* sbSeleccionaEmpleado = nullptr;
  ui::Button* btnFiltrarPorEmpleado = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnImprimir = nullptr;
  ui::Menu* mnuReporte = nullptr;
  ui::MenuItem *mnuImprimir = nullptr, *mnuDisenar = nullptr, *mnuOriginal = nullptr;
  ui::Label* lblClaveYNombre = nullptr;
  ui::Label* lblClaveEmpleado = nullptr;  // the loaded key, hidden
  ui::PageControl* pcPaginas = nullptr;
  ui::Image *imgFoto1 = nullptr, *imgFoto2 = nullptr, *imgFoto3 = nullptr, *imgFotoActiva = nullptr;
  ui::Label* lblFotoActiva = nullptr;
  bool bNuevo = false;

  // Loads the employee; false when refused (unknown key, outside the scope,
  // a failed read, or the operator chose to stay with unsaved edits).
  bool TraeEmpleado(int aClaveEmpleado) override;
  void btnGuardarClick();
  // True when the save was committed.
  bool Guardar();
  void sbSeleccionaEmpleadoClick();
  void btnFiltrarPorEmpleadoClick();
  void mnuImprimirClick();
  void mnuDisenarClick();
  void mnuOriginalClick();
  // Writes the loaded employee's report to a PDF file; false (after telling the operator) when it cannot.
  bool ReportePdf(const std::string& path);

  // The loaded key; 0 when none.
  int ClaveCargada() const;
  void TraeFoto(int id);
  // Whether the page differs from what was last loaded or saved.
  bool Modificado() const;
  const PersonnelPageInfo& Info() const { return info_; }

protected:
  // Puts every field of the page to its default.
  virtual void Nuevo() = 0;
  // Reads the page's rows of the employee into the page (inside a read; throws on failure).
  virtual void CargaPagina(soci::session& db, int clave) = 0;
  // The page's statements of a save, inside the save's transaction.
  virtual void GuardaPagina(soci::session& db, int clave) = 0;
  // Runs before a save; false stops it (it has shown why).
  virtual bool AntesDeGuardar() { return true; }
  // Runs after a committed save.
  virtual void DespuesDeGuardar() {}
  virtual const char* DisenoOriginal() const = 0;
  // Adds the page's list data sets after the employee's, through AgregaConjunto.
  virtual void DatosReporte(int /*clave*/, report::ReportData& /*data*/) {}
  // The employee query's extra columns and joins (the one-row pages add their table).
  virtual std::vector<ReportColumn> ColumnasReporte() const { return {}; }
  virtual std::string UnionesReporte() const { return {}; }
  // Reads one report data set of the employee; after a failure (logged with
  // the module word, the page's own when empty) this and the later ones stay empty.
  void AgregaConjunto(report::ReportData& data, const std::string& name, const std::vector<ReportColumn>& columns,
                      const std::string& fromAndWhere, int clave, const std::string& module = {});

  // Ends the window's construction: the tabs are built, the defaults set.
  void Inicia(int firstDataTab = 1);
  // Takes the current state as the saved one.
  void MarcaGuardado();
  ui::TabSheet* AddTab(const std::string& name, const std::string& caption);
  MainState& State() { return state_; }
  // A failed read is logged with the page's module word and shown.
  bool Lee(const std::string& message, const std::function<void()>& work);

private:
  bool PuedeDejarEmpleado();
  bool ExisteClaveEmpleado(int clave, bool& existe);
  std::optional<report::ReportData> Reporte();
  std::string Estado() const;
  MainState& state_;
  PersonnelPageInfo info_;
  std::string guardado_;
  bool reporteFallo_ = false;
};

}  // namespace marvek::employees
