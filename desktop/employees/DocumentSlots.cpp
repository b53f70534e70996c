/*
 * Keeps an employee's numbered documents in step between a grid and the table Documentos. Grid row
 * r stands for NumDoc r + 1, and the actions combine that number with the key from loadedKey_ to
 * find their row in the table. Reset must come before Fill, because Fill writes into existing rows
 * and does not empty the ones it has no data for. File and type are stored separately: whichever
 * comes first inserts the row, the other updates it. Grid cells change after the transaction has
 * succeeded, and files copied for viewing are remembered in viewed_ until the destructor removes
 * them.
 */
#include "DocumentSlots.h"

#include <soci/soci.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "AppPath.h"
#include "Bitacora.h"
#include "CataloguePickers.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "PickerContract.h"
#include "SqlCommand.h"
#include "Text.h"
#include "Tools.h"

namespace marvek::employees {
namespace {

const char* const kErrorTitle = "Marvek ¡Error!";
const char* const kWarningTitle = "Marvek ¡Advertencia!";
const char* const kModule = "Expedientes";
// Positions of the grid columns. They must match the order of the AddColumn calls and of the
// values in Reset, since cells are written and button presses told apart by these numbers.
enum Col { cID, cNumDoc, cSelectDoc, cClaveDocumento, cDescripcion, cArchivo, cVer, cDescargar };

// Judges by the last extension, ignoring case: "Foto.JPG" passes as ".jpg", "acta.pdf.zip" counts
// as ".zip" and is refused, and so is a name without an extension.
bool Accepted(const std::string& fileName) {
  const std::string ext = ToLowerAscii(std::filesystem::path(fileName).extension().string());
  for (const char* ok : {".jpg", ".jpeg", ".png", ".doc", ".docx", ".pdf"})
    if (ext == ok) return true;
  return false;
}

std::vector<char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Thrown inside StoreFile's transaction body before its first statement, so an unreadable file
  // reaches neither the Update nor the Insert.
  if (!in) throw std::runtime_error("no se puede leer el archivo " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Cuts at the last slash of either kind, whatever the platform: "C:\Docs\acta.pdf" gives
// "acta.pdf", and "Docs/" gives an empty name. Callers must treat empty as no name.
std::string SafeFileName(const std::string& name) {
  const std::size_t cut = name.find_last_of("/\\");
  std::string base = Trim(cut == std::string::npos ? name : name.substr(cut + 1));
  if (base == "." || base == "..") return {};
  return base;
}

// The employee key comes as a function, not a number, so each action asks for the key loaded at
// that moment.
DocumentSlots::DocumentSlots(MainState& state, ui::Control& parent, PickerOpener& opener,
                             std::function<int()> loadedKey)
    : state_(state), opener_(opener), loadedKey_(std::move(loadedKey)) {
  cxDocumentos = parent.Add<ui::Grid>("cxDocumentos");
  cxDocumentos->SetStretch(true);
  cxDocumentos->AddColumn({"ID", "ID", 40, false});
  cxDocumentos->AddColumn({"NumDoc", "Núm.", 50, true, false, ui::ColumnKind::Number, ui::Alignment::Centre});
  cxDocumentos->AddColumn({"SelectDoc", "Sel. ", 50, true, false, ui::ColumnKind::Button, ui::Alignment::Centre});
  cxDocumentos->AddColumn({"ClaveDocumento", "Tipo", 60, true, false, ui::ColumnKind::Button, ui::Alignment::Centre});
  cxDocumentos->AddColumn({"Descripcion", "Descripción", 220});
  cxDocumentos->AddColumn({"Archivo", "Archivo ", 260});
  cxDocumentos->AddColumn({"Ver", "Ver ", 60, true, false, ui::ColumnKind::Button, ui::Alignment::Centre});
  cxDocumentos->AddColumn({"Descargar", "Descargar ", 80, true, false, ui::ColumnKind::Button, ui::Alignment::Centre});
  mnuDocumentos = parent.Add<ui::Menu>("mnuDocumentos");
  mnuSuprimir = mnuDocumentos->AddItem("mnuSuprimir", "Suprimir");
  mnuSuprimir->OnClick = [this] { mnuSuprimirClick(); };
  cxDocumentos->SetContextMenu(mnuDocumentos);
  cxDocumentos->OnCellButtonClick = [this](int row, int column) {
    // The handlers take no row; they find their slot through the focused row, so the focus has to
    // move before the switch.
    cxDocumentos->SetFocusedRow(row);
    switch (column) {
      case cSelectDoc: btnSelDocClick(); break;
      case cClaveDocumento: btnSelectTipoDocumentoClick(); break;
      case cVer: btnVerClick(); break;
      case cDescargar: btnDescargarClick(); break;
      default: break;
    }
  };
}

DocumentSlots::~DocumentSlots() {
  for (const std::string& path : viewed_) {
    // The overload with an error code does not throw when a file cannot be removed, for example
    // while a viewer holds it open. An exception leaving a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
}

// Rebuilds the rows as empty slots numbered from 1 to kDocumentSlots, with "?" for nothing stored
// and type 0. Numbers are passed as long long, the type SetSlot also writes into the type cell.
void DocumentSlots::Reset() {
  cxDocumentos->ClearRows();
  for (int n = 1; n <= kDocumentSlots; ++n)
    cxDocumentos->AddRow({0LL, static_cast<long long>(n), std::string("?"), 0LL, std::string(), std::string(),
                          std::string(), std::string()});
  cxDocumentos->SetFocusedRow(0);
}

void DocumentSlots::SetEnabled(bool enabled) { cxDocumentos->SetEnabled(enabled); }

// Takes the zero-based grid row, not NumDoc, and leaves the number and the two file buttons alone.
void DocumentSlots::SetSlot(int row, const std::string& select, int tipo, const std::string& descripcion,
                            const std::string& archivo) {
  cxDocumentos->SetCell(row, cSelectDoc, select);
  cxDocumentos->SetCell(row, cClaveDocumento, static_cast<long long>(tipo));
  cxDocumentos->SetCell(row, cDescripcion, descripcion);
  cxDocumentos->SetCell(row, cArchivo, archivo);
}

void DocumentSlots::Fill(int clave) {
  if (clave == 0) {
    InfoBox("Falta la clave del empleado");
    return;
  }
  // The outer join keeps documents without a type, such as those StoreFile inserts before one is
  // chosen; an inner join would drop them from the grid.
  SqlCommand query("Select D.NumDoc, D.NombreArchivo, D.ClaveDocumento, TD.Descripcion From Documentos D "
                   "Left Outer Join TipoDocumento TD ON (D.ClaveDocumento = TD.ClaveDocumento) "
                   "Where ClaveEmpleado=:ClaveEmpleado Order By NumDoc");
  query.Bind("ClaveEmpleado", clave);
  std::vector<DbRow> rows;
  // When the read fails the rows stay as they were.
  if (!Lectura(state_, kModule, "Error al leer la tabla Documentos", [&] { rows = query.Rows(state_.Session()); }))
    return;
  for (const DbRow& r : rows) {
    const long long n = ui::ValueToInt(r[0]);
    // A number with no grid row is passed over: 20 goes to row 19, while 0 or 21 would fall
    // outside the grid.
    if (n < 1 || n > kDocumentSlots) continue;
    SetSlot(static_cast<int>(n - 1), "A", static_cast<int>(ui::ValueToInt(r[2])), ui::ValueText(r[3]),
            ui::ValueText(r[1]));
  }
  cxDocumentos->SetFocusedRow(0);
}

// Turns the focused row into a slot number: row 4 is slot 5. Without a focused row (-1) it gives
// slot 1.
int DocumentSlots::Slot() const { return std::max(cxDocumentos->FocusedRow(), 0) + 1; }

// Key 0 means no employee is loaded. The test also shows the message, so callers just return.
bool DocumentSlots::HasEmployee() const {
  if (loadedKey_() != 0) return true;
  ui::ShowMessage("Seleccione un Empleado");
  return false;
}

// The result says whether the read worked, and the answer is in exists. Keeping them apart
// matters: a failed read taken for "no row" would send the writers down the Insert path.
bool DocumentSlots::ExisteDocumento(int clave, int numDoc, bool& exists) {
  return Lectura(state_, kModule, "Error al leer la tabla Documentos", [&] {
    SqlCommand query("Select Count(*) From Documentos Where ClaveEmpleado = :ClaveEmpleado and NumDoc = :NumDoc");
    query.Bind("ClaveEmpleado", clave).Bind("NumDoc", numDoc);
    exists = query.Scalar(state_.Session()) > 0;
  });
}

namespace {

// The next ID, read inside the writer's transaction.
int MaxDocumento(soci::session& db) {
  // On an empty table Max is null, COALESCE turns it into 0 and the first ID is 1; with 41 as the
  // highest the next is 42.
  return static_cast<int>(SqlCommand("Select COALESCE(Max(ID),0) as MaxID From Documentos").Scalar(db) + 1);
}

}  // namespace

void DocumentSlots::btnSelDocClick() {
  if (!HasEmployee()) return;
  const auto path = ui::OpenFileDialog("Seleccione el archivo",
                                       {{"Imagen", {"*.jpg"}}, {"Imagen", {"*.jpeg"}}, {"PDF", {"*.pdf"}},
                                        {"Word", {"*.doc"}}, {"Word", {"*.docx"}}, {"Imagen", {"*.png"}}});
  if (!path) {
    ui::ShowMessage("Seleccione el archivo que desea registrar");
    return;
  }
  StoreFile(*path);
}

// Checks run from cheap to costly: name, size, existing row, the operator's consent, and then the
// file is read. True is returned only after the write succeeded; declining the replacement returns
// false without a further message.
bool DocumentSlots::StoreFile(const std::string& path) {
  if (!HasEmployee()) return false;
  // Key and slot are taken once, before the question is shown, so the write and the cell updates
  // refer to the same document.
  const int clave = loadedKey_(), numDoc = Slot();
  const std::string fileName = SafeFileName(path);
  if (fileName.empty() || !Accepted(fileName)) {
    ui::MessageError("Tipo de Archivo no Permitido", kErrorTitle);
    return false;
  }
  // The limit itself is allowed: 10,000,000 bytes pass, 10,000,001 do not.
  if (TamanoArchivo(path) > kMaxDocumentBytes) {
    ui::MessageError("El archivo excede el tamaño Permitido", kErrorTitle);
    return false;
  }
  bool exists = false;
  if (!ExisteDocumento(clave, numDoc, exists)) {
    ErrorBox("Error al actualizar el Documento");
    return false;
  }
  if (exists && ui::AskYesNo("Ya existe un documento para esta renglón,\r\n¿Desea Reemplazarlo?", kWarningTitle,
                             ui::Answer::No, ui::MessageKind::Warning) != ui::Answer::Yes)
    return false;
  soci::session& db = state_.Session();
  const bool ok = EnTransaccion(db, kModule, "Error al actualizar el Documento", [&] {
    const std::vector<char> bytes = ReadFile(path);
    soci::blob archivo(db);
    // An empty file has no bytes to pass, so the blob is left as created.
    if (!bytes.empty()) archivo.write(0, bytes.data(), bytes.size());
    std::string nombre = fileName;
    if (exists) {
      // The type is not in the list, so one chosen earlier survives the replacement of the file.
      db << "Update Documentos Set NombreArchivo = :NombreArchivo, Archivo = :Archivo "
            "Where ClaveEmpleado = :ClaveEmpleado and NumDoc = :NumDoc",
          soci::use(nombre, "NombreArchivo"), soci::use(archivo, "Archivo"), soci::use(clave, "ClaveEmpleado"),
          soci::use(numDoc, "NumDoc");
    } else {
      int id = MaxDocumento(db);
      db << "Insert Into Documentos(ID, NumDoc, ClaveEmpleado, NombreArchivo, Archivo) "
            "Values(:ID, :NumDoc, :ClaveEmpleado, :NombreArchivo, :Archivo)",
          soci::use(id, "ID"), soci::use(numDoc, "NumDoc"), soci::use(clave, "ClaveEmpleado"),
          soci::use(nombre, "NombreArchivo"), soci::use(archivo, "Archivo");
    }
  });
  if (!ok) {
    ErrorBox("Error al actualizar el Documento");
    return false;
  }
  cxDocumentos->SetCell(numDoc - 1, cSelectDoc, std::string("A"));
  cxDocumentos->SetCell(numDoc - 1, cArchivo, fileName);
  return true;
}

void DocumentSlots::btnSelectTipoDocumentoClick() {
  if (!HasEmployee()) return;
  OpenPicker(NewCataloguePicker(state_, "TfrmSeleccionarTipoDocumento"), kModule, opener_);
}

// Stores the type for the focused slot, creating the row when there is no file yet. A type of 0 or
// less is ignored.
void DocumentSlots::WriteType(int tipo, const std::string& descripcion) {
  if (!HasEmployee() || tipo <= 0) return;
  const int clave = loadedKey_(), numDoc = Slot();
  bool exists = false;
  // The && keeps the write from starting when the existence check could not be read, and both
  // failures end in the same message.
  const bool ok = ExisteDocumento(clave, numDoc, exists) &&
                  EnTransaccion(state_.Session(), kModule, "Error al actualizar el Documento", [&] {
                    SqlCommand write;
                    if (exists) {
                      write << "Update Documentos Set ClaveDocumento = :ClaveDocumento "
                               "Where ClaveEmpleado = :ClaveEmpleado and NumDoc = :NumDoc";
                    } else {
                      write << "Insert Into Documentos(ID, NumDoc, ClaveEmpleado, ClaveDocumento) "
                               "Values(:ID, :NumDoc, :ClaveEmpleado, :ClaveDocumento)";
                      // Bound for the Insert alone, since the Update has no :ID placeholder. The
                      // number is read within this transaction.
                      write.Bind("ID", MaxDocumento(state_.Session()));
                    }
                    write.Bind("ClaveDocumento", tipo).Bind("ClaveEmpleado", clave).Bind("NumDoc", numDoc);
                    write.Execute(state_.Session());
                  });
  if (!ok) {
    ErrorBox("Error al actualizar el Documento");
    return;
  }
  cxDocumentos->SetCell(numDoc - 1, cClaveDocumento, static_cast<long long>(tipo));
  cxDocumentos->SetCell(numDoc - 1, cDescripcion, descripcion);
}

// Looks at the row before fetching the file, so that no row, a row without a file and an empty
// file can be told apart. The result starts as Failed and changes only when an outcome is known.
DocumentSlots::Saved DocumentSlots::SaveDocumento(int clave, int numDoc, const std::string& path) {
  Saved saved = Saved::Failed;
  const bool read = Lectura(state_, kModule, "Error al leer Documento", [&] {
    soci::session& db = state_.Session();
    long long rows = 0, length = 0;
    soci::indicator lengthInd = soci::i_ok;
    // Aggregates return exactly one row even when nothing matches: the count is then 0 and the
    // length null. A null length with a count of 1 is a slot that has a type but no file.
    db << "Select Count(*), Max(Octet_Length(Archivo)) From Documentos "
          "Where ClaveEmpleado = :ClaveEmpleado and NumDoc = :NumDoc",
        soci::use(clave, "ClaveEmpleado"), soci::use(numDoc, "NumDoc"), soci::into(rows), soci::into(length, lengthInd);
    if (rows == 0) {
      saved = Saved::NoRow;
      return;
    }
    if (lengthInd == soci::i_null) {
      saved = Saved::NoFile;
      return;
    }
    std::vector<char> bytes;
    // Length 0 skips the blob and goes on with no bytes, which writes an empty file and still
    // counts as Written.
    if (length > 0) {
      soci::blob archivo(db);
      db << "Select Archivo From Documentos Where ClaveEmpleado = :ClaveEmpleado and NumDoc = :NumDoc",
          soci::use(clave, "ClaveEmpleado"), soci::use(numDoc, "NumDoc"), soci::into(archivo);
      bytes.resize(archivo.get_len());
      if (!bytes.empty()) archivo.read(0, bytes.data(), bytes.size());
    }
    // A file already at that path is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("no se puede escribir " + path);
    saved = Saved::Written;
  });
  if (!read) return Saved::Failed;
  // The message is shown here for a missing row only; NoFile and Failed are left to the caller.
  if (saved == Saved::NoRow) ui::ShowMessage("No hay un documento registrado");
  return saved;
}

namespace {

// The file name stored in the slot's own row; empty without one.
std::string StoredName(MainState& state, int clave, int numDoc) {
  return Leido(state, kModule, "Error al leer Documento", std::string(), [&] {
    SqlCommand query("Select NombreArchivo From Documentos Where ClaveEmpleado = :ClaveEmpleado and NumDoc = :NumDoc");
    query.Bind("ClaveEmpleado", clave).Bind("NumDoc", numDoc);
    const std::vector<DbRow> rows = query.Rows(state.Session());
    // Folders are cut off here for both callers: btnVerClick appends the name to its own folder,
    // and btnDescargarClick offers it in the save dialog.
    return rows.empty() ? std::string() : SafeFileName(ui::ValueText(rows[0][0]));
  });
}

}  // namespace

void DocumentSlots::btnVerClick() {
  if (!HasEmployee()) return;
  const int clave = loadedKey_(), numDoc = Slot();
  const std::string name = StoredName(state_, clave, numDoc);
  // A slot with only a type has no file name, so it stops here before a copy is made.
  if (name.empty()) {
    ui::ShowMessage("No hay un documento registrado");
    return;
  }
  const std::string path = EnsureAppFolder("FileTmp") + name;
  if (SaveDocumento(clave, numDoc, path) != Saved::Written) return;
  // Noted once the copy is written and before it is opened, so the destructor knows about it.
  // Viewing the same name twice lists it twice, which does no harm: removing a missing file is not
  // an error.
  viewed_.push_back(path);
  ui::OpenDocument(path);
}

void DocumentSlots::btnDescargarClick() {
  if (!HasEmployee()) return;
  const int clave = loadedKey_(), numDoc = Slot();
  const auto path = ui::SaveFileDialog("Descargar", {}, {}, StoredName(state_, clave, numDoc));
  if (!path) {
    ui::ShowMessage("Error al descargar el archivo!");
    return;
  }
  // The path is not added to viewed_: a downloaded file belongs to the operator and stays when the
  // window closes.
  if (SaveDocumento(clave, numDoc, *path) == Saved::Written)
    ui::ShowMessage("Se descargó el archivo " + *path);
  else
    ui::ShowMessage("Error al descargar el archivo!");
}

// Deletes the slot's row, file and type together. The question appears only when the slot shows a
// file name; a slot with just a type goes without asking.
void DocumentSlots::mnuSuprimirClick() {
  const int row = Slot() - 1;
  const std::string archivo = ui::ValueText(cxDocumentos->Cell(row, cArchivo));
  if (!Trim(archivo).empty() &&
      ui::AskYesNo("El Documento " + archivo + " será eliminado.\r\n¿Esta seguro de Continuar?", kWarningTitle,
                   ui::Answer::No, ui::MessageKind::Warning) != ui::Answer::Yes)
    return;
  if (!HasEmployee()) return;
  const int clave = loadedKey_(), numDoc = row + 1;
  if (!EnTransaccion(state_.Session(), kModule, "Error al suprimir el Documento", [&] {
        SqlCommand del("Delete From Documentos Where ClaveEmpleado = :ClaveEmpleado and NumDoc = :NumDoc");
        del.Bind("ClaveEmpleado", clave).Bind("NumDoc", numDoc);
        del.Execute(state_.Session());
      })) {
    ErrorBox("Error al suprimir el Documento");
    return;
  }
  // Puts the slot back to the values Reset gives an empty one; its number stays and can be used
  // again.
  SetSlot(row, "?", 0, "", "");
}

}  // namespace marvek::employees
