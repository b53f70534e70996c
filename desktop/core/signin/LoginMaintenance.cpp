#include "LoginMaintenance.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "CreateSchema.h"
#include "DateTime.h"
#include "MainState.h"
#include "Text.h"
#include "Tools.h"

namespace marvek {
namespace {

bool NeedsRebuild(soci::session& db) {
  soci::transaction tr(db);
  std::tm latest{};
  soci::indicator latestInd = soci::i_null;
  db << "Select Max(Fecha) as Fecha From Fechas ", soci::into(latest, latestInd);
  long long daysA = 0, daysB = 0;
  soci::indicator aInd = soci::i_null, bInd = soci::i_null;
  db << "Select DateDiff(Day from min(Fecha) to max(Fecha)) as DaysA, (Count(*) - 1) as DaysB from Fechas; ",
      soci::into(daysA, aInd), soci::into(daysB, bInd);
  tr.commit();
  if (latestInd != soci::i_ok || aInd != soci::i_ok) return true;  // an empty table
  return daysA != daysB || DateTime::FromTm(latest).Year() < LoginMaintenance::kRebuildBefore;
}

// The upgrade's boxes through the login's message boxes.
class HostFeedback : public schema::SchemaFeedback {
public:
  explicit HostFeedback(SignInHost& host) : host_(host) {}
  void Status(const std::string&) override {}
  void Message(Box kind, const std::string& title, const std::string& text) override {
    if (kind == Box::Error) host_.Error(title, text);
    else host_.Information(title, text);
  }

private:
  SignInHost& host_;
};

}  // namespace

LoginUpgrade::LoginUpgrade(MainState& state, SignInHost& host) : state_(state), host_(host) {}

schema::SchemaUpgrade::Result LoginUpgrade::ActualizaDB() {
  HostFeedback feedback(host_);
  schema::SchemaUpgrade upgrade(state_.Session(), feedback, state_.Params());
  const auto result = upgrade.ActualizaEstructura();
  endRequested_ = upgrade.EndRequested();
  if (result == schema::SchemaUpgrade::Result::Refused) return result;
  LoginMaintenance maintenance(state_, host_);
  maintenance.UpdatePasswordHV();
  maintenance.InsertaFechas();
  maintenance.ChecadasRepetidas();
  maintenance.ChecaUsuariosHV();
  return result;
}

LoginMaintenance::LoginMaintenance(MainState& state, SignInHost& host) : state_(state), host_(host) {}

void LoginMaintenance::InsertaFechas() {
  soci::session& db = state_.Session();
  try {
    if (!NeedsRebuild(db)) return;
    soci::transaction tr(db);
    db << "Delete From Fechas;";
    std::tm day{};
    soci::statement insert = (db.prepare << "Insert Into Fechas (Fecha) Values (:Fecha)", soci::use(day, "Fecha"));
    const DateTime last = DateTime::FromParts(kLastYear, 1, 1);
    for (DateTime d = DateTime::FromParts(kFirstYear, 1, 1); d <= last; d = d.AddDays(1)) {
      day = d.ToTm();
      insert.execute(true);
    }
    tr.commit();
  } catch (const std::exception& e) {
    const std::string text = schema::ErrorText(e);
    RegistraError("Marvek", "Error al insertar las fechas", text);
    host_.Error("MarvekDB", "Error al actualizar fechas: " + text);
  }
}

bool LoginMaintenance::MarcaInhabilitado(int numChecada) {
  soci::session& db = state_.Session();
  try {
    soci::transaction tr(db);
    db << "Update Checadas Set Status = 1 Where NumChecada = :NumChecada", soci::use(numChecada, "NumChecada");
    tr.commit();
    return true;
  } catch (const std::exception& e) {
    RegistraError("Empresa", "Error al Suprimir Checadas Duplicadas", schema::ErrorText(e));
    return false;
  }
}

void LoginMaintenance::ChecadasRepetidas() {
  soci::session& db = state_.Session();
  struct Punch {
    int id;
    std::string fecha;  // the server's own text, exact to its ten-thousandth of a second
    int numChecada;
  };
  std::vector<Punch> punches;
  {
    soci::transaction tr(db);
    int repeats = 0;
    db << "Select count(*) From (Select ID, Fecha From Checadas Where Extract(year from Fecha)>2020 and Status = 0 "
          "GROUP BY ID, Fecha Having count(*) > 1)",
        soci::into(repeats);
    if (repeats == 0) {
      tr.commit();
      return;
    }
    soci::rowset<soci::row> rows =
        db.prepare << "Select ID, cast(Fecha as varchar(30)), NumChecada From Checadas Where Extract(year from Fecha)>2020 "
                      "Order By ID, Fecha";
    for (const soci::row& r : rows) {
      punches.push_back({r.get<int>(0), r.get<std::string>(1), r.get<int>(2)});
    }
    tr.commit();
  }
  if (punches.empty()) return;
  const std::string total = std::to_string(punches.size());
  host_.SetCaption("Actualizando registros 1 de " + total);
  host_.ProcessMessages();
  for (std::size_t i = 0; i < punches.size(); ++i) {
    if (i + 1 < punches.size() && punches[i + 1].id == punches[i].id && punches[i + 1].fecha == punches[i].fecha)
      MarcaInhabilitado(punches[i + 1].numChecada);
    const std::size_t counter = i + 2;
    if (counter % 1000 == 0) {
      host_.SetCaption("Actualizando registros " + std::to_string(counter) + " de " + total);
      host_.ProcessMessages();
    }
  }
  host_.SetCaption("Marvek Zentrove " + TraeVersion());
}

void LoginMaintenance::UpdatePasswordHV() {
  soci::session& db = state_.Session();
  std::vector<int> estaciones;
  try {
    soci::transaction tr(db);
    soci::rowset<int> rows = db.prepare << "Select Estacion From HVTerminales Order By Estacion";
    estaciones.assign(rows.begin(), rows.end());
    tr.commit();
  } catch (const std::exception& e) {
    RegistraError("Empresa", "Error al actualizar el Password HV", schema::ErrorText(e));
    return;
  }
  if (estaciones.empty()) return;
  for (const int estacion : estaciones) {
    try {
      soci::transaction tr(db);
      const std::string empty;
      db << "Update HVTerminales Set PasswordB = :PasswordB Where Estacion = :Estacion", soci::use(empty, "PasswordB"),
          soci::use(estacion, "Estacion");
      tr.commit();
    } catch (const std::exception& e) {
      RegistraError("Empresa", "Error al actualizar el Password HV", schema::ErrorText(e));
      return;
    }
  }
  host_.SetCaption("Marvek Zentrove " + TraeVersion());
}

void LoginMaintenance::ChecaUsuariosHV() {
  soci::session& db = state_.Session();
  struct Missing {
    int id;
    std::string nombre;
  };
  std::vector<Missing> missing;
  try {
    soci::transaction tr(db);
    soci::rowset<soci::row> rows =
        db.prepare << "Select e.ClaveEmpleado, e.Nombre, e.ApellidoPaterno, e.ApellidoMaterno From Empleados e "
                      "Where not exists (Select 1 From HVUsuariosTerminal h Where h.ID = e.ClaveEmpleado) "
                      "Order By e.ClaveEmpleado";
    for (const soci::row& r : rows) {
      auto text = [&](std::size_t i) { return r.get_indicator(i) == soci::i_null ? "" : r.get<std::string>(i); };
      missing.push_back({r.get<int>(0), Trim(Trim(text(1)) + " " + Trim(text(2)) + " " + Trim(text(3)))});
    }
    tr.commit();
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraStamp() + "|Empresa|Error" + schema::ErrorText(e));
    state_.gPermisos.assign(kRightsLength, '0');  // no right-checked module opens until the rights are read again
    return;
  }
  const std::tm from = DateTime::FromParts(2018, 1, 1, 0, 0, 0, 1).ToTm();
  const std::tm to = DateTime::FromParts(2037, 12, 31, 23, 59, 59, 999).ToTm();
  for (const Missing& m : missing) {
    // A row that cannot be written (a name too long, say) leaves the others to be written.
    try {
      const std::string key = std::to_string(m.id);
      const std::string empty;
      soci::transaction tr(db);
      db << "Insert Into HVUsuariosTerminal (ID, IDMask, Card, Nombre, Password, FechaINI, FechaFIN) "
            "Values (:ID, :IDMask, :Card, :Nombre, :Password, :FechaINI, :FechaFIN)",
          soci::use(m.id, "ID"), soci::use(key, "IDMask"), soci::use(key, "Card"), soci::use(m.nombre, "Nombre"),
          soci::use(empty, "Password"), soci::use(from, "FechaINI"), soci::use(to, "FechaFIN");
      tr.commit();
    } catch (const std::exception& e) {
      RegistraError("Enroll", "Error al actualizar el Usuario de la Terminal HV en la DB", schema::ErrorText(e));
    }
  }
}

}  // namespace marvek
