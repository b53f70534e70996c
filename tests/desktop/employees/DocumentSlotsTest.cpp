// The document slots of the employee record: accepted types and the size
// limit, one row per employee and slot, replacement, types, viewing and
// downloading by the slot's own row with a safe file name, and deletion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DocumentSlots.h"
#include "EmployeesFixture.h"
#include "Expedientes.h"

using namespace marvek;
using namespace marvek::employees;
using namespace marvek::test;
namespace fs = std::filesystem;

// Both kinds of slash separate folders, and blanks around the name are trimmed. A name that is
// only ".." or that ends in a separator gives an empty result, so callers must be ready for one.
TEST(SafeFileNameTest, KeepsOnlyTheLastPartOfTheName) {
  const std::pair<const char*, const char*> cases[] = {
      {"a/b/c.pdf", "c.pdf"}, {"..\\..\\x.doc", "x.doc"}, {"..", ""}, {"C:\\docs\\", ""}, {" foto.jpg ", "foto.jpg"}};
  for (const auto& [name, safe] : cases) EXPECT_EQ(SafeFileName(name), safe) << name;
}

namespace {

// The record window is opened with employee 7 loaded, so the slots have an owner before a test
// stores anything. It is held by pointer so that a test can destroy it early and check what its
// closing leaves behind.
class DocumentSlotsTest : public EmployeesTest {
protected:
  DocumentSlotsTest() {
    AddEmployee({7, "Ana", "Ruiz", "Paz"});
    record_ = std::make_unique<TfrmExpedientes>(state_);
    record_->Show();
    record_->TraeEmpleado(7);
  }
  std::string File(const std::string& name, std::uintmax_t size, const std::string& content = {}) {
    const std::string path = dir_.Path() + "/" + name;
    // The stream is a temporary that closes at the end of this statement, so the file can be
    // resized right after. The size counts only when no content is given; otherwise the content
    // decides the length.
    std::ofstream(path, std::ios::binary) << content;
    if (content.empty()) fs::resize_file(path, size);
    return path;
  }
  DocumentSlots& Slots() { return record_->Documentos(); }
  // Slots count from 1 and grid rows from 0, so slot 3 is row 2. StoreFile works on the focused
  // row, which is why the focus is set first.
  bool StoreInSlot(int slot, const std::string& path) {
    Slots().cxDocumentos->SetFocusedRow(slot - 1);
    return Slots().StoreFile(path);
  }
  // Calling back() on an empty list is undefined, so no messages gives an empty text.
  std::string LastMessage() const { return ui.MessageTexts().empty() ? "" : ui.MessageTexts().back(); }
  std::unique_ptr<TfrmExpedientes> record_;
};

}  // namespace

TEST_F(DocumentSlotsTest, AcceptsTheListedTypesUpToTheSizeLimit) {
  struct Case {
    const char* name;
    std::uintmax_t size;
    const char* refusal;  // null: stored
  };
  // The files hold nothing but zero bytes, so the type is judged by the ending of the name, in
  // upper or lower case. The limit is inclusive: kMaxDocumentBytes is stored and one byte more is
  // refused. Six small files and limite.pdf make the 7 rows counted below.
  const Case cases[] = {
      {"a.jpg", 10, nullptr},       {"b.JPEG", 10, nullptr},
      {"c.PDF", 10, nullptr},       {"d.png", 10, nullptr},
      {"e.doc", 10, nullptr},       {"f.docx", 10, nullptr},
      {"g.gif", 10, "Tipo de Archivo no Permitido"},
      {"h.txt", 10, "Tipo de Archivo no Permitido"},
      {"sinextension", 10, "Tipo de Archivo no Permitido"},
      {"limite.pdf", kMaxDocumentBytes, nullptr},
      {"grande.pdf", kMaxDocumentBytes + 1, "El archivo excede el tamaño Permitido"},
  };
  int slot = 0;
  for (const Case& c : cases) {
    ++slot;
    EXPECT_EQ(StoreInSlot(slot, File(c.name, c.size)), c.refusal == nullptr) << c.name;
    if (c.refusal) { EXPECT_EQ(LastMessage(), c.refusal) << c.name; }
  }
  EXPECT_EQ(Count("Select Count(*) From Documentos Where ClaveEmpleado = 7"), 7);
  EXPECT_EQ(Count("Select Octet_Length(Archivo) From Documentos Where NombreArchivo = 'limite.pdf'"), kMaxDocumentBytes);
  EXPECT_EQ(ui::ValueText(Slots().cxDocumentos->Cell(0, 2)), "A");
  EXPECT_EQ(Slots().cxDocumentos->RowCount(), kDocumentSlots);
}

