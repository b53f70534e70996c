#include "data/DataTz.h"

#include <soci/soci.h>

#include <stdexcept>

#include "ZHString.h"
#include "QuietClose.h"

namespace marvek::push {

DbResult<std::vector<ZH>> GetZHPropagar(ConnectionPool* db, const std::string& serial) {
  DbResult<std::vector<ZH>> result;
  result.error = RunStatement(db, [&](soci::session& s) {
    int clave = 0;
    std::string text;
    soci::indicator ind = soci::i_ok;
    soci::statement st = (s.prepare << "SELECT q.ClaveZH, z.ZH FROM ZHADMSPropagar q "
                                       "LEFT JOIN ZonasHorarias z ON z.ClaveZH = q.ClaveZH "
                                       "WHERE q.Serial = :Serial ORDER BY q.ClaveZH",
                          soci::use(serial, "Serial"), soci::into(clave), soci::into(text, ind));
    const QuietStatement closeOnLoss(s, st);
    st.execute();
    while (st.fetch()) {
      if (ind == soci::i_null) throw std::runtime_error("no existe la zona horaria " + std::to_string(clave));
      result.value.push_back({clave, ZHPieces(text)});
    }
  });
  return result;
}

DbResult<std::vector<Grupo>> GetGruposPropagar(ConnectionPool* db, const std::string& serial) {
  DbResult<std::vector<Grupo>> result;
  result.error = RunStatement(db, [&](soci::session& s) {
    int clave = 0, zh1 = 0, zh2 = 0, zh3 = 0;
    soci::indicator ind[3] = {};
    soci::statement st = (s.prepare << "SELECT q.ClaveGrupo, g.ClaveZH1, g.ClaveZH2, g.ClaveZH3 "
                                       "FROM GruposADMSPropagar q LEFT JOIN Grupos g ON g.ClaveGrupo = q.ClaveGrupo "
                                       "WHERE q.Serial = :Serial ORDER BY q.ClaveGrupo",
                          soci::use(serial, "Serial"), soci::into(clave), soci::into(zh1, ind[0]),
                          soci::into(zh2, ind[1]), soci::into(zh3, ind[2]));
    const QuietStatement closeOnLoss(s, st);
    st.execute();
    while (st.fetch()) {
      if (ind[0] == soci::i_null || ind[1] == soci::i_null || ind[2] == soci::i_null)
        throw std::runtime_error("no existe el grupo " + std::to_string(clave));
      result.value.push_back({clave, std::to_string(zh1) + ";" + std::to_string(zh2) + ";" + std::to_string(zh3)});
    }
  });
  return result;
}

std::string UpdateZHPropagar(ConnectionPool* db, const std::string& serial) {
  return RunStatement(db, [&](soci::session& s) {
    s << "DELETE FROM ZHADMSPropagar WHERE Serial = :Serial", soci::use(serial, "Serial");
  });
}

std::string UpdateGruposPropagar(ConnectionPool* db, const std::string& serial) {
  return RunStatement(db, [&](soci::session& s) {
    s << "DELETE FROM GruposADMSPropagar WHERE Serial = :Serial", soci::use(serial, "Serial");
  });
}

}  // namespace marvek::push
