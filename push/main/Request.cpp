#include "main/Request.h"

#include <httplib.h>

#include <cstdio>
#include <iostream>
#include <vector>

#include "Base64Codec.h"
#include "Clock.h"
#include "Text.h"
#include "TerminalUser.h"
#include "data/DataAdms.h"
#include "data/DataTz.h"
#include "data/DataUsers.h"
#include "main/Replies.h"
#include "main/SerialCheck.h"
#include "main/ServerContext.h"
#include "tools/Address.h"
#include "tools/Bitacora.h"
#include "tools/WorkFiles.h"

namespace marvek::push {
namespace {

constexpr char kTab = '\t';
// Templates and pictures this short hold nothing a terminal could use.
constexpr std::size_t kMinimalData = 100;

using Lines = std::vector<std::string>;

// What every task builder needs of the poll.
struct Poll {
  ServerContext& ctx;
  std::string serial;
  Tarea tarea;
  char version = 0;  // first character of Pushver
  Lines& lines;

  void Log(const std::string& text) const {
    if (ctx.verbose) Bitacora(text);
  }
  void Add(const std::string& line) const {
    if (!line.empty()) lines.push_back(line);
  }
};

std::string N(long long value) { return std::to_string(value); }

std::string FirstChars(const std::string& text, std::size_t count) { return text.substr(0, count); }

// The range of tasks 1 and 3 by their kind: 0 as queued, 1 today, 2 the last
// 30 days up to the end of today.
std::pair<std::string, std::string> Range(const Tarea& tarea) {
  const DateTime endOfToday = Today().AddMs(DateTime::kMsPerDay - DateTime::kMsPerSecond);
  if (tarea.tipoTareaADMS == 1) return {Today().ToIso(), endOfToday.ToIso()};
  if (tarea.tipoTareaADMS == 2) return {Now().AddDays(-30).ToIso(), endOfToday.ToIso()};
  return {tarea.tareaFechaINI.value_or(DateTime()).ToIso(), tarea.tareaFechaFIN.value_or(DateTime()).ToIso()};
}

void TaskReadPunches(const Poll& p) {
  p.Log("Lectura de Checadas: " + p.tarea.tareaFechaINI.value_or(DateTime()).ToIso() + " / " +
        p.tarea.tareaFechaFIN.value_or(DateTime()).ToIso());
  const int tipo = p.tarea.tipoTareaADMS;
  if (tipo < 0 || tipo > 2) return;
  const auto [start, end] = Range(p.tarea);
  if (p.version == '2') return p.Add("C:2:DATA QUERY ATTLOG StartTime=" + start + kTab + "EndTime=" + end);
  if (p.version != '3') return;
  const std::string head = "C:3:DATA QUERY tablename=transaction,fielddesc=*,filter=";
  if (tipo == 0) p.Add(head + "starttime=" + start + kTab + "endtime=" + end);
  if (tipo == 1) p.Add(head + "NewRecord");
  if (tipo == 2) p.Add(head + "*");
}

void TaskReadPhotos(const Poll& p) {
  const int tipo = p.tarea.tipoTareaADMS;
  if (tipo < 0 || tipo > 2) return;
  const auto [start, end] = Range(p.tarea);
  if (p.version == '2') return p.Add("C:1:DATA QUERY ATTPHOTO StartTime=" + start + kTab + "EndTime=" + end);
  if (p.version != '3') return;
  const std::string query = ":DATA QUERY tablename=attphoto,fielddesc=*,filter=";
  if (tipo == 0) p.Add("C:496" + query + "starttime=" + start + kTab + "EndTime=" + end + ",Type=2");
  if (tipo == 1) p.Add("C:497" + query + "NewRecord,Type=2");
  if (tipo == 2) p.Add("C:498" + query + "*,Type=2");
}

void ReadUsersV2(const Poll& p, const std::vector<UserID>& users) {
  for (const UserID& user : users) {
    const std::string pin = N(user.pin);
    p.Add("C:120" + pin + ":DATA QUERY USERINFO PIN=" + pin);
    p.Add("C:122" + pin + ":DATA QUERY BIODATA Type=1" + kTab + "PIN=" + pin);
    p.Add("C:123" + pin + ":DATA QUERY BIODATA Type=8" + kTab + "PIN=" + pin);
    p.Add("C:124" + pin + ":DATA QUERY BIODATA Type=9" + kTab + "PIN=" + pin);
  }
}

void ReadUsersV3(const Poll& p) {
  if (p.tarea.tipoTareaADMS == 1) {
    p.Add("C:310:DATA QUERY tablename=user,fielddesc=*,filter=*");
    p.Add("C:311:DATA QUERY tablename=biophoto,fielddesc=*,filter=*,type=9");
    p.Add("C:312:DATA QUERY tablename=biodata,fielddesc=*,filter=*,type=9");
    p.Add("C:312:DATA QUERY tablename=userpic,fielddesc=*,filter=*,type=9");
    return;
  }
  if (p.tarea.tipoTareaADMS != 0) return;
  for (long long x = p.tarea.tareaIdINI; x <= p.tarea.tareaIdFIN; ++x) {
    const std::string id = N(x);
    p.Add("C:300" + id + ":DATA QUERY tablename=user,fielddesc=*,filter=uid=" + id);
    p.Add("C:301" + id + ":DATA QUERY tablename=biophoto,fielddesc=*,filter=uid=" + id + ",type=9");
    p.Add("C:302" + id + ":DATA QUERY tablename=biodata,fielddesc=*,filter=uid=" + id + ",type=9");
    p.Add("C:303" + id + ":DATA QUERY tablename=userpic,fielddesc=*,filter=uid=" + id + ",type=9");
  }
}

void TaskReadUsers(const Poll& p) {
  const auto read = GetUsersRead(p.ctx.db, p.serial);
  if (!read.error.empty()) Bitacora("GetUsersRead: " + read.error);
  const int first = read.value.empty() ? 0 : read.value.front().tarea;
  const int last = read.value.empty() ? 0 : read.value.back().tarea;
  if (p.version == '2') {
    p.Log("Lectura de Usuarios, Serial: " + p.serial + " ADMS: " + p.tarea.pushver + "| Rango: " + N(first) +
          " al  " + N(last));
    ReadUsersV2(p, read.value);
  } else if (p.version == '3') {
    ReadUsersV3(p);
  }
  if (const std::string e = UpdateUsersLeer(p.ctx.db, p.serial, first, last); !e.empty())
    Bitacora("UpdateUsersLeer: " + e);
  if (const std::string e = HayMasUsersTarea(p.ctx.db, p.serial, 5); !e.empty()) Bitacora("HayMasUsersLeer: " + e);
}

// The user line of task 7; masked leaves the password and the card out, for the log.
std::string UserLine(const User& u, char version, bool masked) {
  const std::string pin = N(u.pin);
  const std::string passwd = masked ? "***" : u.passwd;
  const std::string card = masked ? "***" : u.card;
  if (version == '2')
    return "C:1" + pin + ":DATA UPDATE USERINFO PIN=" + pin + kTab + "Name=" + u.name + kTab + "Pri=" + N(u.pri) +
           kTab + "Passwd=" + passwd + kTab + "Card=" + card + kTab + "Grp=" + N(u.grp) + kTab + "TZ=" + u.tz;
  if (version == '3')
    return "C:1" + pin + ":DATA UPDATE user CardNo=" + card + kTab + "Pin=" + pin + kTab + "Password=" + passwd +
           kTab + "Group=" + N(u.grp) + kTab + "StartTime=20000101" + kTab + "EndTime=20501101" + kTab +
           "Name=" + u.name + kTab + "Privilege=" + N(u.pri) + kTab + "Grp=" + N(u.grp) + kTab + "TZ=" + u.tz;
  return {};
}

void SendFingers(const Poll& p, const User& u) {
  for (int finger = 0; finger < kFingerCount; ++finger) {
    const auto stored = GetUserPropagarFP(p.ctx.db, u.pin, finger);
    if (!stored.error.empty()) Bitacora("GetUserPropagarFP: " + stored.error);
    if (stored.value.size() <= kMinimalData) continue;
    const std::string line = cmdFP(u.pin, finger, TemplateToSend(stored.value), p.version);
    p.Log("FingerPrint:" + FirstChars(line, 120));
    p.Add(line);
  }
}

void SendPhoto(const Poll& p, const User& u) {
  const auto picture = GetUserPic(p.ctx.db, u.pin);
  if (!picture.error.empty()) Bitacora("GetUserPic: " + picture.error);
  if (picture.value.size() <= kMinimalData) return;
  const std::string line = cmdPhoto(u.pin, Base64Encode(picture.value), p.version);
  p.Log("Foto:" + FirstChars(line, 120) + "...");
  p.Add(line);
}

std::string UserBioVersion(const Poll& p, int pin) {
  const auto version = TraeUserMultiBioVersion(p.ctx.db, pin);
  if (!version.error.empty()) Bitacora("TraeUserMultiBioVersion: " + version.error);
  return version.value;
}

void SendFaceAndPalms(const Poll& p, const User& u) {
  const std::string bioVersion = UserBioVersion(p, u.pin);
  const auto face = GetUserBiodata(p.ctx.db, u.pin);
  if (!face.error.empty()) Bitacora("GetUserBiodata: " + face.error);
  if (face.value.size() > kMinimalData) {
    const std::string line = cmdBiodata(u.pin, face.value, p.version, DecodeFaceMultiBioVersion(bioVersion));
    p.Log("Biodata:" + FirstChars(line, 120) + "...");
    p.Add(line);
  }
  for (int index = 0; index < kPalmCount; ++index) {
    const auto palm = GetUserBiodataPalm(p.ctx.db, u.pin, index);
    if (!palm.error.empty()) Bitacora("GetUserBiodataPalm: " + palm.error);
    if (palm.value.size() <= kMinimalData) continue;
    const std::string line =
        cmdBiodataPalm(u.pin, palm.value, p.version, index, DecodeFaceMultiBioVersionPalm(bioVersion));
    p.Log("Palm: Index: " + N(index) + "|" + FirstChars(line, 120) + "...");
    p.Add(line);
  }
}

void TaskSendUsers(const Poll& p) {
  const auto users = GetUsersPropagar(p.ctx.db, p.serial);
  const int first = users.value.empty() ? 0 : users.value.front().tarea;
  const int last = users.value.empty() ? 0 : users.value.back().tarea;
  for (const User& u : users.value) {
    // A user the database does not know would reach the terminal blank and
    // overwrite the user it holds.
    if (!u.hasRow) {
      Bitacora("Usuario sin registro en UsuariosTerminal, no se envía: " + N(u.pin) + " Serial: " + p.serial);
      continue;
    }
    p.Log("Datos:" + UserLine(u, p.version, true));
    p.Add(UserLine(u, p.version, false));
    SendFingers(p, u);
    SendPhoto(p, u);
    SendFaceAndPalms(p, u);
  }
  if (const std::string e = UpdateUsersPropagar(p.ctx.db, p.serial, first, last); !e.empty())
    Bitacora("UpdateUsersPropagar: " + e);
  if (const std::string e = HayMasUsersTarea(p.ctx.db, p.serial, 7); !e.empty())
    Bitacora("HayMasUsersPropagar: " + e);
}

void LogUnsupported(const Poll& p) {
  Bitacora("Tarea no soportada por la versión de ADMS: Serial: " + p.serial + " ADMS: " + p.tarea.pushver +
           "|No. Tarea:" + N(p.tarea.tareaADMS));
}

void TaskSendZones(const Poll& p) {
  const auto zones = GetZHPropagar(p.ctx.db, p.serial);
  if (!zones.error.empty()) Bitacora("GetZHPropagar: " + zones.error);
  if (p.version != '2') LogUnsupported(p);
  static const char* const kDays[] = {"Sun", "Mon", "Tues", "Wed", "Thurs", "Fri", "Sat"};
  for (const ZH& zone : zones.value) {
    std::string line = "C:9" + N(zone.uid) + ":DATA UPDATE AccTimeZone UID=" + N(zone.uid);
    for (int day = 0; day < 7; ++day)
      line += kTab + std::string(kDays[day]) + "Start=" + zone.pieces[2 * day] + kTab + kDays[day] + "End=" +
              zone.pieces[2 * day + 1];
    p.Log("Datos:" + N(zone.uid) + " " + zone.pieces[2] + ":" + zone.pieces[3]);
    if (p.version == '2') p.Add(line);
  }
  if (zones.value.empty()) return;
  if (const std::string e = UpdateZHPropagar(p.ctx.db, p.serial); !e.empty()) Bitacora("UpdateZHPropagar: " + e);
}

void TaskSendGroups(const Poll& p) {
  const auto groups = GetGruposPropagar(p.ctx.db, p.serial);
  if (!groups.error.empty()) Bitacora("GetGruposPropagar: " + groups.error);
  if (p.version != '2') LogUnsupported(p);
  for (const Grupo& group : groups.value) {
    p.Log("Datos:" + N(group.id) + " " + group.tz);
    if (p.version == '2')
      p.Add("C:11" + N(group.id) + ":DATA UPDATE AccGroup ID=" + N(group.id) + kTab + "Verify=0" + kTab +
            "ValidHoliday=0" + kTab + "TZ=" + group.tz);
  }
  if (groups.value.empty()) return;
  if (const std::string e = UpdateGruposPropagar(p.ctx.db, p.serial); !e.empty())
    Bitacora("UpdateZHPropagar: " + e);
}

void TaskDeleteUsers(const Poll& p) {
  const auto users = GetUsersSuprimir(p.ctx.db, p.serial);
  const int first = users.value.empty() ? 0 : users.value.front().tarea;
  const int last = users.value.empty() ? 0 : users.value.back().tarea;
  for (const User& u : users.value) {
    const std::string pin = N(u.pin);
    if (p.version == '2') p.Add("C:1" + pin + ":DATA DELETE USERINFO PIN=" + pin);
    if (p.version == '3') p.Add("C:1" + pin + ":DATA DELETE user Pin=" + pin);
    p.Log("Datos:" + pin + " " + u.name);
  }
  if (const std::string e = UpdateUsersPropagar(p.ctx.db, p.serial, first, last); !e.empty())
    Bitacora("UpdateUsersPropagar: " + e);
  if (const std::string e = HayMasUsersTarea(p.ctx.db, p.serial, 13); !e.empty())
    Bitacora("HayMasUsersPropagar: " + e);
}

std::string EnrollLine(const UserEnroll& e) {
  const std::string pin = N(e.pin);
  switch (e.tipo) {
    case 0:
      return "C:8" + pin + ":ENROLL_FP PIN=" + pin + kTab + "FID=" + N(e.dedo) + kTab + "RETRY=1" + kTab +
             "OVERWRITE=1";
    case 1: return "C:8" + pin + ":ENROLL_BIO TYPE=2" + kTab + "PIN=" + pin + kTab + "RETRY=1" + kTab + "OVERWRITE=1";
    case 2: return "C:8" + pin + ":ENROLL_MF PIN=" + pin + kTab + "RETRY=1";
    default: return {};
  }
}

void TaskEnroll(const Poll& p) {
  const auto enroll = GetUserEnroll(p.ctx.db, p.serial);
  if (!enroll.error.empty()) Bitacora("Enroll User: " + enroll.error);
  if (enroll.value) {
    p.Log("Enroll:" + N(enroll.value->pin) + " " + N(enroll.value->tipo));
    if (p.version == '2') p.Add(EnrollLine(*enroll.value));
    else LogUnsupported(p);
  }
  if (const std::string e = UpdateUsersEnroll(p.ctx.db, p.serial); !e.empty()) Bitacora("UpdateUsersEnroll: " + e);
}

void TaskLines(const Poll& p) {
  switch (p.tarea.tareaADMS) {
    case 1: return TaskReadPunches(p);
    case 3: return TaskReadPhotos(p);
    case 5: return TaskReadUsers(p);
    case 7: return TaskSendUsers(p);
    case 9: return TaskSendZones(p);
    case 11: return TaskSendGroups(p);
    case 13: return TaskDeleteUsers(p);
    case 15: return TaskEnroll(p);
    default: return;
  }
}

BioVersion VersionItem(const std::string& text, std::size_t item, BioVersion fallback) {
  const std::vector<std::string> items = Split(text, ':');
  if (items.size() != 10) return fallback;
  const std::string& chosen = items[item];
  const auto dot = chosen.find('.');
  // An item without "." gives its whole text as the major version.
  if (dot == std::string::npos) return {chosen, "0"};
  return {chosen.substr(0, dot), chosen.substr(dot + 1)};
}

}  // namespace

BioVersion DecodeFaceMultiBioVersion(const std::string& text) { return VersionItem(text, 9, {"58", "16"}); }
BioVersion DecodeFaceMultiBioVersionPalm(const std::string& text) { return VersionItem(text, 8, {"12", "0"}); }

std::string cmdFP(int pin, int finger, const std::string& templateLine, char version) {
  const std::string p = N(pin), f = N(finger);
  if (version == '2')
    return "C:2" + p + f + ":DATA UPDATE FINGERTMP PIN=" + p + kTab + "FID=" + f + kTab +
           "Size=" + N(static_cast<long long>(templateLine.size())) + kTab + "Valid=1" + kTab + "TMP=" + templateLine;
  if (version == '3')
    return "C:2" + p + f + ":DATA UPDATE templatev10 Pin=" + p + kTab + "FingerID=" + f + kTab + "Valid=1" + kTab +
           "Template=" + templateLine;
  return {};
}

std::string cmdPhoto(int pin, const std::string& base64, char version) {
  const std::string p = N(pin), size = N(static_cast<long long>(base64.size()));
  if (version == '2')
    return "C:4" + p + ":DATA UPDATE USERPIC PIN=" + p + kTab + "Size=" + size + kTab + "Content=" + base64;
  if (version == '3')
    return "C:4" + p + ":DATA UPDATE userpic pin=" + p + kTab + "size=" + size + kTab + "content=" + base64;
  return {};
}

std::string cmdBiodata(int pin, const std::string& templateText, char version, const BioVersion& face) {
  const std::string p = N(pin);
  if (version == '2')
    return "C:5" + p + ":DATA UPDATE BIODATA Pin=" + p + kTab + "No=0" + kTab + "Index=0" + kTab + "Valid=1" + kTab +
           "Duress=0" + kTab + "Type=9" + kTab + "MajorVer=" + face.first + kTab + "MinorVer=" + face.second + kTab +
           "Format=0" + kTab + "Tmp=" + TemplateToSend(templateText);
  if (version == '3')
    return "C:5" + p + ":DATA UPDATE biodata pin=" + p + kTab + "no=0" + kTab + "index=0" + kTab + "valid=1" + kTab +
           "duress=0" + kTab + "type=9" + kTab + "majorver=58" + kTab + "minorver=12" + kTab + "format=0" + kTab +
           "tmp=" + templateText;
  return {};
}

std::string cmdBiodataPalm(int pin, const std::string& templateText, char version, int index, const BioVersion& palm) {
  const std::string p = N(pin), i = N(index);
  if (version != '2') return {};  // no palm command for version-3 terminals
  return "C:8" + p + i + ":DATA UPDATE BIODATA Pin=" + p + kTab + "No=0" + kTab + "Index=" + i + kTab + "Valid=1" +
         kTab + "Duress=0" + kTab + "Type=8" + kTab + "MajorVer=" + palm.first + kTab + "MinorVer=" + palm.second +
         kTab + "Format=0" + kTab + "Tmp=" + TemplateToSend(templateText);
}

void iclock_getrequest(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  if (!QueryReadable(req, "request: ", res)) return;
  const std::string serial = Param(req, "SN");
  const std::string ip = GetIP(req);
  if (!EsSerialRegistrado(ctx, serial)) return ReplyRefusal(res);
  Lines lines = {"OK", "transaction=1"};
  if (ctx.verbose) {
    Bitacora("request: IP " + ip + " Serial: " + serial);
    std::cout << '.' << std::flush;
  }
  const Tarea tarea = TraeTarea(ctx.db, serial).value;
  if (const std::string e = UpdateTarea(ctx.db, serial, 0); !e.empty())
    Bitacora("iclock_getrequest=>UpdateTarea: " + e);
  if (ctx.verbose && tarea.tareaADMS > 0)
    Bitacora("iclock_getrequest=>UpdateTarea: IP " + ip + " Serial: " + serial + " ADMS: " + tarea.pushver +
             "|No. Tarea:" + N(tarea.tareaADMS) + "|Tipo Tarea:" + N(tarea.tipoTareaADMS));
  if (!FileExists("/info/INFO_" + serial + ".txt")) lines.push_back("C:900:INFO");
  const Poll poll{ctx, serial, tarea, tarea.pushver.empty() ? '\0' : tarea.pushver.front(), lines};
  TaskLines(poll);
  ReplyLines(res, lines);
}

}  // namespace marvek::push
