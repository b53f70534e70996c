// TfrmVistaPreviaReporte, the report preview every report window opens from
// "Imprimir": the filled report a page at a time, printing to a PDF file.
#pragma once

#include "FilledReport.h"
#include "ui/Ui.h"

namespace marvek::reports {

class TfrmVistaPreviaReporte : public ui::Form {
public:
  explicit TfrmVistaPreviaReporte(report::FilledReport report);

  ui::Image* imgPagina = nullptr;
  ui::Button* btnPaginaAnterior = nullptr;
  ui::Label* lblPagina = nullptr;
  ui::Button* btnPaginaSiguiente = nullptr;
  ui::Button* btnPDF = nullptr;
  ui::Button* btnCerrar = nullptr;

  const report::FilledReport& Report() const { return report_; }
  std::size_t Page() const { return page_; }
  void btnPaginaAnteriorClick();
  void btnPaginaSiguienteClick();
  // Asks for a file and writes every page to it as PDF.
  void btnPDFClick();

private:
  void ShowPage();
  report::FilledReport report_;
  std::size_t page_ = 0;
};

}  // namespace marvek::reports
