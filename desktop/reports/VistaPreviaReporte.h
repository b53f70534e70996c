// TfrmVistaPreviaReporte, the report preview every report window opens from
// "Imprimir": the filled report a page at a time, printing to a PDF file
// offered in Exportaciones under the report's name and today's date.
#pragma once

#include "FilledReport.h"
#include "ui/Ui.h"

namespace marvek::reports {

class TfrmVistaPreviaReporte : public ui::Form {
public:
  // NOMBRE: what the report is, for the name its PDF file is offered under.
  TfrmVistaPreviaReporte(report::FilledReport report, std::string nombre);

  ui::Image* imgPagina = nullptr;
  ui::Button* btnPaginaAnterior = nullptr;
  ui::Label* lblPagina = nullptr;
  ui::Button* btnPaginaSiguiente = nullptr;
  ui::Button* btnPDF = nullptr;
  ui::Button* btnCerrar = nullptr;
  ui::Label* pnlStatus = nullptr;  // where the last PDF went

  const report::FilledReport& Report() const { return report_; }
  std::size_t Page() const { return page_; }
  void btnPaginaAnteriorClick();
  void btnPaginaSiguienteClick();
  // Asks for a file and writes every page to it as PDF.
  void btnPDFClick();

private:
  void ShowPage();
  report::FilledReport report_;
  std::string nombre_;
  std::size_t page_ = 0;
};

}  // namespace marvek::reports
