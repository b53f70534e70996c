// The users step of TfrmSincronizar: the users of one access zone written to
// one terminal with card, fingerprints, face and access profile, through the
// shared user writers; and the users a terminal holds outside its zones.
#include <soci/soci.h>

#include <algorithm>
#include <set>

#include "Sincronizar.h"
#include "TerminalUser.h"
#include "TerminalUserTransfer.h"
#include "Text.h"
#include "ZkDb.h"

namespace marvek::zkteco {
namespace {

// ZoneUsers reads these columns by position, so a change in their order has to be made there too.
const char* const kZoneUsersSql =
    "select u.ID, u.Nombre, u.Password, u.ClaveRol, u.RFID, u.MarvekPorGrupo, u.ClaveGrupo, "
    "u.ClaveZH1, u.ClaveZH2, u.ClaveZH3 from UsuariosTerminal u "
    "join ZAUsuario z on z.ClaveEmpleado = u.ID where z.ClaveZA = :ClaveZA order by u.ID";
// A user may belong to several zones of the same terminal, hence the distinct.
const char* const kTerminalZoneUsersSql =
    "select distinct z.ClaveEmpleado from ZAUsuario z join ZonasTerminal t on t.ClaveZA = z.ClaveZA "
    "where t.Estacion = :Estacion";

int IntOf(const ui::Value& value) { return static_cast<int>(ui::ValueToInt(value)); }

int LastError(zkem::TCZKEM& sdk) {
  int code = 0;
  sdk.GetLastError(code);
  return code;
}

}  // namespace

// Returns the complete list before the first write, so the query is finished when the templates
// are read over the same session.
std::vector<SyncUser> TfrmSincronizar::ZoneUsers(int claveZA) {
  std::vector<SyncUser> users;
  for (const auto& v : Select(host_.state.Session(), kZoneUsersSql, claveZA).values) {
    SyncUser u;
    u.id = IntOf(v[0]);
    u.nombre = ui::ValueText(v[1]);
    u.password = ui::ValueText(v[2]);
    u.claveRol = IntOf(v[3]);
    u.rfid = ui::ValueText(v[4]);
    u.marvekPorGrupo = IntOf(v[5]);
    u.claveGrupo = IntOf(v[6]);
    u.zonas = {IntOf(v[7]), IntOf(v[8]), IntOf(v[9])};
    users.push_back(std::move(u));
  }
  return users;
}

// Writes one zone's users. A terminal in several zones passes through here once for each, with a
// new connection every time.
int TfrmSincronizar::EscribeTerminal(int estacion, const std::string& ip, int claveZA, int port) {
  if (const auto failed = Connect(estacion, ip, port, false)) return *failed;
  try {
    CZKEM->Lock();
    const zkem::TerminalIdentity terminal = CZKEM->Identify();
    const std::vector<SyncUser> users = ZoneUsers(claveZA);
    // A zone without users is an error for this row, and nothing is written to the terminal.
    if (users.empty()) {
      AddLine("No hay Usuarios registrados para la Zona de Marvek " + std::to_string(claveZA));
      Release();
      return kSincError;
    }
    // One user's failure does not stop the others. The flag lets RunStep turn the final
    // kSincActualizada into an error.
    for (const SyncUser& user : users)
      if (!EscribeDatosTerminal(terminal, user)) itemRefused_ = true;
    Release();
    return kSincActualizada;
  } catch (const std::exception& e) {
    AddLine(std::string("Usuarios a la terminal|Error: ") + e.what());
    Release();
    return kSincError;
  }
}

// The basic record goes first; if the terminal refuses it, the templates and the access profile
// are not sent for that user. A false answer can therefore mean nothing was written or just a part
// was refused.
bool TfrmSincronizar::EscribeDatosTerminal(const zkem::TerminalIdentity& terminal, const SyncUser& user) {
  zkem::TCZKEM& sdk = CZKEM->Sdk();
  if (!WriteUserInfo(sdk, terminal, user.id, {user.nombre, user.password, user.claveRol, user.rfid})) {
    AddLine("Error al registrar al usuario. Código de Error: " + std::to_string(LastError(sdk)), false);
    return false;
  }
  // Counts accepted basic records, even if a fingerprint, the face or the profile is refused
  // afterwards.
  ++usersWritten_;
  bool ok = EscribeTemplatesTerminal(terminal, user.id);
  // The call stands before ok so that the face is still written after a fingerprint failure; the
  // other way round, && would skip it.
  if (terminal.isIFace) ok = EscribeRostroTerminal(user.id) && ok;
  // The access profile is written even when templates failed, and its refusal is reported
  // separately from theirs.
  switch (WriteUserAccess(sdk, terminal, user.id, user.marvekPorGrupo, user.claveGrupo, user.zonas)) {
    case UserAccessWrite::GroupRefused:
      AddLine("Error al Propagar el Grupo del Usuario", false);
      ok = false;
      break;
    case UserAccessWrite::ZonesRefused:
      AddLine("Error al Propagar ZH del Usuario", false);
      ok = false;
      break;
    default: break;
  }
  if (terminal.isTFTMachine) ui::ProcessMessages();
  return ok;
}

// On failure Templates is emptied, so the previous user's fingers cannot remain in the member and
// be taken for this user's.
bool TfrmSincronizar::TraeHuellas(int id) {
  try {
    Templates = ReadStoredFingers(host_.state.Session(), id);
    return true;
  } catch (const std::exception& e) {
    AddLine(std::string("Error al leer los templates de la DB | ") + e.what());
    Templates = {};
    return false;
  }
}

bool TfrmSincronizar::EscribeTemplatesTerminal(const zkem::TerminalIdentity& terminal, int id) {
  // Read before anything is deleted: a user whose templates cannot be read keeps the ones on the terminal.
  if (!TraeHuellas(id)) return false;
  bool ok = true;
  // The callback runs for a refused template; it reports the refusal and clears ok, which is how
  // the result gets out of WriteFingers.
  WriteFingers(CZKEM->Sdk(), terminal, id, Templates, [&](int) {
    AddLine(TemplateRefusedText(terminal), false);
    ok = false;
  });
  return ok;
}

// True with an empty TemplateFace means there is no face to write, because none is stored or the
// stored text yields no template. False is kept for a failed read.
bool TfrmSincronizar::TraeTemplateRostro(int id) {
  TemplateFace.clear();
  try {
    const std::optional<std::string> stored = ReadFace(host_.state.Session(), id);
    if (!stored) return true;
    if (const auto face = ReadStoredTemplate(*stored)) TemplateFace = Trim(face->templateText);
    return true;
  } catch (const std::exception& e) {
    AddLine(std::string("Error: ") + e.what());
    return false;
  }
}

bool TfrmSincronizar::EscribeRostroTerminal(int id) {
  if (!TraeTemplateRostro(id)) return false;
  // No face to write counts as success, and the terminal's face data is left alone.
  if (TemplateFace.empty()) return true;
  if (WriteFace(CZKEM->Sdk(), id, TemplateFace)) return true;
  AddLine("Error al registrar el rostro del usuario", false);
  return false;
}

// Opens a connection of its own, since EscribeTerminal has released the one it used. It compares
// against all the terminal's zones together, which is why it waits for the last zone. If the
// terminal holds 3, 8 and 12 and its zones contain 3 and 12, the line names 8.
void TfrmSincronizar::ListOutsiders(const SyncTerminal& t) {
  if (Connect(t.estacion, t.ip, t.port, false)) return;  // its result lines already tell it failed
  std::string line;
  try {
    CZKEM->Lock();
    zkem::IdentifySteps steps;
    steps.versions = steps.cardFunction = steps.algorithm = steps.faces = steps.firmwareNumber = false;
    const zkem::TerminalIdentity terminal = CZKEM->Identify(steps);
    const std::optional<std::vector<int>> held = ReadTerminalUserIds(CZKEM->Sdk(), terminal);
    // Released before the database query, so the terminal is not kept locked during the
    // comparison. If the query throws, the handler's second Release finds CZKEM empty and does
    // nothing.
    Release();
    // No value means the read failed; an empty list is a terminal without users and ends quietly
    // below.
    if (!held) return AddLine("No se pudieron leer los usuarios de la Estación " + std::to_string(t.estacion));
    std::set<int> inZones;
    for (const auto& v : Select(host_.state.Session(), kTerminalZoneUsersSql, t.estacion).values)
      inZones.insert(IntOf(v[0]));
    std::vector<int> outside;
    for (int id : *held)
      if (!inZones.contains(id)) outside.push_back(id);
    if (outside.empty()) return;
    std::sort(outside.begin(), outside.end());
    // They keep their access: the operator decides whether to remove them.
    line = "Usuarios en la Estación " + std::to_string(t.estacion) + " fuera de sus Zonas de Marvek:";
    for (std::size_t i = 0; i < outside.size(); ++i) line += (i == 0 ? " " : ", ") + std::to_string(outside[i]);
    AddLine(line);
  } catch (const std::exception& e) {
    Release();
    AddLine(std::string("Usuarios fuera de zona|Error: ") + e.what());
  }
}

}  // namespace marvek::zkteco
