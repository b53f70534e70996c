/*
 * Sets up a grid for one employee's punches and fills it from Checadas; CreaColumnasChecadas has
 * to run first, since LlenaChecadas adds its seven values by position.
 */
#include "ChecadasEmpleado.h"

#include <soci/soci.h>

#include "ModuleWindow.h"
#include "SqlCommand.h"
#include "ValueFormat.h"

namespace marvek {

void CreaColumnasChecadas(ui::Grid& grid) {
  grid.Clear();
  auto add = [&](const char* name, const char* caption, ui::ColumnKind kind, bool visible = true) {
    ui::Column c;
    c.name = name;
    c.caption = caption;
    c.kind = kind;
    c.visible = visible;
    grid.AddColumn(c);
  };
  add("Fecha", "Fecha ", ui::ColumnKind::Date);
  add("Dia", "Día", ui::ColumnKind::Text, false);
  add("Hora", "Hora", ui::ColumnKind::Time);
  add("DescripcionTipoChecada", "Tipo Checada", ui::ColumnKind::Text);
  add("Status", "Status", ui::ColumnKind::Text);
  add("NumChecada", "Núm. Checada", ui::ColumnKind::Number);
  add("ID", "ID", ui::ColumnKind::Number, false);
}

void LlenaChecadas(soci::session& db, ui::Grid& grid, int ClaveEmpleado, const DateTime& desde, const DateTime& hasta) {
  // The left join keeps a punch whose type is missing from TipoChecada; its description is then
  // null.
  employees::SqlCommand q(
      "Select C.Fecha, T.DescripcionTipoChecada, C.Status, C.NumChecada, C.ID From Checadas C "
      "Left Join TipoChecada T On T.TipoChecada = C.TipoChecada "
      "Where C.ID = :ClaveEmpleado and C.Fecha >= :Desde and C.Fecha < :Hasta Order By C.Fecha");
  // The end is exclusive at the next midnight: for hasta 10 March the limit is 11 March 00:00, so
  // a punch at 23:59 on the 10th is listed.
  q.Bind("ClaveEmpleado", ClaveEmpleado)
      .Bind("Desde", desde.DatePart().ToTm())
      .Bind("Hasta", hasta.DatePart().AddDays(1).ToTm());
  const std::vector<employees::DbRow> rows = q.Rows(db);
  // Cleared only after the read, so a query that throws leaves the old rows in place.
  grid.ClearRows();
  for (const employees::DbRow& r : rows) {
    const ui::Moment* m = std::get_if<ui::Moment>(&r[0]);
    const ui::Moment moment = m ? *m : ui::Moment{};
    const DateTime fecha = FromUiDate(moment.date);
    grid.AddRow({moment.date, report::FormatDate(report::Value(fecha), "ddd"), moment.time, r[1],
                 std::string(ui::ValueToInt(r[2]) == 0 ? "Activo" : "Inactivo"), r[3], r[4]});
  }
}

}  // namespace marvek
