/*
 * Shows a filled report one page at a time as an image and exports it to PDF. The form takes over
 * the report and a zero-based page index; both page buttons move that index within bounds and call
 * ShowPage, which redraws the image, the counter and the button states from it. The PDF button
 * works on the whole report, whichever page is on screen.
 */
#include "VistaPreviaReporte.h"

#include "Clock.h"
#include "GridExport.h"
#include "ModuleWindow.h"
#include "ReportRender.h"
#include "Text.h"

namespace marvek::reports {

TfrmVistaPreviaReporte::TfrmVistaPreviaReporte(report::FilledReport report, std::string nombre)
    : ui::Form("TfrmVistaPreviaReporte"), report_(std::move(report)), nombre_(std::move(nombre)) {
  SetCaption("Vista Previa");
  SetWidth(900);
  SetHeight(1000);
  imgPagina = Add<ui::Image>("imgPagina");
  imgPagina->SetStretch(true);
  ui::Panel* pages = Add<ui::Panel>("pnlPaginas", ui::Layout::Row);
  btnPaginaAnterior = pages->Add<ui::Button>("btnPaginaAnterior", "<");
  lblPagina = pages->Add<ui::Label>("lblPagina");
  btnPaginaSiguiente = pages->Add<ui::Button>("btnPaginaSiguiente", ">");
  btnPDF = pages->Add<ui::Button>("btnPDF", "PDF");
  btnCerrar = pages->Add<ui::Button>("btnCerrar", "Cerrar");
  pnlStatus = pages->Add<ui::Label>("pnlStatus");
  btnPaginaAnterior->OnClick = [this] { btnPaginaAnteriorClick(); };
  btnPaginaSiguiente->OnClick = [this] { btnPaginaSiguienteClick(); };
  btnPDF->OnClick = [this] { btnPDFClick(); };
  btnCerrar->OnClick = [this] { Close(); };
  // Comes last because ShowPage writes to the image, label and buttons created above.
  ShowPage();
}

void TfrmVistaPreviaReporte::ShowPage() {
  const std::size_t count = report_.pages.size();
  imgPagina->SetData(report::RenderPagePng(report_, page_));
  // With page_ 0 of three pages this reads "1 de 3"; a report without pages reads "0 de 0".
  lblPagina->SetCaption(std::to_string(count == 0 ? 0 : page_ + 1) + " de " + std::to_string(count));
  btnPaginaAnterior->SetEnabled(page_ > 0);
  btnPaginaSiguiente->SetEnabled(page_ + 1 < count);
}

void TfrmVistaPreviaReporte::btnPaginaAnteriorClick() {
  if (page_ == 0) return;
  --page_;
  ShowPage();
}

void TfrmVistaPreviaReporte::btnPaginaSiguienteClick() {
  // Adding to page_ avoids size() - 1, which would wrap around to a huge number for an empty
  // report.
  if (page_ + 1 >= report_.pages.size()) return;
  ++page_;
  ShowPage();
}

void TfrmVistaPreviaReporte::btnPDFClick() {
  const std::string folder = ExportFolder();
  const auto chosen =
      ui::SaveFileDialog("PDF", {{"PDF", {"*.pdf"}}}, folder, ExportFileName({nombre_}, Now(), "pdf"));
  if (!chosen || Trim(*chosen).empty()) return;
  const std::string file = ResolveExportPath(folder, Trim(*chosen), "pdf");
  try {
    // Declared inside the try, so the wait cursor ends before the error box opens.
    ui::WaitCursor wait;
    report::RenderPdf(report_, file);
  } catch (const std::exception& e) {
    ui::MessageError(e.what(), ui::ApplicationTitle());
    return;
  }
  pnlStatus->SetCaption(SavedFileText(file));
  SetMainStatus(SavedFileText(file));
}

}  // namespace marvek::reports
