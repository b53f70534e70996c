// The USB enrolment window's stored fingers: the list of every employee's
// stored templates that a new finger is compared with, the enrolment result
// stored in one transaction (both templates and the three sample images),
// and a finger's templates and images read back and deleted.
#include <soci/soci.h>

#include "Bitacora.h"
#include "CreateSchema.h"
#include "EnrollUSB.h"
#include "ModuleWindow.h"
#include "Text.h"

namespace marvek::zkteco {
namespace {

// Heads the log entries for the template part of an enrolment and for a deletion; the image steps
// log under "Marvek 3" instead.
constexpr const char* kModule = "Enroll";
constexpr const char* kTemplateFailed = "Error al actualizar el template del usuario";
constexpr const char* kImagesFailed = "Error al actualizar la foto de la huella";

// ID, then Template100 ... Template109, then Template90 ... Template99.
std::string StoredTemplatesQuery() {
  // LeeTemplates reads these columns by position, not by name, so a change of order here must be
  // made in its index formula too.
  std::string select = "Select ID";
  for (int algorithm : {10, 9})
    for (int f = 0; f < kFingerCount; ++f) select += ", " + *FingerTemplateColumn(algorithm, f);
  return select + " From UsuariosTerminal Order By ID";
}

}  // namespace

// Drops the header that HeaderedText put in front and gives back the bare template text the reader
// compares. Text that cannot be parsed gives an empty string, which LeeTemplates treats as
// corrupt.
std::string TfrmEnrollUSB::ExtraeTemplate(const std::string& stored) {
  const auto five = ReadStoredTemplate(Trim(stored));
  return five ? five->templateText : std::string();
}

// Rebuilds FEmpleados from the table. The list is cleared first, so after a failed query it stays
// empty and ExisteHuella finds no match until a later read succeeds.
void TfrmEnrollUSB::LeeTemplates() {
  FEmpleados.clear();
  int rowsRead = 0;
  bool corrupt = false;
  try {
    soci::session& db = host_.state.Session();
    // Ends a transaction the session may still have open, so that the select does not run inside
    // an older one.
    db.commit();
    soci::rowset<soci::row> rows = db.prepare << StoredTemplatesQuery();
    // A SOCI rowset is read once, forwards, and begin() already fetches the first row. The loop
    // therefore goes on with this iterator; a second begin() would fetch again and lose a row.
    auto row = rows.begin();
    if (row == rows.end()) {
      ShowMessageLine("No hay registros de usuarios");
      return;
    }
    ShowMessageLine("");
    // An exception while rows are being read ends the loop but keeps the templates gathered so
    // far, and the summary line is still shown.
    try {
      for (; row != rows.end(); ++row) {
        const int id = row->get<int>(0);
        for (int f = 0; f < kFingerCount; ++f) {
          for (int algorithm : {10, 9}) {
            // Finger 3 is column 1 + 0 + 3 = 4 for algorithm 10 and 1 + 10 + 3 = 14 for algorithm
            // 9; column 0 is the ID.
            const std::size_t column = 1 + (algorithm == 10 ? 0 : kFingerCount) + f;
            // Must come before the get below, which throws on a null column and would end the
            // whole read.
            if (row->get_indicator(column) != soci::i_ok) continue;
            const std::string stored = row->get<std::string>(column);
            // A blank column is a finger without a template, not a corrupt one, so it is passed
            // over without a log entry.
            if (Trim(stored).empty()) continue;
            const std::string bare = ExtraeTemplate(stored);
            if (bare.empty()) {
              // The finger is logged by name for algorithm 10 and by index for algorithm 9, the
              // one difference between the two log lines.
              EscribeBitacora(BitacoraStamp() + "|Reloj|Template corrupto,  Clave Empleado: " + std::to_string(id) +
                              ", dedo: " + (algorithm == 10 ? std::string(FingerNames()[f]) : std::to_string(f)));
              corrupt = true;
              continue;
            }
            // A finger stored under both algorithms gets two entries, so a new template can match
            // either.
            FEmpleados.push_back({id, bare, f});
          }
        }
        ++rowsRead;
        ShowMessageLine("Leyendo registro " + std::to_string(rowsRead));
      }
    } catch (const std::exception& e) {
      EscribeBitacora(BitacoraStamp() + "|Reloj|Error al generar el archivo de Huellas| " + schema::ErrorText(e));
    }
    db.commit();
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraStamp() + "|Reloj|Error al leer la tabla KVUsuarios| " + schema::ErrorText(e));
    return;
  }
  ShowMessageLine(std::to_string(FEmpleados.size()) + " huellas de " + std::to_string(rowsRead) +
                  (corrupt ? " registros leídos (Hubo errores, consulte la bitácora)" : " registros leídos"));
}

