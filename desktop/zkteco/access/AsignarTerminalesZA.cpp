/*
 * Supplies the terminal side of the zone assignment window: Kind gives the shared ZoneAssignment
 * its texts, the two list queries, and Put and Take as write functions. Members come from
 * ZonasTerminal, candidates from Terminales, and the ticked stations move between the two by
 * inserting or deleting ZonasTerminal rows. Unlike the employee window, it applies no operator
 * scope and its write functions generate no tasks.
 */
#include "AsignarTerminalesZA.h"

#include <soci/soci.h>

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Asignar Terminales a Zonas de Marvek";
constexpr int kConceptoTerminales = 48;  // "Accedió a la Opción Terminales"

// Serves both lists, so both queries must return these five fields in this order.
std::vector<ui::Column> TerminalColumns() {
  return {{.name = "Estacion", .caption = "Estación", .kind = ui::ColumnKind::Number},
          {.name = "Descripcion", .caption = "Descripción"},
          {.name = "IP", .caption = "IP "},
          {.name = "Modelo", .caption = "Modelo "},
          {.name = "Serial", .caption = "Serial "}};
}

bool Exists(soci::session& db, int claveZA, int estacion) {
  int n = 0;
  db << "select count(*) from ZonasTerminal where ClaveZA = :ClaveZA and Estacion = :Estacion",
      soci::use(claveZA, "ClaveZA"), soci::use(estacion, "Estacion"), soci::into(n);
  return n > 0;
}

// Stations already in the zone are skipped and not counted. Putting 3, 4 and 5 when 4 is already
// there inserts two rows and gives stored 2; refused is never touched here.
ZoneWrite Put(soci::session& db, int claveZA, const std::vector<int>& estaciones) {
  ZoneWrite w;
  for (int estacion : estaciones) {
    if (Exists(db, claveZA, estacion)) continue;
    int e = estacion;
    db << "insert into ZonasTerminal (ClaveZA, Estacion) values (:ClaveZA, :Estacion)", soci::use(claveZA, "ClaveZA"),
        soci::use(e, "Estacion");
    ++w.stored;
  }
  return w;
}

// The reverse of Put: a station that is not in the zone is passed over, so stored counts only
// memberships that were there to delete.
ZoneWrite Take(soci::session& db, int claveZA, const std::vector<int>& estaciones) {
  ZoneWrite w;
  for (int estacion : estaciones) {
    if (!Exists(db, claveZA, estacion)) continue;
    int e = estacion;
    db << "delete from ZonasTerminal where ClaveZA = :ClaveZA and Estacion = :Estacion", soci::use(claveZA, "ClaveZA"),
        soci::use(e, "Estacion");
    ++w.stored;
  }
  return w;
}

// No lambda captures anything and the write functions are plain functions, because nothing here
// depends on the operator.
ZoneAssignmentKind Kind() {
  ZoneAssignmentKind s;
  s.moduleWord = kModule;
  s.names = {"gcZonasMarvek", "cbSelZA", "gcTerminales", "cbSelTerminales", "btnPonerTerminales",
             "btnQuitarTerminales"};
  s.othersCaption = "Terminales";
  s.emptyText = "No hay Terminales por Seleccionar";
  s.putText = s.takeText = "Actualizando Zonas de Marvek...";
  s.putFailure = "Error al añadir en la tabla ZonasTerminal";
  s.takeFailure = "Error al suprimir en la tabla ZonasTerminal";
  s.membersFailure = "Error al leer la tabla ZonasMarvek";
  s.othersFailure = "Error al leer la tabla Terminales";
  s.memberColumns = s.otherColumns = TerminalColumns();
  // The station number is taken from ZonasTerminal and not from Terminales, so a member whose
  // terminal record is gone still appears, with its other cells empty, and can be ticked and taken
  // out.
  s.loadMembers = [](soci::session& db, int claveZA) {
    return Select(db,
                  "select Z.Estacion, T.Descripcion, T.IP, T.Modelo, T.Serial from ZonasTerminal Z "
                  "left join Terminales T on T.Estacion = Z.Estacion where Z.ClaveZA = :ClaveZA order by Z.Estacion",
                  claveZA);
  };
  // Leaves out terminals with USB anywhere in their IP field, since position returns 0 only when
  // the text is absent. The coalesce matters for a null IP: without it the comparison would be
  // null and the terminal would vanish from the list. The members query has no such filter.
  s.loadOthers = [](soci::session& db, int claveZA) {
    return Select(db,
                  "select Estacion, Descripcion, IP, Modelo, Serial from Terminales "
                  "where position('USB' in coalesce(IP, '')) = 0 and Estacion not in "
                  "(select Estacion from ZonasTerminal where ClaveZA = :ClaveZA) order by Estacion",
                  claveZA);
  };
  s.put = Put;
  s.take = Take;
  s.concepto = kConceptoTerminales;
  s.auditNoun = "Terminales";
  return s;
}

}  // namespace

TfrmAsignarTerminalesZA::TfrmAsignarTerminalesZA(ZkHost host)
    : ui::Form("TfrmAsignarTerminalesZA"), zona(*this, std::move(host), Kind()) {
  SetCaption("Asignar Terminales a Zonas de Marvek");
  SetWidth(1000);
  SetHeight(560);
  zona.FormCreate("Error al leer el catálogo de ZonasMarvek", "Error al abrir la tabla de ZonasMarvek",
                  "Error al abrir la tabla de Terminales");
}

}  // namespace marvek::zkteco
