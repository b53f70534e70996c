// TfrmConsultasPersonalizadas: the operator writes a query, runs it over the
// read-only road, looks at the result, exports and prints it, and keeps it
// under a number and a description in Consultas.
#pragma once

#include <memory>
#include <string>

#include "ConsultaEnSegundoPlano.h"
#include "ConsultaSoloLectura.h"
#include "DataSet.h"
#include "SeleccionarConsultas.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::reports {

// The right of the custom queries: it opens the window, and it is checked
// again before a text is run, generated or loaded from a file.
inline constexpr int kDerechoConsultas = 83;

class TfrmConsultasPersonalizadas : public ui::Form, public TraeConsultaOpener {
public:
  explicit TfrmConsultasPersonalizadas(MainState& state);

  ui::Button* btnNuevo = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnSuprimir = nullptr;
  ui::Label* lblClaveConsulta = nullptr;
  ui::Edit* edDescripcionConsulta = nullptr;
  ui::Button* sbSeleccionaConsultas = nullptr;
  ui::Button* bbEjecutar = nullptr;
  ui::Button* btnCancelar = nullptr;  // stops the query that is running
  ui::Memo* mmSQL = nullptr;
  ui::Panel* pnlEstructura = nullptr;
  ui::ListBox* lbTablas = nullptr;
  ui::Button* btnSeleccionaTablasYCampos = nullptr;
  ui::Grid* cxGridConsulta = nullptr;
  ui::Button* btnExportaXML = nullptr;
  ui::Button* btnExportaTXT = nullptr;
  ui::Button* btnExportaHTML = nullptr;
  ui::Button* btnImprimir = nullptr;
  ui::Menu* pmImprimir = nullptr;
  ui::Button* btnSeleccionarArchivo = nullptr;
  ui::Label* lblReportFile = nullptr;
  ui::Menu* pmSQL = nullptr;

  int ClaveConsulta = 0;
  bool bNuevo = true;

  void Nuevo();
  int UltimaClave();
  bool TraeConsulta(int claveConsulta) override;
  bool ExisteClaveConsulta(int claveConsulta);
  bool ExisteConsulta(int claveConsulta);
  void TraeEstructura();

  void btnNuevoClick();
  void btnGuardarClick();
  void btnSuprimirClick();
  void sbSeleccionaConsultasClick();
  void bbEjecutarClick();
  void btnSeleccionaTablasYCamposClick();
  void btnSeleccionarArchivoClick();
  void btnExportaXMLClick();
  void btnExportaTXTClick();
  void btnExportaHTMLClick();
  void mnuImprimirClick();
  void mnuAbrirClick();
  void mnuGuardarComoClick();

  const ResultadoConsulta& Datos() const { return resultado_; }
  // A query is running (bbEjecutar then waits, btnCancelar stops it).
  bool Ejecutando() const { return enCurso_ != nullptr; }
  // The result as "frxDBDataset" and the variables of "frxUserDataSet".
  report::ReportData DatosReporte() const;

private:
  bool PuedeEscribir() const;
  bool RevisaTexto(const std::string& text) const;
  void MuestraResultado();
  void TerminaConsulta(DesenlaceConsulta desenlace);
  void MuestraEjecutando(bool ejecutando);
  MainState& state_;
  ResultadoConsulta resultado_;
  // Last member: it goes first, cancelling a run before the rest goes.
  std::unique_ptr<ConsultaEnSegundoPlano> enCurso_;
};

}  // namespace marvek::reports