// Tells whether the template belongs to a finger other than this employee's same one, stopping at
// the first such match. A match with the same employee and finger is passed over, which lets a
// finger be enrolled again.
bool TfrmEnrollUSB::ExisteHuella(int id, int dedo, const std::string& templ) {
  ShowMessageLine("No encontrado");
  // Every entry is looked at: the same finger of the same employee matching
  // first must not hide another employee's (or finger's) match further on.
  for (const TEmpleado& entry : FEmpleados) {
    bool changed = false;
    if (!reader_->VerFingerFromStr(entry.Template, templ, false, changed)) continue;
    if (entry.ID == id && entry.Dedo == dedo) continue;
    ShowMessageLine("¡ Error: Huella registrada por el Empleado " + std::to_string(entry.ID) + ", dedo: " +
                    cbDedo->Items().at(entry.Dedo) + " !");
    return true;
  }
  return false;
}

// Handles the end of a capture: both template forms are fetched, checked for duplicates, stored,
// and then added to the list in memory. The finger comes from dedoEnrolando_ rather than cbDedo,
// so a selection changed meanwhile does not redirect the template.
void TfrmEnrollUSB::ZKFPEngXEnroll(bool actionResult) {
  const int id = UserNumber();
  const int finger = dedoEnrolando_;
  const std::string name = FingerNames()[finger];
  if (!actionResult) {
    ShowMessageLine("Error al enrolar el " + name + " del empleado " + std::to_string(id) + " enrolado");
    return;
  }
  const std::string t9 = reader_->GetTemplateAsStringEx("9"), t10 = reader_->GetTemplateAsStringEx("10");
  if (id <= 0) return;
  // Both forms are checked because FEmpleados mixes entries of the two algorithms.
  if (ExisteHuella(id, finger, t9) || ExisteHuella(id, finger, t10)) {
    ui::MessageInformation("La huella ya ha sido registrada", "Marvek Server");
    return;
  }
  if (!StoreFinger(id, finger, t9, t10)) {
    const std::string failed = "Error al guardar el " + name + " del empleado " + std::to_string(id);
    ShowMessageLine(failed);
    ui::MessageError(failed + ", consulte la bitácora", "Marvek Server");
    return;
  }
  // Added after the commit, so a failed save leaves no trace in the list, and the next capture is
  // compared with this finger without rereading the table.
  FEmpleados.push_back({id, t9, finger});
  FEmpleados.push_back({id, t10, finger});
  ShowMessageLine(name + " del empleado " + std::to_string(id) + " enrolado");
}

// An empty template stays empty instead of becoming a header with nothing behind it, which
// LeeTemplates would no longer see as blank.
std::string TfrmEnrollUSB::HeaderedText(const std::string& templ) const {
  if (Trim(templ).empty()) return {};
  return StoredTemplateText({{Modelo, ProductVersion, Serial, EngineVersion}, templ});
}

