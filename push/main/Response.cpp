#include "main/Response.h"

#include <httplib.h>

#include <charconv>
#include <iostream>
#include <vector>

#include "Clock.h"
#include "LineasDeTexto.h"
#include "TerminalUser.h"
#include "Text.h"
#include "data/DataAdms.h"
#include "data/DataUsers.h"
#include "main/Replies.h"
#include "main/RevisaUsuario.h"
#include "main/SerialCheck.h"
#include "main/ServerContext.h"
#include "tools/Address.h"
#include "tools/Base64.h"
#include "tools/Bitacora.h"
#include "tools/WorkFiles.h"

namespace marvek::push {
namespace {

using Fields = std::vector<std::string>;

// The body's lines without their line ends; empty lines are left out.
std::vector<std::string> BodyLines(const std::string& body) {
  std::vector<std::string> lines;
  for (std::string& line : LineasDelTexto(body))
    if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

Fields FieldsOf(const std::string& line) { return Split(line, '\t'); }

std::string KeyOf(const std::string& field) { return field.substr(0, field.find('=')); }

// The value of the field whose key is exactly key: the text after the first
// "=" up to the next "=" or the end.
std::string ExactValue(const Fields& fields, const std::string& key) {
  for (const std::string& field : fields) {
    const auto equals = field.find('=');
    if (equals == std::string::npos || field.compare(0, equals, key) != 0 || equals != key.size()) continue;
    const auto next = field.find('=', equals + 1);
    return field.substr(equals + 1, next == std::string::npos ? std::string::npos : next - equals - 1);
  }
  return {};
}

// The field that contains keyText with every occurrence of it removed; a
// later field overrides an earlier one.
std::string ContainedValue(const Fields& fields, const std::string& keyText) {
  std::string value;
  for (const std::string& field : fields) {
    if (field.find(keyText) == std::string::npos) continue;
    value.clear();
    for (std::size_t at = 0;;) {
      const auto hit = field.find(keyText, at);
      value += field.substr(at, hit == std::string::npos ? std::string::npos : hit - at);
      if (hit == std::string::npos) break;
      at = hit + keyText.size();
    }
  }
  return value;
}

int Number(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Logs a failed write under its label; true when the write succeeded.
bool Stored(const std::string& error, const char* label) {
  if (error.empty()) return true;
  Bitacora(label + error);
  return false;
}

void ReplyUpload(httplib::Response& res, bool stored) {
  if (!stored) return ReplyRefusal(res);
  ReplyLines(res, {"OK", "transaction=1"});
}

std::string Serial(const httplib::Request& req) { return Param(req, "SN"); }

// Adds the UsersADMS row, stores the user and writes the push log row.
bool StoreUser(ServerContext& ctx, const UploadedUser& user, const std::string& serial, const std::string& ip) {
  if (const std::string motivo = RevisaUsuario(user); !motivo.empty()) {
    Bitacora("Usuario omitido: " + std::to_string(user.pin) + " | " + motivo);
    return true;  // sending it again would not help
  }
  bool ok = Stored(InsertUsersADMS(ctx.db, user.pin, user.name, serial), "Error InsertUsersADMS:");
  ok = Stored(UpdateUsuario(ctx.db, user), "Error UpdateUsuario:") && ok;
  LogEntry entry;
  entry.tipoLog = kLogUsuario;
  entry.descripcion = "Se leyó el Usuario " + std::to_string(user.pin);
  entry.serial = serial;
  entry.fecha = Now();
  entry.ip = ip;
  if (const std::string e = Insert_log(ctx.db, entry); !e.empty()) Bitacora("Insert_log:" + e);
  return ok;
}

bool OperlogUsers(ServerContext& ctx, const httplib::Request& req, const std::vector<std::string>& lines) {
  bool ok = true;
  for (const std::string& line : lines) {
    const Fields f = FieldsOf(line);
    UploadedUser user{Number(ExactValue(f, "USER PIN")), ExactValue(f, "Name"), ExactValue(f, "Passwd"),
                      ExactValue(f, "Card"), Number(ExactValue(f, "Pri")), Number(ExactValue(f, "Grp")),
                      ExactValue(f, "TZ")};
    if (ctx.verbose) Bitacora("USER PIN: " + std::to_string(user.pin) + " Name: " + user.name);
    if (user.pin > 0) ok = StoreUser(ctx, user, Serial(req), GetIP(req)) && ok;
  }
  return ok;
}

bool OperlogFingers(ServerContext& ctx, const std::vector<std::string>& lines) {
  bool ok = true;
  for (const std::string& line : lines) {
    const Fields f = FieldsOf(line);
    const int pin = Number(ContainedValue(f, "FP PIN="));
    const int finger = Number(ContainedValue(f, "FID="));
    if (ctx.verbose) Bitacora("FP PIN: " + std::to_string(pin));
    if (pin <= 0) continue;
    if (!IsFingerNumber(finger)) {
      Bitacora("Error UpdateUsuarioFP: número de dedo fuera de rango: " + std::to_string(finger) +
               " PIN: " + std::to_string(pin));
      continue;
    }
    ok = Stored(UpdateUsuarioFP(ctx.db, pin, finger, ContainedValue(f, "TMP=")), "Error UpdateUsuarioFP:") && ok;
  }
  return ok;
}

// A biometric photo: its Base64 text in BioPhoto and its picture in Foto1 and UserPic.
bool StoreBioPhoto(ServerContext& ctx, int pin, const std::string& content) {
  bool ok = Stored(UpdateUsuarioBioPhoto(ctx.db, pin, content), "Error UpdateUsuarioBioPhoto:");
  return Stored(UpdateUsuarioPHOTO(ctx.db, pin, DecodeBase64(content).bytes), "Error UpdateUsuarioPHOTO:") && ok;
}

bool OperlogBioPhotos(ServerContext& ctx, const std::vector<std::string>& lines) {
  bool ok = true;
  for (const std::string& line : lines) {
    const Fields f = FieldsOf(line);
    const int pin = Number(ContainedValue(f, "BIOPHOTO PIN="));
    if (ctx.verbose) Bitacora("BIOPHOTO PIN: " + std::to_string(pin));
    if (pin > 0 && !ContainedValue(f, "FileName=").empty()) ok = StoreBioPhoto(ctx, pin, ContainedValue(f, "Content=")) && ok;
  }
  return ok;
}

bool OperlogFace(ServerContext& ctx, const std::string& line) {
  SaveFile("lineas.dat", line);
  const Fields f = FieldsOf(line);
  const int pin = Number(ContainedValue(f, "FACE PIN="));
  const std::string templateText = ContainedValue(f, "TMP=");
  if (ctx.verbose)
    Bitacora("FACE PIN: " + std::to_string(pin) + " FID: " + ContainedValue(f, "FID=") + " VALID: 1");
  if (pin <= 0 || templateText.empty()) return true;
  return Stored(UpdateUsuarioFace(ctx.db, pin, templateText), "Error UpdateUsuarioFace:");
}

// The picture goes to Foto1 and UserPic and, under its plain name, to the users' pictures;
// the face template is left as it is.
bool OperlogUserPics(ServerContext& ctx, const std::vector<std::string>& lines) {
  bool ok = true;
  for (const std::string& line : lines) {
    const Fields f = FieldsOf(line);
    const int pin = Number(ContainedValue(f, "USERPIC PIN="));
    if (pin <= 0) continue;
    const std::string fileName = ContainedValue(f, "FileName=");
    if (ctx.verbose) Bitacora("USERPIC PIN: " + std::to_string(pin) + " FileName: " + fileName);
    const Decoded picture = DecodeBase64(ContainedValue(f, "Content="));
    if (!picture.error.empty()) Error("USERPIC PIN, decoding base64: ", picture.error);
    const std::string error = UpdateUsuarioPHOTO(ctx.db, pin, picture.bytes);
    if (!error.empty()) {
      Error("USERPIC PIN, UpdateUsuarioPHOTO: ", error);
      ok = false;
    }
    std::cout << fileName << std::endl;
    const std::string plain = fileName.substr(fileName.find_last_of("/\\") == std::string::npos
                                                  ? 0
                                                  : fileName.find_last_of("/\\") + 1);
    if (IsPlainFileName(plain)) SaveUserPicture(plain, picture.bytes);
  }
  return ok;
}

// Keeps the lines of the information that name the biometric abilities.
void decodeINFO(ServerContext& ctx, const std::string& serial, const std::string& text, bool& ok) {
  MultiBioInfo info;
  const std::pair<const char*, std::string*> keys[] = {
      {"MultiBioDataSupport=", &info.dataSupport},     {"MultiBioPhotoSupport=", &info.photoSupport},
      {"MultiBioVersion=", &info.version},             {"MaxMultiBioPhotoCount=", &info.maxPhotoCount},
      {"MaxMultiBioDataCount=", &info.maxDataCount}};
  for (std::string line : Split(text, '\n')) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (const auto& [key, value] : keys)
      if (line.find(key) != std::string::npos) *value = ContainedValue({line}, key);
  }
  ok = Stored(UpdateInfo(ctx.db, serial, info), "Error UpdateInfo:") && ok;
}

}  // namespace

void iclock_cdata_operlog(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  if (ctx.verbose) Bitacora("iclock_cdata_operlog");
  const std::vector<std::string> lines = BodyLines(req.body);
  const std::string kind = lines.empty() ? std::string() : KeyOf(FieldsOf(lines.front()).front());
  bool ok = true;
  if (kind == "USER PIN") ok = OperlogUsers(ctx, req, lines);
  else if (kind == "FP PIN") ok = OperlogFingers(ctx, lines);
  else if (kind == "BIOPHOTO PIN") ok = OperlogBioPhotos(ctx, lines);
  else if (kind == "FACE PIN") ok = OperlogFace(ctx, lines.front());
  else if (kind == "USERPIC PIN") ok = OperlogUserPics(ctx, lines);
  else Bitacora("DATOS:" + kind);
  ReplyUpload(res, ok);
}

void iclock_cdata_biodata(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  if (ctx.verbose) Bitacora("iclock_cdata_biotada");
  const std::string serial = Serial(req);
  const DbResult<std::string> version = TraeMultiBioVersion(ctx.db, serial);
  if (!version.error.empty()) Bitacora("Error MultiBioVersion:" + version.error);
  SaveFile("biodata.dat", req.body);
  bool ok = true;
  for (const std::string& line : BodyLines(req.body)) {
    const Fields f = FieldsOf(line);
    if (f.front().find("BIODATA Pin=") == std::string::npos) {
      Bitacora("DATOS:" + f.front());
      continue;
    }
    const int pin = Number(ContainedValue(f, "BIODATA Pin="));
    const int index = Number(ContainedValue(f, "Index="));
    const int type = Number(ContainedValue(f, "Type="));
    const std::string templateText = ContainedValue(f, "Tmp=");
    if (ctx.verbose)
      Bitacora("BIODATA Pin: " + std::to_string(pin) + " Index: " + std::to_string(index) + " Type: " +
               std::to_string(type) + " Tmp: " + templateText.substr(0, 20) + "... ");
    if (pin <= 0) continue;
    if (type == 9) ok = Stored(UpdateBiodata(ctx.db, pin, version.value, templateText), "Error UpdateUsuario Face:") && ok;
    if (type != 8) continue;
    if (!IsPalmIndex(index)) {
      Bitacora("Error UpdateUsuario Palm: índice de palma fuera de rango: " + std::to_string(index) +
               " Pin: " + std::to_string(pin));
      continue;
    }
    ok = Stored(UpdateBiodataPalm(ctx.db, pin, index, version.value, templateText), "Error UpdateUsuario Palm:") && ok;
  }
  ReplyUpload(res, ok);
}

bool QueryDataUsers(ServerContext& ctx, const std::string& serial, const std::string& ip, const std::string& body) {
  bool ok = true;
  for (const std::string& line : BodyLines(body)) {
    const Fields f = FieldsOf(line);
    UploadedUser user{Number(ExactValue(f, "pin")), ExactValue(f, "name"), ExactValue(f, "password"),
                      ExactValue(f, "cardno"), Number(ExactValue(f, "privilege")), Number(ExactValue(f, "Grp")),
                      ExactValue(f, "TZ")};
    if (ctx.verbose) Bitacora("user: " + std::to_string(user.pin) + " Name: " + user.name);
    if (user.pin > 0) ok = StoreUser(ctx, user, serial, ip) && ok;
  }
  return ok;
}

bool QueryDataBiophoto(ServerContext& ctx, const std::string& body) {
  if (ctx.verbose) Bitacora("biophoto");
  bool ok = true;
  for (const std::string& line : BodyLines(body)) {
    const Fields f = FieldsOf(line);
    const int pin = Number(ContainedValue(f, "biophoto pin="));
    if (ctx.verbose) Bitacora("biophoto pin: " + std::to_string(pin));
    if (pin > 0 && !ContainedValue(f, "filename=").empty()) ok = StoreBioPhoto(ctx, pin, ContainedValue(f, "content=")) && ok;
  }
  return ok;
}

void iclock_devicecmd(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  if (!QueryReadable(req, "iclock_devicecmd: ", res)) return;
  const std::string serial = Serial(req);
  if (!EsSerialRegistrado(ctx, serial)) return ReplyRefusal(res);
  if (ctx.verbose) {
    Bitacora("iclock_devicecmd: Serial: " + serial);
    Bitacora(req.body);
  }
  bool ok = true;
  if (req.body.find("ID=900&") != std::string::npos) {
    const std::string name = "INFO_" + serial + ".txt";
    if (!FileExists("/info/" + name)) SaveFileInfo(name, req.body);
    decodeINFO(ctx, serial, req.body, ok);
  }
  if (!ok) return ReplyRefusal(res);
  ReplyLines(res, {"OK"});
}

}  // namespace marvek::push
