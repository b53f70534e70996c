// The punch lists of a range of days: the punches, the canteen punches and
// the photos that push terminals uploaded. The punch and photo lists show
// the focused row's picture in a panel, read from the database only while
// the panel is shown; the punch and canteen lists print through their
// stored design keys.
#pragma once

#include "GrupoImpresion.h"
#include "ListaReporte.h"

namespace marvek::reports {

// What tells the three lists apart.
struct TipoChecadas {
  std::string windowClass, caption, exportTitle, moduleWord;
  std::string fotoCaption;  // empty: no picture switch
  std::string tablaFoto, claveFoto;  // where the focused row's picture is read
  bool exporta = true;
  Plantilla plantilla;  // key 0: no print menu
};

class TListaChecadas : public TListaReporte {
public:
  TListaChecadas(MainState& state, TipoChecadas tipo, std::vector<ColumnaLista> columnas);

  ui::CheckBox* cbMostrarFoto = nullptr;
  ui::Panel* pnlFoto = nullptr;
  ui::Image* cxDBImage1 = nullptr;
  ui::Button* btnImprimir = nullptr;
  ui::Menu* PopupMenuImprimir = nullptr;

  void cbMostrarFotoClick();
  void btnImprimirClick();
  // The picture of the focused row in the panel (none while the panel is hidden).
  void MuestraFoto();

protected:
  // The select list, the FROM part with its joins, and the timestamp column the range applies to.
  virtual std::vector<CampoSelect> Campos() const = 0;
  virtual std::string Desde() const = 0;
  virtual std::string ColumnaFecha() const = 0;
  void Consulta(employees::SqlCommand& command, std::vector<std::string>& columnas) override;
  const TipoChecadas& Tipo() const { return tipo_; }

private:
  TipoChecadas tipo_;
};

class TfraReporteChecadas : public TListaChecadas {
public:
  explicit TfraReporteChecadas(MainState& state);

protected:
  std::vector<CampoSelect> Campos() const override;
  std::string Desde() const override;
  std::string ColumnaFecha() const override;
};

class TfraReporteChecadasComedor : public TListaChecadas {
public:
  explicit TfraReporteChecadasComedor(MainState& state);

protected:
  std::vector<CampoSelect> Campos() const override;
  std::string Desde() const override;
  std::string ColumnaFecha() const override;
};

class TfrmReporteFotos : public TListaChecadas {
public:
  explicit TfrmReporteFotos(MainState& state);

protected:
  std::vector<CampoSelect> Campos() const override;
  std::string Desde() const override;
  std::string ColumnaFecha() const override;
};

// The built-in one-page designs of the punch and canteen lists.
std::string DisenoChecadas();
std::string DisenoChecadasComedor();

}  // namespace marvek::reports