bool TfrmEnrollUSB::StoreFinger(int id, int finger, const std::string& t9, const std::string& t10) {
  // UpdateHuella takes its text from Templates, so the new values must be in place before the
  // writes; this copy puts the old ones back if the transaction fails.
  const StoredFingers before = Templates;
  Templates.template9[finger] = t9;
  Templates.template10[finger] = t10;
  // Both templates and the images are one enrolment: all of them are stored, or none.
  std::string_view module = kModule, message = kTemplateFailed;
  soci::session& db = host_.state.Session();
  try {
    db.commit();
    // Unless commit is reached, the destructor rolls back as the exception leaves the block, so
    // the handler below logs after the rollback.
    soci::transaction tr(db);
    // An unknown employee is raised as an exception, so it takes the same rollback, log and
    // restore path as a failed write.
    if (!TerminalUserExists(db, id))
      throw std::runtime_error("el usuario " + std::to_string(id) + " no está registrado en UsuariosTerminal");
    UpdateHuella(id, finger, 9);
    UpdateHuella(id, finger, 10);
    // Changed before the image write so that the handler logs the step that failed.
    module = "Marvek 3";
    message = kImagesFailed;
    UpdateFotoHuella(id, finger);
    tr.commit();
    return true;
  } catch (const std::exception& e) {
    RegistraError(module, message, schema::ErrorText(e));
    Templates = before;
    return false;
  }
}

// Writes the template held in Templates, not one passed in, and leaves the commit to the caller.
void TfrmEnrollUSB::UpdateHuella(int id, int dedo, int algoritmo) {
  const std::string& held = algoritmo == 10 ? Templates.template10[dedo] : Templates.template9[dedo];
  WriteFingerTemplate(host_.state.Session(), id, dedo, algoritmo, HeaderedText(held));
}

// Stores what the three sample controls hold at this moment, so they must still show the capture
// being saved.
void TfrmEnrollUSB::UpdateFotoHuella(int id, int dedo) {
  std::array<PhotoBytes, 3> images;
  for (int i = 0; i < 3; ++i) images[i] = imgHuellaMuestra[i]->Data();
  WriteFingerImages(host_.state.Session(), id, dedo, images);
}

// Emptied first, so a failed read cannot leave the previous employee's fingers in Templates.
void TfrmEnrollUSB::TraeHuellas(int id) {
  Templates = {};
  Lectura(host_.state, "Enrol", "Error al leer los templates de la DB",
          [&] { Templates = ReadStoredFingers(host_.state.Session(), id); });
}

void TfrmEnrollUSB::TraeFotoHuella(int id, int dedo) {
  ClearSamples();
  FingerImages images;
  if (!Lectura(host_.state, "Marvek 3", "Error al leer la foto de la Huella de la DB",
               [&] { images = ReadFingerImages(host_.state.Session(), id, dedo); }))
    return;
  // A missing image leaves its control cleared and the loop goes on, while data that is not a JPEG
  // is logged and ends the loading. Images set before that stay visible.
  for (int i = 0; i < 3; ++i) {
    if (!images[i]) continue;
    if (!IsJpeg(*images[i])) {
      RegistraError("Marvek 3", "Error al leer la foto de la Huella de la DB", "la imagen no es un JPEG");
      return;
    }
    imgHuellaMuestra[i]->SetData(*images[i]);
    if (i == 0) imgBigHuella->SetData(*images[i]);
  }
}

bool TfrmEnrollUSB::SuprimeHuella(int id, int dedo) {
  soci::session& db = host_.state.Session();
  return EnTransaccion(db, kModule, "Error al suprimir el template de huella del usuario",
                       [&] { ClearFinger(db, id, dedo); });
}

void TfrmEnrollUSB::btnSuprimirHuellaDBClick() {
  const int finger = cbDedo->ItemIndex();
  // No finger is selected when the index is negative.
  if (finger < 0) return;
  if (ui::AskYesNo("¿Desea suprimir el Template de Huella del " + std::string(FingerNames()[finger]) + " de la DB?",
                   "Marvek Server", ui::Answer::No, ui::MessageKind::Information) != ui::Answer::Yes)
    return;
  const int id = UserNumber();
  // With user number 0 nothing is deleted and no error is shown.
  if (id != 0 && !SuprimeHuella(id, finger))
    ui::MessageError("Error al suprimir el template de huella del usuario", "Marvek Server");
}

}  // namespace marvek::zkteco