// Choosing a type creates the slot's row before it has any file. The slot then counts as taken, so
// storing a file asks first: No leaves it alone and Yes updates the same row.
TEST_F(DocumentSlotsTest, ASlotHoldsOneRowThatAReplacementUpdates) {
  Slots().cxDocumentos->SetFocusedRow(2);
  Slots().WriteType(1, "Acta");
  EXPECT_EQ(Count("Select Count(*) From Documentos Where NumDoc = 3 And ClaveDocumento = 1 And Archivo Is Null"), 1);
  ui.AnswerMessages({ui::Answer::No});
  EXPECT_FALSE(StoreInSlot(3, File("uno.pdf", 0, "uno")));
  ui.AnswerMessages({ui::Answer::Yes});
  EXPECT_TRUE(StoreInSlot(3, File("dos.pdf", 0, "dos")));
  EXPECT_EQ(Count("Select Count(*) From Documentos Where ClaveEmpleado = 7"), 1);
  // The name and the type key are joined, so "dos.pdf1" shows that replacing the file kept type 1.
  EXPECT_EQ(Text("Select NombreArchivo || ClaveDocumento From Documentos Where NumDoc = 3"), "dos.pdf1");

  // Reloaded, the slot shows its row; deleted, only that slot goes.
  EXPECT_TRUE(StoreInSlot(5, File("cinco.pdf", 0, "5")));
  record_->TraeEmpleado(7);
  EXPECT_EQ(ui::ValueText(Slots().cxDocumentos->Cell(2, 5)), "dos.pdf");
  Slots().cxDocumentos->SetFocusedRow(2);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.ChooseMenu(*Slots().mnuSuprimir);
  EXPECT_EQ(Count("Select Count(*) From Documentos Where ClaveEmpleado = 7"), 1);
  EXPECT_EQ(ui::ValueText(Slots().cxDocumentos->Cell(2, 2)), "?");
}

TEST_F(DocumentSlotsTest, ViewAndDownloadWriteTheSlotsOwnFileInsideTheirFolder) {
  // Slot 1 of employee 7 gets a name with a path in it, while slot 2 has a row that belongs to
  // employee 8. The second one is there to be missed when employee 7 asks for slot 2.
  Db() << "Insert Into Documentos (ID, NumDoc, ClaveEmpleado, NombreArchivo) Values (1, 1, 7, '../../fuera.pdf')";
  Db() << "Insert Into Documentos (ID, NumDoc, ClaveEmpleado, NombreArchivo) Values (2, 2, 8, 'otro.pdf')";
  Db().commit();
  ui.AnswerMessages({ui::Answer::Yes});
  ASSERT_TRUE(StoreInSlot(1, File("contenido.pdf", 0, "bytes del documento")));
  // Storing the file replaced the name in the row with contenido.pdf, so the name with the path
  // has to be put back before viewing.
  Db() << "Update Documentos Set NombreArchivo = '../../fuera.pdf' Where ClaveEmpleado = 7";
  Db().commit();
  Slots().cxDocumentos->SetFocusedRow(0);
  Slots().btnVerClick();
  const std::string viewed = dir_.Path() + "/FileTmp/fuera.pdf";
  ASSERT_EQ(ui.OpenedDocuments().size(), 1u);
  // Both sides are compared as paths, so a doubled separator makes no difference.
  EXPECT_EQ(fs::path(ui.OpenedDocuments()[0]), fs::path(viewed));
  EXPECT_EQ(dir_.Read("FileTmp/fuera.pdf"), "bytes del documento");

  const std::string copy = dir_.Path() + "/copia.pdf";
  ui.AnswerFileDialog(copy);
  Slots().btnDescargarClick();
  EXPECT_EQ(LastMessage(), "Se descargó el archivo " + copy);
  EXPECT_EQ(dir_.Read("copia.pdf"), "bytes del documento");

  // A slot with no row of its own writes nothing.
  Slots().cxDocumentos->SetFocusedRow(1);
  ui.AnswerFileDialog(dir_.Path() + "/nada.pdf");
  Slots().btnDescargarClick();
  EXPECT_EQ(LastMessage(), "Error al descargar el archivo!");
  EXPECT_FALSE(fs::exists(dir_.Path() + "/nada.pdf"));

  record_.reset();  // the copy for viewing goes with the window
  EXPECT_FALSE(fs::exists(viewed));
}
