// TfrmExpedientes ("Empleados"), the employee record: one row of Empleados
// with its tabs, the confirmed location, state, plan and rule keys, the
// seniority and age texts, the terminal-user rows of both brands, the photo,
// the document slots, the credential and the removal of the loaded employee.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "ColumnControls.h"
#include "ConfirmedKey.h"
#include "DateTime.h"
#include "Openers.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::employees {

class DocumentSlots;

class TfrmExpedientes : public ui::Form,
                        public TraeEmpleadoOpener,
                        public TraeDepartamentoOpener,
                        public TraePuestoOpener,
                        public TraeSucursalOpener,
                        public TraeCentroDeCostoOpener,
                        public TraeEstadoOpener,
                        public TraePlanOpener,
                        public TraeReglaOpener,
                        public CatalogueRowOpener {
public:
  // 0 HIKVISION, 1 Suprema, 2 ZKTeco.
  enum Brand { Hikvision = 0, Suprema = 1, ZKTeco = 2 };

  explicit TfrmExpedientes(MainState& state);
  ~TfrmExpedientes() override;

  ui::Button* btnNuevo = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnSuprimir = nullptr;
  ui::Button* btnImprimirCredencial = nullptr;
  ui::Menu* mnuCredencial = nullptr;
  ui::MenuItem *mnuImprimir = nullptr, *mnuDisenar = nullptr, *mnuOriginal = nullptr;
  ui::Button* sbSeleccionaEmpleado = nullptr;
  ui::Button* btnFiltrarPorEmpleado = nullptr;
  ui::Button* btnEnroll = nullptr;
  ui::Button* btnEnrollUSB = nullptr;
  ui::Label* lblClaveYNombre = nullptr;
  ui::Label* lblClaveEmpleado = nullptr;  // the loaded key, hidden
  ui::PageControl* pcExpediente = nullptr;
  ui::NumberEdit* edClaveEmpleado = nullptr;
  ui::ComboBox* cbSexo = nullptr;
  ui::Label* lblAntiguedad = nullptr;
  ui::Label* lblEdad = nullptr;
  ui::Image* imgFoto = nullptr;
  ConfirmedKeyGroup departamento, puesto, sucursal, centroDeCosto, estado, plan, regla;
  bool bNuevo = false;
  int Marca = ZKTeco;

  // The controls of the plain columns, by column name (edNombre, cbStatus, cbTiempoExtraAntes, dtFechaDeContratacion...).
  ui::Edit* Text(const std::string& column) const;
  ui::ComboBox* Combo(const std::string& column) const;
  ui::CheckBox* Flag(const std::string& column) const;
  ui::NumberEdit* Number(const std::string& column) const;
  ui::DateEdit* Date(const std::string& column) const;
  DocumentSlots& Documentos() { return *documentos_; }

  void FormCreate();
  void btnNuevoClick();
  void Nuevo();
  void btnGuardarClick();
  void btnSuprimirClick();
  void btnEnrollClick();
  void mnuImprimirClick();
  void mnuDisenarClick();
  void mnuOriginalClick();
  // Writes the loaded employee's credential to a PDF file; false (after telling the operator) when it cannot.
  bool CredencialPdf(const std::string& path);
  void btnEnrollUSBClick();
  void sbSeleccionaEmpleadoClick();
  void btnFiltrarPorEmpleadoClick();
  void cbStatusChange();
  void CalculaAntiguedad();
  void CalculaEdad();

  bool TraeEmpleado(int aClaveEmpleado) override;
  bool TraeDepartamento(int aClaveDepartamento) override;
  bool TraePuesto(int aClavePuesto) override;
  bool TraeSucursal(int aClaveSucursal) override;
  bool TraeCentroDeCosto(int aClaveCentroDeCosto) override;
  bool TraeEstado(int aClaveEstado) override;
  bool TraePlan(int clavePlan) override;
  bool TraeRegla(int claveRegla) override;
  // The document-type picker writes the focused slot.
  void WriteCurrentRow(int clave, const std::string& descripcion) override;

  // The loaded key; 0 when none.
  int ClaveCargada() const;
  std::string NombreCompleto() const;
  // The next free key: the largest plus 1; -1 when it cannot be read.
  int MaxEmpleado();
  void TraeFoto(int clave);

private:
  void BuildTabs();
  bool ExisteClaveEmpleado(int clave, bool& exists);
  // Key and trimmed names, as the audit trail keeps them.
  std::string ReferenciaAuditoria(int clave) const;
  // False, after telling the operator, for a key outside the operator's scope.
  bool ScopeAllowsSave();
  bool Guarda(int clave);
  void EnableRecord(bool enabled);
  MainState& state_;
  ColumnControls controls_;
  std::unique_ptr<DocumentSlots> documentos_;
  DateTime nuevoEn_;
  bool cargando_ = false;
};

}  // namespace marvek::employees
