// The tab "Documentos" of the employee record: 20 numbered slots per
// employee, each with a document type and one stored file (image, PDF or
// Word document of at most 10,000,000 bytes) kept in Documentos. Every
// action writes at once in a transaction of its own; a failed write leaves
// the slot as it was and says so.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Openers.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::employees {

inline constexpr int kDocumentSlots = 20;
inline constexpr std::int64_t kMaxDocumentBytes = 10'000'000;

// The name a stored file takes on disk: the last part of the name, without
// folders; empty when nothing usable is left ("", "." or "..").
std::string SafeFileName(const std::string& name);

class DocumentSlots {
public:
  DocumentSlots(MainState& state, ui::Control& parent, PickerOpener& opener, std::function<int()> loadedKey);
  // The copies written for viewing go with the window.
  ~DocumentSlots();

  ui::Grid* cxDocumentos = nullptr;
  ui::Menu* mnuDocumentos = nullptr;
  ui::MenuItem* mnuSuprimir = nullptr;

  void Reset();
  void Fill(int clave);
  void SetEnabled(bool enabled);
  // The type picker's choice for the focused slot.
  void WriteType(int clave, const std::string& descripcion);

  // The grid's buttons and menu, on the focused slot.
  void btnSelDocClick();
  void btnSelectTipoDocumentoClick();
  void btnVerClick();
  void btnDescargarClick();
  void mnuSuprimirClick();
  // Stores the file at path into the focused slot (what "Sel. " does after its dialog).
  bool StoreFile(const std::string& path);

  enum class Saved { Written, NoRow, NoFile, Failed };
  // Writes the stored file of the slot to the path.
  Saved SaveDocumento(int clave, int numDoc, const std::string& path);

private:
  int Slot() const;
  bool HasEmployee() const;
  bool ExisteDocumento(int clave, int numDoc, bool& exists);
  void SetSlot(int row, const std::string& select, int tipo, const std::string& descripcion, const std::string& archivo);
  MainState& state_;
  PickerOpener& opener_;
  std::function<int()> loadedKey_;
  std::vector<std::string> viewed_;
};

}  // namespace marvek::employees
