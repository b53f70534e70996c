// The catalogue and log lists: one window shape for every member, each
// member a row of a table (its query, grid, export title and log word).
// The two log lists read a range of days; the others a whole catalogue.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ListaReporte.h"

namespace marvek::reports {

struct MiembroCatalogo {
  DefinicionLista lista;
  std::string sql;                    // fixed text; a log list's range is bound as FechaINI and FechaFIN
  std::vector<std::string> columnas;  // the result columns, in the order of the select list
  bool colores = false;               // "Descripción Corta" drawn with the row's colours
};

const std::vector<MiembroCatalogo>& MiembrosCatalogo();
// Null for a class that is not a member.
const MiembroCatalogo* FindMiembroCatalogo(const std::string& windowClass);

class TfraListaCatalogo : public TListaReporte {
public:
  TfraListaCatalogo(MainState& state, const MiembroCatalogo& miembro);

  void gcRegistrosDBTableViewCustomDrawCell(int row, int column, ui::CellStyle& style) const;

protected:
  void Consulta(employees::SqlCommand& command, std::vector<std::string>& columnas) override;

private:
  const MiembroCatalogo& miembro_;
};

void RegisterListasCatalogo();

}  // namespace marvek::reports
