// TfraReporteAsistenciaDelDia ("Asistencia del Día"): where the workforce
// stands today. Four counters (expected today, arrived, not arrived yet, no
// longer expected: their entry window has closed) and three lists, one per
// tab. Today and now come from the program's clock. Every refresh and every
// filter change reloads the counters and the three lists.
#pragma once

#include <string>
#include <vector>

#include "Openers.h"
#include "ReportFrame.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::reports {

struct ContadoresDelDia {
  long long porAsistir = 0, yaLlegaron = 0, noHanLlegado = 0, yaNoLlegaron = 0;
  bool operator==(const ContadoresDelDia&) const = default;
};

class TfraReporteAsistenciaDelDia : public ui::Form,
                                    public employees::ClaveEmpleadoFilterOpener,
                                    public employees::EmployeeFilterOpener {
public:
  explicit TfraReporteAsistenciaDelDia(MainState& state);

  ui::Button* btnFiltrarUbicacion = nullptr;
  ui::Button* btnFiltrarPorEmpleado = nullptr;
  ui::Button* btnRefresh = nullptr;
  ui::Action* Action1 = nullptr;  // F5 refreshes as the button does
  ui::Label* lblPorAsistir = nullptr;
  ui::Label* lblYaLlegaron = nullptr;
  ui::Label* lblNoHanLlegado = nullptr;
  ui::Label* lblYaNoLlegaron = nullptr;
  ui::PageControl* cxPageControl = nullptr;
  ui::Grid* gcYaLlegaron = nullptr;
  ui::Grid* gcNoHanLlegado = nullptr;
  ui::Grid* gcYaNoLlegaron = nullptr;
  ui::Button* btnExportaExcel = nullptr;
  ui::Button* btnExportaXML = nullptr;
  ui::Button* btnExportaTXT = nullptr;
  ui::Button* btnExportaHTML = nullptr;

  int fClaveIncidencia = 0;
  int StatusPeriodo = 1;

  void Generales();
  bool OpenDataRegistrosYaLlegaron();
  bool OpenDataRegistrosNoHanLlegado();
  bool OpenDataRegistrosYaNoLlegaron();
  void btnRefreshClick();
  void btnFiltrarEmpleadoClick();
  void btnFiltrarUbicacionClick();
  void ExportaPestana(void (*exporta)(const ui::Grid&, const std::string&));

  const ContadoresDelDia& Contadores() const { return contadores_; }
  // The rows each list loaded (empty when it found none).
  const Resultado& Lista(int tab) const { return listas_.at(static_cast<std::size_t>(tab)); }

private:
  enum class ListaDelDia { YaLlegaron = 0, NoHanLlegado = 1, YaNoLlegaron = 2 };
  bool CargaLista(ListaDelDia lista);
  void RecargaTodo();
  ui::Grid* GridDe(ListaDelDia lista) const;
  MainState& state_;
  ContadoresDelDia contadores_;
  std::vector<Resultado> listas_ = std::vector<Resultado>(3);
};

}  // namespace marvek::reports
