#include "BenchSeed.h"

#include <soci/soci.h>

#include "DateTime.h"
#include "PushDatabase.h"

namespace marvek::test {

void SeedPlanAndEmployees(const PushDatabase& db, int count) {
  auto s = db.Open();
  s->begin();
  *s << "INSERT INTO Horarios (ClaveHorario, DescripcionHorario, Tipo, Entrada, Salida, EntradaComida, SalidaComida, "
        "EntradaAntes, EntradaDespues, SalidaAntes, SalidaDespues, Tolerancia, MinutosPorTrabajar, MinutosParaComida) "
        "VALUES (901, 'Normal', 0, '08:00:00', '17:00:00', '13:00:00', '14:00:00', 60, 60, 60, 180, 10, 540, 60)";
  *s << "INSERT INTO PlanAsistenciaMaestro (ClavePlan, DescripcionPlan) VALUES (901, 'Plan')";
  for (int day = 1; day <= 30; ++day) {
    std::tm date = DateTime::FromParts(2026, 6, day).ToTm();
    *s << "INSERT INTO PlanAsistenciaDetalle (ClavePlan, ID, Fecha, ClaveHorario) VALUES (901, :I, :F, 901)",
        soci::use(day), soci::use(date);
  }
  for (int clave = 1; clave <= count; ++clave)
    *s << "INSERT INTO Empleados (ClaveEmpleado, Nombre, ClavePlan) VALUES (:C, 'Empleado', 901)", soci::use(clave);
  s->commit();
}

}  // namespace marvek::test
