#include "data/DataUsers.h"

#include <soci/soci.h>

#include "Clock.h"
#include "TerminalUser.h"
#include "data/DataAdms.h"
#include "tools/Bitacora.h"
#include "QuietClose.h"

namespace marvek::push {
namespace {

// The first bytes of a text, at most count, without splitting a UTF-8
// character (the database refuses a broken one).
std::string FirstBytes(const std::string& text, std::size_t count) {
  if (text.size() <= count) return text;
  while (count > 0 && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80) --count;
  return text.substr(0, count);
}

// Names of 100 bytes or more are cut to 99, as the user columns hold them.
std::string UserName(const std::string& name) { return name.size() >= 100 ? FirstBytes(name, 99) : name; }

void WriteBlob(soci::blob& blob, const std::string& bytes) {
  if (!bytes.empty()) blob.write(0, bytes.data(), bytes.size());
}

std::string ReadBlob(soci::blob& blob, soci::indicator ind) {
  if (ind == soci::i_null) return {};
  std::string bytes(blob.get_len(), '\0');
  if (!bytes.empty()) blob.read(0, bytes.data(), bytes.size());
  return bytes;
}

// Whether the employee and its terminal user row both exist; the template
// writers store nothing otherwise.
bool HasEmployeeAndUser(ConnectionPool* db, int pin) {
  const DbResult<bool> employee = ExisteClaveEmpleado(db, pin);
  if (!employee.error.empty() || !employee.value) return false;
  const DbResult<bool> user = ExisteID(db, pin);
  return user.error.empty() && user.value;
}

// Sets one column of the user's row to a text kept as a blob.
std::string SetBlobColumn(ConnectionPool* db, int pin, const std::string& column, const std::string& value) {
  return RunStatement(db, [&](soci::session& s) {
    soci::blob blob(s);
    const QuietBlob closeOnLoss(s, blob);
    WriteBlob(blob, value);
    s << "UPDATE UsuariosTerminal SET " + column + " = :Valor WHERE ID = :ID", soci::use(blob, "Valor"),
        soci::use(pin, "ID");
  });
}

// One text column of the user's row, read as a blob or as a string; a
// missing row or an empty value reads as empty.
DbResult<std::string> GetBlobColumn(ConnectionPool* db, int pin, const std::string& column) {
  DbResult<std::string> result;
  result.error = RunStatement(db, [&](soci::session& s) {
    soci::blob blob(s);
    const QuietBlob closeOnLoss(s, blob);
    soci::indicator ind = soci::i_null;
    s << "SELECT " + column + " FROM UsuariosTerminal WHERE ID = :ID", soci::use(pin, "ID"), soci::into(blob, ind);
    if (s.got_data()) result.value = ReadBlob(blob, ind);
  });
  return result;
}

DbResult<std::string> GetTextColumn(ConnectionPool* db, int pin, const std::string& column) {
  DbResult<std::string> result;
  result.error = RunStatement(db, [&](soci::session& s) {
    std::string value;
    soci::indicator ind = soci::i_null;
    s << "SELECT " + column + " FROM UsuariosTerminal WHERE ID = :ID", soci::use(pin, "ID"), soci::into(value, ind);
    if (s.got_data() && ind != soci::i_null) result.value = value;
  });
  return result;
}

std::string OutOfRange(const char* what, int number) {
  return std::string(what) + " fuera de rango: " + std::to_string(number);
}

}  // namespace

std::string UpdateUsuario(ConnectionPool* db, const UploadedUser& user) {
  const std::string name = UserName(user.name);
  const DbResult<bool> employee = ExisteClaveEmpleado(db, user.pin);
  if (!employee.value) {
    const std::string error = InsertEmpleado(db, user.pin, name);
    if (!error.empty()) {
      Bitacora("UpdateUsuario: " + error);
      return error;
    }
  }
  const AccessProfile profile = ReadAccessProfile(user.tz);
  const DbResult<bool> row = ExisteID(db, user.pin);
  const char* sql =
      row.value ? "UPDATE UsuariosTerminal SET Nombre = :Nombre, Password = :Password, ClaveRol = :ClaveRol, "
                  "RFID = :RFID, ClaveGrupo = :ClaveGrupo, MarvekPorGrupo = :MarvekPorGrupo, ClaveZH1 = :ClaveZH1, "
                  "ClaveZH2 = :ClaveZH2, ClaveZH3 = :ClaveZH3 WHERE ID = :ID"
                : "INSERT INTO UsuariosTerminal (ID, Nombre, Password, ClaveRol, RFID, ClaveGrupo, MarvekPorGrupo, "
                  "ClaveZH1, ClaveZH2, ClaveZH3) VALUES (:ID, :Nombre, :Password, :ClaveRol, :RFID, :ClaveGrupo, "
                  ":MarvekPorGrupo, :ClaveZH1, :ClaveZH2, :ClaveZH3)";
  return RunStatement(db, [&](soci::session& s) {
    s << sql, soci::use(name, "Nombre"), soci::use(user.passwd, "Password"), soci::use(user.pri, "ClaveRol"),
        soci::use(user.card, "RFID"), soci::use(user.grp, "ClaveGrupo"), soci::use(profile.mode, "MarvekPorGrupo"),
        soci::use(profile.zones[0], "ClaveZH1"), soci::use(profile.zones[1], "ClaveZH2"),
        soci::use(profile.zones[2], "ClaveZH3"), soci::use(user.pin, "ID");
  });
}

std::string InsertEmpleado(ConnectionPool* db, int pin, const std::string& name) {
  const std::string nombre = FirstBytes(name, 30);
  return RunStatement(db, [&](soci::session& s) {
    s << "INSERT INTO Empleados (Status, ClaveEmpleado, Nombre, Sexo, TipoRelacion, ClaveDepartamento, ClavePuesto, "
         "ClavePlan, Referencia, SeguroSocial, RFC, CURP, ApellidoPaterno, ApellidoMaterno, Calle, Colonia, "
         "Municipio, TelefonoCasa, EMail) VALUES (0, :Clave, :Nombre, 'F', 0, 0, 0, 0, '', '', '', '', '', '', '', "
         "'', '', '', '')",
        soci::use(pin, "Clave"), soci::use(nombre, "Nombre");
  });
}

std::string InsertUsersADMS(ConnectionPool* db, int pin, const std::string& fullName, const std::string& serial) {
  const std::string name = UserName(fullName);
  const DbResult<bool> employee = ExisteClaveEmpleado(db, pin);
  if (!employee.error.empty()) return employee.error;
  const int status = employee.value ? 1 : 0;
  const std::tm now = Now().ToTm();
  return RunStatement(db, [&](soci::session& s) {
    s << "INSERT INTO UsersADMS (ID, Name, Status, Fecha, Serial) VALUES (:ID, :Name, :Status, :Fecha, :Serial)",
        soci::use(pin, "ID"), soci::use(name, "Name"), soci::use(status, "Status"), soci::use(now, "Fecha"),
        soci::use(serial, "Serial");
  });
}

std::string UpdateUsuarioFP(ConnectionPool* db, int pin, int finger, const std::string& templateText) {
  const auto column = FingerTemplateColumn(10, finger);
  if (!column) return OutOfRange("número de dedo", finger);
  if (!HasEmployeeAndUser(db, pin)) return {};
  return RunStatement(db, [&](soci::session& s) {
    s << "UPDATE UsuariosTerminal SET " + *column + " = :Template WHERE ID = :ID", soci::use(templateText, "Template"),
        soci::use(pin, "ID");
  });
}

std::string UpdateUsuarioFace(ConnectionPool* db, int pin, const std::string& templateText) {
  if (!HasEmployeeAndUser(db, pin)) return {};
  return SetBlobColumn(db, pin, "TemplateRostro", templateText);
}

std::string UpdateBiodata(ConnectionPool* db, int pin, const std::string& version, const std::string& templateText) {
  if (!HasEmployeeAndUser(db, pin)) return {};
  return RunStatement(db, [&](soci::session& s) {
    soci::blob blob(s);
    const QuietBlob closeOnLoss(s, blob);
    WriteBlob(blob, templateText);
    s << "UPDATE UsuariosTerminal SET BioData = :Valor, MultiBioVersion = :Version WHERE ID = :ID",
        soci::use(blob, "Valor"), soci::use(version, "Version"), soci::use(pin, "ID");
  });
}

std::string UpdateBiodataPalm(ConnectionPool* db, int pin, int index, const std::string& version,
                              const std::string& templateText) {
  const auto column = PalmColumn(index);
  if (!column) return OutOfRange("índice de palma", index);
  if (!HasEmployeeAndUser(db, pin)) return {};
  return RunStatement(db, [&](soci::session& s) {
    soci::blob blob(s);
    const QuietBlob closeOnLoss(s, blob);
    WriteBlob(blob, templateText);
    s << "UPDATE UsuariosTerminal SET " + *column + " = :Valor, MultiBioVersion = :Version WHERE ID = :ID",
        soci::use(blob, "Valor"), soci::use(version, "Version"), soci::use(pin, "ID");
  });
}

std::string UpdateUsuarioPHOTO(ConnectionPool* db, int pin, const std::string& bytes) {
  return RunStatement(db, [&](soci::session& s) {
    soci::blob foto(s), userPic(s);
    const QuietBlob closeOnLoss(s, foto);
    const QuietBlob closeUserPicOnLoss(s, userPic);
    WriteBlob(foto, bytes);
    WriteBlob(userPic, bytes);
    s << "UPDATE UsuariosTerminal SET Foto1 = :Foto, UserPic = :UserPic WHERE ID = :ID", soci::use(foto, "Foto"),
        soci::use(userPic, "UserPic"), soci::use(pin, "ID");
  });
}

std::string UpdateUsuarioBioPhoto(ConnectionPool* db, int pin, const std::string& text) {
  return SetBlobColumn(db, pin, "BioPhoto", text);
}

DbResult<std::vector<UserID>> GetUsersRead(ConnectionPool* db, const std::string& serial) {
  DbResult<std::vector<UserID>> result;
  result.error = RunStatement(db, [&](soci::session& s) {
    UserID row;
    soci::statement st = (s.prepare << "SELECT FIRST " << kUsersPerRead
                                    << " Tarea, ID FROM UsersADMSPropagar WHERE Serial = :Serial ORDER BY Tarea",
                          soci::use(serial, "Serial"), soci::into(row.tarea), soci::into(row.pin));
    const QuietStatement closeOnLoss(s, st);
    st.execute();
    while (st.fetch()) result.value.push_back(row);
  });
  return result;
}

DbResult<std::vector<User>> GetUsersPropagar(ConnectionPool* db, const std::string& serial, int count) {
  DbResult<std::vector<User>> result;
  result.error = RunStatement(db, [&](soci::session& s) {
    int tarea = 0, pin = 0, rowId = 0, pri = 0, grp = 0, mode = 0, zh1 = 0, zh2 = 0, zh3 = 0;
    std::string name, passwd, card;
    soci::indicator ind[10] = {};
    soci::statement st =
        (s.prepare << "SELECT FIRST " << count
                   << " q.Tarea, q.ID, u.ID, u.Nombre, u.ClaveRol, u.Password, u.RFID, u.ClaveGrupo, "
                      "u.MarvekPorGrupo, u.ClaveZH1, u.ClaveZH2, u.ClaveZH3 FROM UsersADMSPropagar q "
                      "LEFT JOIN UsuariosTerminal u ON u.ID = q.ID WHERE q.Serial = :Serial ORDER BY q.Tarea",
         soci::use(serial, "Serial"), soci::into(tarea), soci::into(pin), soci::into(rowId, ind[0]),
         soci::into(name, ind[1]), soci::into(pri, ind[2]), soci::into(passwd, ind[3]), soci::into(card, ind[4]),
         soci::into(grp, ind[5]), soci::into(mode, ind[6]), soci::into(zh1, ind[7]), soci::into(zh2, ind[8]),
         soci::into(zh3, ind[9]));
    const QuietStatement closeOnLoss(s, st);
    st.execute();
    while (st.fetch()) {
      User user;
      user.tarea = tarea;
      user.pin = pin;
      user.hasRow = ind[0] != soci::i_null;
      if (user.hasRow) {
        user.name = name;
        user.pri = pri;
        user.passwd = passwd;
        user.card = card;
        user.grp = grp;
      }
      user.tz = AccessProfileText(user.hasRow ? AccessProfile{mode, {zh1, zh2, zh3}} : AccessProfile{});
      result.value.push_back(user);
    }
  });
  if (!result.error.empty()) Bitacora("GetUsersPropagar: " + result.error);
  return result;
}

DbResult<std::vector<User>> GetUsersSuprimir(ConnectionPool* db, const std::string& serial) {
  return GetUsersPropagar(db, serial, kUsersPerDelete);
}

DbResult<std::string> GetUserPropagarFP(ConnectionPool* db, int pin, int finger) {
  const auto column = FingerTemplateColumn(10, finger);
  if (!column) return {{}, OutOfRange("número de dedo", finger)};
  return GetTextColumn(db, pin, *column);
}

DbResult<std::string> GetUserPic(ConnectionPool* db, int pin) { return GetBlobColumn(db, pin, "UserPic"); }

DbResult<std::string> GetUserBiodata(ConnectionPool* db, int pin) { return GetBlobColumn(db, pin, "BioData"); }

DbResult<std::string> GetUserBiodataPalm(ConnectionPool* db, int pin, int index) {
  const auto column = PalmColumn(index);
  if (!column) return {{}, OutOfRange("índice de palma", index)};
  return GetBlobColumn(db, pin, *column);
}

std::string UpdateUsersPropagar(ConnectionPool* db, const std::string& serial, int first, int last) {
  return RunStatement(db, [&](soci::session& s) {
    s << "DELETE FROM UsersADMSPropagar WHERE Serial = :Serial AND Tarea BETWEEN :Primera AND :Ultima",
        soci::use(serial, "Serial"), soci::use(first, "Primera"), soci::use(last, "Ultima");
  });
}

bool HayMasUsers(ConnectionPool* db, const std::string& serial) {
  long long count = 0;
  const std::string error = RunStatement(db, [&](soci::session& s) {
    s << "SELECT COUNT(*) FROM UsersADMSPropagar WHERE Serial = :Serial", soci::use(serial, "Serial"),
        soci::into(count);
  });
  if (!error.empty()) {
    Bitacora("HayMasUserPropagar: " + error);
    return false;
  }
  return count > 0;
}

std::string HayMasUsersTarea(ConnectionPool* db, const std::string& serial, int tareaADMS) {
  if (!HayMasUsers(db, serial)) return {};
  return RunStatement(db, [&](soci::session& s) {
    s << "UPDATE Terminales SET TareaADMS = :Tarea, UltimaTarea = CURRENT_TIMESTAMP, TipoTareaADMS = 0, "
         "TareaIdINI = 0, TareaIdFIN = 0, TareaFechaINI = CURRENT_TIMESTAMP, TareaFechaFIN = CURRENT_TIMESTAMP "
         "WHERE Serial = :Serial",
        soci::use(tareaADMS, "Tarea"), soci::use(serial, "Serial");
  });
}

DbResult<std::optional<UserEnroll>> GetUserEnroll(ConnectionPool* db, const std::string& serial) {
  DbResult<std::optional<UserEnroll>> result;
  result.error = RunStatement(db, [&](soci::session& s) {
    UserEnroll row;
    s << "SELECT FIRST 1 Estacion, ID, Tipo, Dedo, Serial FROM UsersADMSEnroll WHERE Serial = :Serial",
        soci::use(serial, "Serial"), soci::into(row.estacion), soci::into(row.pin), soci::into(row.tipo),
        soci::into(row.dedo), soci::into(row.serial);
    if (s.got_data()) result.value = row;
  });
  return result;
}

std::string UpdateUsersEnroll(ConnectionPool* db, const std::string& serial) {
  return RunStatement(db, [&](soci::session& s) {
    s << "DELETE FROM UsersADMSEnroll WHERE Serial = :Serial", soci::use(serial, "Serial");
  });
}

}  // namespace marvek::push
