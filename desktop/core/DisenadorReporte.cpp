#include "DisenadorReporte.h"

#include "ReportRender.h"

namespace marvek {

TfrmDisenadorReporte::TfrmDisenadorReporte(report::DesignerSession& session, soci::session& db)
    : ui::Form("TfrmDisenadorReporte"), session_(session), db_(db) {
  SetCaption("Diseñador de Reportes");
  SetWidth(1000);
  SetHeight(700);
  ui::Panel* body = Add<ui::Panel>("pnlCuerpo", ui::Layout::Row);
  body->SetStretch(true);
  ui::Panel* design = body->Add<ui::Panel>("pnlDiseno");
  design->SetStretch(true);
  memDiseno = design->Add<ui::Memo>("memDiseno");
  memDiseno->SetStretch(true);
  lblError = design->Add<ui::Label>("lblError");
  lblError->SetFontColour(ui::Colour{192, 0, 0});
  ui::Panel* preview = body->Add<ui::Panel>("pnlVistaPrevia");
  preview->SetStretch(true);
  imgVistaPrevia = preview->Add<ui::Image>("imgVistaPrevia");
  imgVistaPrevia->SetStretch(true);
  ui::Panel* pages = preview->Add<ui::Panel>("pnlPaginas", ui::Layout::Row);
  btnPaginaAnterior = pages->Add<ui::Button>("btnPaginaAnterior", "<");
  lblPagina = pages->Add<ui::Label>("lblPagina");
  btnPaginaSiguiente = pages->Add<ui::Button>("btnPaginaSiguiente", ">");
  btnCerrar = Add<ui::Button>("btnCerrar", "Cerrar");

  btnPaginaAnterior->OnClick = [this] { btnPaginaAnteriorClick(); };
  btnPaginaSiguiente->OnClick = [this] { btnPaginaSiguienteClick(); };
  btnCerrar->OnClick = [this] { Close(); };
  OnCloseQuery = [this] { return FormCloseQuery(); };
  FormCreate();
  memDiseno->OnChange = [this] { memDisenoChange(); };
}

void TfrmDisenadorReporte::FormCreate() {
  session_.Load(db_);
  memDiseno->SetText(session_.Text());
  lblError->SetCaption(session_.Error());
  ShowPreview();
}

void TfrmDisenadorReporte::memDisenoChange() {
  session_.SetText(memDiseno->Text());
  lblError->SetCaption(session_.Error());
  ShowPreview();
}

void TfrmDisenadorReporte::ShowPreview() {
  imgVistaPrevia->SetData(report::PngBytes(session_.Preview()));
  const std::size_t count = session_.PageCount();
  lblPagina->SetCaption(std::to_string(count == 0 ? 0 : session_.Page() + 1) + " de " + std::to_string(count));
  btnPaginaAnterior->SetEnabled(session_.Page() > 0);
  btnPaginaSiguiente->SetEnabled(session_.Page() + 1 < count);
}

void TfrmDisenadorReporte::btnPaginaAnteriorClick() {
  if (session_.Page() == 0) return;
  session_.ShowPage(session_.Page() - 1);
  ShowPreview();
}

void TfrmDisenadorReporte::btnPaginaSiguienteClick() {
  session_.ShowPage(session_.Page() + 1);
  ShowPreview();
}

bool TfrmDisenadorReporte::FormCloseQuery() {
  if (ui::AskYesNo("¿Desea guardar los cambios?", ui::ApplicationTitle()) != ui::Answer::Yes) return true;
  return session_.Save(db_, [](const std::string& message) { ui::MessageError(message, ui::ApplicationTitle()); });
}

}  // namespace marvek
