// The USB enrolment window with the simulated reader: a finger enrolled
// with its templates, header and sample images; a duplicate of another
// employee's finger refused; a finger deleted; connecting twice; no reader
// connected; the stored-template list; the access profile where it differs
// from the terminal enrolment; and the mended faults.
#include <soci/soci.h>

#include <filesystem>

#include "EnrollUSB.h"
#include "SimulatedReader.h"
#include "Text.h"
#include "ZktecoFixture.h"

using namespace marvek;
using namespace marvek::test;
using marvek::zkteco::TfrmEnrollUSB;
namespace zkfp = marvek::zkfp;

namespace {

constexpr int kId = 4201;     // the employee being enrolled
constexpr int kOtro = 4202;   // another employee with stored fingers
// Serial number, model name and engine version, in that order. The first two appear in the
// window's labels after connecting, and all three go into the header of a stored template.
const zkfp::SimulatedIdentity kLector{"SN-4201", "Lector de prueba", "10"};

class EnrollUSBTest : public ZktecoTest {
protected:
  // Both employees get a row before any window opens, because enrolling updates an existing row
  // and does not create one. This is also where the "2 registros" in the connection messages comes
  // from. The template columns are left unset, so the count starts at 0.
  EnrollUSBTest() {
    AgregaColumnasDeActualizacion(Sql(), {"UsuariosTerminal"});
    for (int id : {kId, kOtro})
      Sql() << "insert into UsuariosTerminal (ID, Nombre, Password, ClaveRol, ClaveDepartamento, RFID, FotoActiva) "
               "values (:id, '', '', 0, 2, '', 1)",
          soci::use(id);
    // Group 3 is the known group of the profile test, which needs its first zone to have a
    // description.
    Sql() << "insert into Grupos (ClaveGrupo, DescripcionGrupo, ClaveZH1, ClaveZH2, ClaveZH3) "
             "values (3, 'Turno mixto', 2, 3, 0)";
    Sql().commit();
  }

  // The window as the employee record opens it.
  std::unique_ptr<TfrmEnrollUSB> Open(int id = kId, zkfp::SimulatedIdentity identity = kLector, int initResult = 0) {
    auto reader = std::make_unique<zkfp::SimulatedReader>(std::move(identity), initResult);
    // The raw pointer is taken before the move, because reader is null afterwards. Ownership goes
    // with the unique_ptr, so lector must not be used once its window is gone.
    lector = reader.get();
    auto w = std::make_unique<TfrmEnrollUSB>(host, std::move(reader));
    w->SetCaption("Enrolando a Luisa Rey Mora");
    // The employee number reaches the window through this caption, so it is set before Show. Tests
    // pass 0 or 4299 here to work on a number without a row.
    w->lblID->SetCaption(std::to_string(id));
    w->lblNombre->SetCaption("Luisa Rey Mora");
    w->Show();
    return w;
  }
  // Three equal samples of the finger on the reader.
  void Capture(TfrmEnrollUSB& w, const std::string& sample) {
    // The reader must already be connected. If the finger already has a template, the answer to
    // the recapture question must be queued before this call, since the click raises it. The three
    // samples have to be equal, or no template results.
    ui.Click(*w.btnIniciaEnroll);
    for (int i = 0; i < 3; ++i) lector->PlaceFinger(sample);
  }
  // A finger stored as this window stores it.
  void Store(int id, int finger, int algorithm, const std::string& text) {
    // SQL cannot bind a column name, so it is spliced into the statement while the text and the ID
    // are bound. Algorithm 9 with finger 0 gives Template90; algorithm 10 with finger 6 gives
    // Template106.
    const std::string column = *FingerTemplateColumn(algorithm, finger);
    Sql() << "update UsuariosTerminal set " + column + " = :t where ID = :id", soci::use(text), soci::use(id);
    Sql().commit();
  }
  // Four header lines (model, connection, serial, engine version) followed by the template itself.
  // The header names a different reader on purpose: a duplicate has to be found by its template
  // alone.
  static std::string Stored(const std::string& algorithm, const std::string& sample) {
    return "Otro lector\r\nUSB\r\nSN-1\r\n10\r\n" + zkfp::SimulatedTemplate(algorithm, sample);
  }
  std::string Column(int id, const std::string& column) {
    return Text("select " + column + " from UsuariosTerminal where ID = " + std::to_string(id));
  }
  // Tells only whether the column holds something. The word JPEG is a marker from the query, and
  // the image bytes are neither fetched nor checked.
  std::string Blob(int id, const std::string& column) {
    return Trim(Text("select case when " + column + " is null then 'NULL' else 'JPEG' end from UsuariosTerminal "
                     "where ID = " + std::to_string(id)));
  }
  // stoi throws on text without digits, so a column that reads as empty ends the test instead of
  // passing for 0.
  int Number(int id, const std::string& column) { return std::stoi(Trim(Column(id, column))); }

  // Not owned. It is null until the first Open, and each Open points it at the newest window's
  // reader.
  zkfp::SimulatedReader* lector = nullptr;
};

TEST_F(EnrollUSBTest, AFingerIsEnrolledWithTheReadersHeaderAndItsThreeSamples) {
  auto w = Open(kId, {"SN-4201", "Lector de prueba", " "});
  EXPECT_FALSE(w->btnIniciaEnroll->Enabled());
  ui.Click(*w->btnConectar);
  EXPECT_TRUE(w->btnIniciaEnroll->Enabled());
  EXPECT_TRUE(w->btnCancelarEnroll->Enabled());
  EXPECT_EQ(w->lblSerial->Caption(), "SN-4201");
  EXPECT_EQ(w->lblModelo->Caption(), "Lector de prueba");
  // Two rows, nothing stored yet.
  EXPECT_EQ(w->pnlMensaje->Caption(), "0 huellas de 2 registros leídos");

  // Fingers are numbered through the right hand first: 1 is the right index, 4 the right little
  // finger, 6 the left index, 8 the left ring finger. The sample text is only an identity for the
  // simulator and need not name the chosen finger.
  ui.Choose(*w->cbDedo, 6);
  ui.Click(*w->btnIniciaEnroll);
  EXPECT_EQ(w->pnlMensaje->Caption(), "Coloque el dedo sobre el sensor...");
  EXPECT_EQ(w->Shape[6]->BackColour(), zkteco::FingerEnrollingColour());
  const char* texts[] = {"Primera muestra adquirida...", "Segunda muestra adquirida..."};
  // After the first sample (i = 0) pictures 1 and 2 are still empty; after the second only picture
  // 2 is. The third sample stays outside the loop because it completes the enrolment and brings a
  // different message.
  for (int i = 0; i < 2; ++i) {
    lector->PlaceFinger("anular de Luisa");
    EXPECT_EQ(w->pnlMensaje->Caption(), texts[i]);
    // The small pictures fill from the first.
    for (int p = 0; p < 3; ++p) EXPECT_EQ(w->imgHuellaMuestra[p]->Empty(), p > i) << i << p;
  }
  lector->PlaceFinger("anular de Luisa");
  EXPECT_EQ(w->pnlMensaje->Caption(), "Indice Izquierdo del empleado 4201 enrolado");
  EXPECT_EQ(w->imgBigHuella->Data(), zkfp::SampleImage("anular de Luisa"));

  // The engine version was blank: "?" in the header.
  for (const auto& [algorithm, column] : {std::pair{std::string("9"), "Template96"}, {std::string("10"), "Template106"}})
    EXPECT_EQ(Column(kId, column),
              "Lector de prueba\r\nUSB\r\nSN-4201\r\n?\r\n" + zkfp::SimulatedTemplate(algorithm, "anular de Luisa"));
  // The column number is the finger followed by the picture: 61 to 63 are the three samples of
  // finger 6, and 11 would be the first sample of finger 1.
  for (const char* column : {"FotoHuella61", "FotoHuella62", "FotoHuella63"}) EXPECT_EQ(Blob(kId, column), "JPEG");
  EXPECT_EQ(Blob(kId, "FotoHuella11"), "NULL");
  // The reader's image files are gone once the pictures hold them.
  const std::filesystem::path tmp = Carpeta().File("FileTmp");
  // is_empty throws when the folder does not exist, so this also requires that the folder itself
  // is left in place.
  EXPECT_TRUE(std::filesystem::is_empty(tmp));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "tmp1.jpg"));
  // The new finger takes part in later checks of this connection.
  ASSERT_EQ(w->FEmpleados.size(), 2u);
  // One enrolment adds two entries, one for each algorithm, and entry 1 is that of algorithm 10.
  // The list holds the bare template without the header lines, which is what a new sample can be
  // compared with. The size is asserted first because these lines index into the list.
  EXPECT_EQ(w->FEmpleados[0].Dedo, 6);
  EXPECT_EQ(w->FEmpleados[1].Template, zkfp::SimulatedTemplate("10", "anular de Luisa"));

  // Clicking the mark shows the stored images and texts again.
  ui.Click(*w->Shape[1]);
  // Finger 1 is visited first so that coming back to finger 6 is a real change of selection, not a
  // repeat of the current one.
  ui.Click(*w->Shape[6]);
  EXPECT_EQ(w->imgHuellaMuestra[2]->Data(), zkfp::SampleImage("anular de Luisa"));
  EXPECT_EQ(w->mmDatosDispositivo->Text(),
            "Algoritmo 9:\r\nLector de prueba\r\nUSB\r\nSN-4201\r\n?\r\n\r\n\r\nAlgoritmo 10:\r\nLector de "
            "prueba\r\nUSB\r\nSN-4201\r\n?\r\n\r\n");
  EXPECT_EQ(w->Shape[6]->BackColour(), zkteco::FingerStoredColour());
  EXPECT_EQ(w->Shape[0]->BackColour(), zkteco::FingerFreeColour());
  // The finger held no template before, so not even the recapture question may have appeared.
  EXPECT_TRUE(ui.MessageTexts().empty());
}

TEST_F(EnrollUSBTest, TheDuplicateCheckRefusesAnotherEmployeesOrFingersMatch) {
  // The employee's own finger 1 comes first in the list and matches too: the
  // check goes on and still finds the other employee's finger.
  Store(kId, 1, 9, Stored("9", "indice compartido"));
  Store(kOtro, 4, 10, Stored("10", "indice compartido"));
  Store(kId, 2, 9, Stored("9", "medio de Luisa"));
  // Every case opens a new window on the same rows and expects three stored templates. The
  // accepted case must therefore stay last, because it writes a fourth one. It also shows that a
  // finger matching its own earlier template is no duplicate.
  const struct {
    int finger;
    const char* sample;
    bool refused;
    const char* line;
  } cases[] = {
      {1, "indice compartido", true, "¡ Error: Huella registrada por el Empleado 4202, dedo: Meñique Derecho !"},
      {3, "medio de Luisa", true, "¡ Error: Huella registrada por el Empleado 4201, dedo: Medio Derecho !"},
      {2, "medio de Luisa", false, "Medio Derecho del empleado 4201 enrolado"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sample);
    auto w = Open();
    ui.Click(*w->btnConectar);
    EXPECT_EQ(w->pnlMensaje->Caption(), "3 huellas de 2 registros leídos");
    ui.Choose(*w->cbDedo, c.finger);
    // Fingers 1 and 2 are stored for algorithm 9 only, so this column starts empty in all three
    // cases. A refusal must leave it empty and an enrolment must fill it. The question still
    // appears for those two fingers, so a template of one algorithm is enough to raise it.
    const std::string before = Column(kId, *FingerTemplateColumn(10, c.finger));
    const bool asked = c.finger != 3;  // the finger holds a template: the recapture question
    ui.ClearMessages();
    if (asked) ui.AnswerMessages({ui::Answer::Yes});
    Capture(*w, c.sample);
    EXPECT_EQ(w->pnlMensaje->Caption(), c.line);
    std::vector<std::string> shown;
    if (asked) shown.push_back("Ya hay un registro para este dedo\r\nEl template se perderá\r\n¿Desea recapturar la huella?");
    if (c.refused) shown.push_back("La huella ya ha sido registrada");
    EXPECT_EQ(ui.MessageTexts(), shown);
    if (c.refused) EXPECT_EQ(Column(kId, *FingerTemplateColumn(10, c.finger)), before);
    else EXPECT_NE(Column(kId, *FingerTemplateColumn(10, c.finger)), before);
    // An accepted finger adds two entries to the three loaded, 3 + 2 = 5. The earlier entry of
    // finger 2 stays in the list; had it been replaced, the size would be 4.
    EXPECT_EQ(w->FEmpleados.size(), c.refused ? 3u : 5u);
  }
}

TEST_F(EnrollUSBTest, DeletingAFingerEmptiesItsTemplatesAndKeepsItsImages) {
  auto w = Open();
  ui.Click(*w->btnConectar);
  ui.Choose(*w->cbDedo, 8);
  Capture(*w, "anular izquierdo");
  // No comes first, to show that the templates survive it, and then Yes removes them. The
  // comparison below gives the expected emptiness for each answer: false for No, true for Yes.
  for (ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
    ui.ClearMessages();
    ui.AnswerMessages({answer});
    ui.Click(*w->btnSuprimirHuellaDB);
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"¿Desea suprimir el Template de Huella del Anular Izquierdo de la DB?"});
    EXPECT_EQ(Column(kId, "Template98").empty(), answer == ui::Answer::Yes);
    EXPECT_EQ(Column(kId, "Template108").empty(), answer == ui::Answer::Yes);
  }
  EXPECT_EQ(Blob(kId, "FotoHuella81"), "JPEG");
  // The mark shows it without templates but still with its images.
  ui.Click(*w->Shape[8]);
  EXPECT_EQ(w->Shape[8]->BackColour(), zkteco::FingerFreeColour());
  EXPECT_EQ(w->mmTemplate->Text(), "");
  EXPECT_FALSE(w->imgBigHuella->Empty());

  // User number 0 deletes nothing after the question.
  Store(kOtro, 0, 9, Stored("9", "pulgar"));
  // The other employee's finger 0 is stored so that a delete reaching beyond its own number would
  // show. This window never connects, as deleting needs no reader.
  auto cero = Open(0);
  ui.Choose(*cero->cbDedo, 0);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*cero->btnSuprimirHuellaDB);
  EXPECT_FALSE(Column(kOtro, "Template90").empty());
}

TEST_F(EnrollUSBTest, ConnectingTwiceWarnsAndReloadsTheStoredTemplates) {
  Store(kOtro, 0, 9, Stored("9", "pulgar"));
  auto w = Open();
  ui.Click(*w->btnConectar);
  ASSERT_EQ(w->FEmpleados.size(), 1u);
  // Stored between the two connections, so the list can grow from 1 to 2 only if the second click
  // reads the table again.
  Store(kOtro, 1, 9, Stored("9", "indice"));
  ui.ClearMessages();
  ui.Click(*w->btnConectar);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Ya se ha conectado al dispositivo"});
  // The warning does not stop the second click: the reader is initialised again as well.
  EXPECT_EQ(lector->InitCount(), 2);
  EXPECT_EQ(w->FEmpleados.size(), 2u);
  EXPECT_EQ(w->pnlMensaje->Caption(), "2 huellas de 2 registros leídos");
  EXPECT_TRUE(w->btnIniciaEnroll->Enabled());

  ui.Click(*w->btnDesconectar);
  EXPECT_EQ(w->pnlMensaje->Caption(), "Desconectado del dispositivo");
  EXPECT_FALSE(w->btnIniciaEnroll->Enabled());
  EXPECT_FALSE(lector->EngineStarted());
  EXPECT_EQ(w->lblSerial->Caption(), "");
  EXPECT_EQ(w->FEmpleados.size(), 2u);  // kept until the next connection
  w->Close();
  // Close empties the list but does not destroy the window, which w still owns, so its members can
  // be read here.
  EXPECT_TRUE(w->FEmpleados.empty());
}

TEST_F(EnrollUSBTest, WithoutAConnectedReaderNoCaptureStarts) {
  const struct {
    int result;
    const char* line;
  } cases[] = {
      {1, "El driver no pudo se cargado"},
      {2, "El sensor no ha sido conectado"},
      {3, "El identificador del dispositivo es equivocaco"},
      {7, "La conexión con el sensor fallo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    // The simulated reader returns this result when it is initialised, and each result has to lead
    // to its own line in the panel.
    auto w = Open(kId, kLector, c.result);
    ui.Click(*w->btnConectar);
    EXPECT_EQ(w->pnlMensaje->Caption(), c.line);
    EXPECT_FALSE(w->isConnectedUSB);
    EXPECT_FALSE(w->btnIniciaEnroll->Enabled());
    EXPECT_FALSE(w->btnCancelarEnroll->Enabled());
    // Even when asked for, a capture does not start on a reader that is not connected.
    ui.ClearMessages();
    ui.AnswerMessages({ui::Answer::Yes});
    // The handler is called directly because the button is disabled at this point. This checks the
    // handler's own guard, not just the state of the button.
    w->btnIniciaEnrollClick();
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"No se ha conectado al dispositivo"});
    EXPECT_FALSE(w->isEnrollingUSB);
    EXPECT_FALSE(lector->IsRegister());
    EXPECT_EQ(w->pnlMensaje->Caption(), c.line);
  }
}

TEST_F(EnrollUSBTest, BadSamplesAndAnotherFingerChosenCancelTheCapture) {
  auto w = Open();
  ui.Click(*w->btnConectar);
  const struct {
    int quality;
    const char* line;
  } bad[] = {{1, "Calidad insuficiente, intente nuevamente"},
             {2, "No se pudo obtener información, intente nuevamente"},
             {5, "Error en la muestra, intente nuevamente"}};
  for (const auto& b : bad) {
    // One bad sample ends the whole capture, so each round has to press the start button again. No
    // finger has been chosen, and the window then works on finger 1.
    ui.Click(*w->btnIniciaEnroll);
    lector->PlaceFinger("pulgar", b.quality);
    EXPECT_EQ(w->pnlMensaje->Caption(), b.line);
    EXPECT_FALSE(w->isEnrollingUSB);
    EXPECT_FALSE(lector->IsRegister());
    EXPECT_EQ(w->Shape[1]->BackColour(), zkteco::FingerFreeColour());
  }
  // The capture began on finger 3; choosing finger 5 (in the list or on the hand) ends it unstored.
  for (const bool onTheHand : {false, true}) {
    // Goes back to finger 3, since the previous round ended on finger 5.
    ui.Choose(*w->cbDedo, 3);
    ui.Click(*w->btnIniciaEnroll);
    lector->PlaceFinger("medio");
    lector->PlaceFinger("medio");
    if (onTheHand) ui.Click(*w->Shape[5]);
    else ui.Choose(*w->cbDedo, 5);
    EXPECT_FALSE(lector->IsRegister());
    // This would be the third equal sample and would complete the enrolment if the capture were
    // still running. Both columns are checked, so it may count neither for the old finger nor for
    // the new one.
    lector->PlaceFinger("medio");
    EXPECT_EQ(Column(kId, "Template93"), "");
    EXPECT_EQ(Column(kId, "Template95"), "");
    EXPECT_TRUE(w->FEmpleados.empty());
  }
  // Samples of different fingers make no template.
  ui.Choose(*w->cbDedo, 3);
  ui.Click(*w->btnIniciaEnroll);
  // The mismatch shows only after the third sample, when the three are merged.
  for (const char* sample : {"medio", "medio", "anular"}) lector->PlaceFinger(sample);
  EXPECT_EQ(w->pnlMensaje->Caption(), "Error al enrolar el Anular Derecho del empleado 4201 enrolado");
  EXPECT_EQ(Column(kId, "Template93"), "");
}

TEST_F(EnrollUSBTest, AFailedWriteIsShownAndStoresNothing) {
  // No terminal user row for this number: the enrolment has nowhere to go.
  auto w = Open(4299);
  ui.Click(*w->btnConectar);
  ui.ClearMessages();
  Capture(*w, "pulgar");
  EXPECT_EQ(w->pnlMensaje->Caption(), "Error al guardar el Indice Derecho del empleado 4299");
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Error al guardar el Indice Derecho del empleado 4299, consulte la bitácora"});
  // In SQL an update that matches no row is not an error, so the window has to notice the missing
  // row itself for this entry to be logged.
  EXPECT_NE(Bitacora().find("|Enroll|Error al actualizar el template del usuario|Error: |"), std::string::npos);
  // The list and the loaded texts must stay as they were, or a later check could refuse a finger
  // that was never stored.
  EXPECT_TRUE(w->FEmpleados.empty());
  EXPECT_TRUE(Trim(w->Templates.template9[1]).empty());
}

TEST_F(EnrollUSBTest, TheStoredTemplateListSkipsAndLogsCorruptTexts) {
  // Three lines are fewer than the four of the header, so there is no template to read. Of the
  // four texts stored here two are corrupt and one is blank, which leaves the count at 1.
  Store(kId, 2, 10, "a\r\nb\r\nc");
  Store(kId, 2, 9, "a\r\nb\r\nc");
  Store(kOtro, 0, 9, Stored("9", "pulgar"));
  Store(kOtro, 0, 10, "   ");
  auto w = Open();
  ui.Click(*w->btnConectar);
  EXPECT_EQ(w->pnlMensaje->Caption(), "1 huellas de 2 registros leídos (Hubo errores, consulte la bitácora)");
  const std::string log = Bitacora();
  // The two corrupt texts are logged in different words, one with the finger's name and one with
  // its number. Looking for both makes sure that neither was passed over.
  EXPECT_NE(log.find("|Reloj|Template corrupto,  Clave Empleado: 4201, dedo: Medio Derecho"), std::string::npos);
  EXPECT_NE(log.find("|Reloj|Template corrupto,  Clave Empleado: 4201, dedo: 2"), std::string::npos);
  // The short text shows the lines it has.
  ui.Click(*w->Shape[2]);
  // The missing fourth header line appears as an empty line, so each block keeps the same number
  // of lines as with a full header.
  EXPECT_EQ(w->mmDatosDispositivo->Text(),
            "Algoritmo 9:\r\na\r\nb\r\nc\r\n\r\n\r\n\r\nAlgoritmo 10:\r\na\r\nb\r\nc\r\n\r\n\r\n");
  EXPECT_EQ(w->mmTemplate->Text(), "Algoritmo 9:\r\n\r\n\r\nAlgoritmo 10:\r\n\r\n");

  Sql() << "delete from UsuariosTerminal";
  Sql().commit();
  // Connecting again has to empty the list, which still held one entry, and an empty table gets
  // its own message instead of a count of 0.
  ui.Click(*w->btnConectar);
  EXPECT_EQ(w->pnlMensaje->Caption(), "No hay registros de usuarios");
  EXPECT_TRUE(w->FEmpleados.empty());
}

TEST_F(EnrollUSBTest, TheProfileKeepsWhatAnUnknownKeyWouldEmptyAndTheBigPictureLeavesThePhoto) {
  // Values that differ from the seeded ones, so that a write by the window would show in the
  // checks below.
  Sql() << "update UsuariosTerminal set ClaveZH2 = 4, MarvekPorGrupo = 1, FotoActiva = 2 where ID = :id", soci::use(kId);
  Sql().commit();
  auto w = Open();
  EXPECT_EQ(w->lblClaveZH[1]->Caption(), "4");
  // An unknown zone key leaves both the label and the row at 4. The known key 3 afterwards shows
  // that Enter does save a valid one.
  ui.Type(*w->edClaveZH[1], 99);
  ui.PressEnter(*w->edClaveZH[1]);
  EXPECT_EQ(w->lblClaveZH[1]->Caption(), "4");
  EXPECT_EQ(Number(kId, "ClaveZH2"), 4);
  ui.Type(*w->edClaveZH[2], 3);
  ui.PressEnter(*w->edClaveZH[2]);
  EXPECT_EQ(Number(kId, "ClaveZH3"), 3);

  ui.Type(*w->edClaveGrupo, 3);
  ui.PressEnter(*w->edClaveGrupo);
  EXPECT_EQ(Number(kId, "ClaveGrupo"), 3);
  const std::string zone = w->lblDescripcionZHG[0]->Caption();
  // Without this check the comparison of the zone text further down would also pass with two empty
  // strings.
  EXPECT_FALSE(zone.empty());
  // An unknown group behaves differently from an unknown zone: the key is stored as 0 and the
  // group's description is cleared, while the zone texts and MarvekPorGrupo stay as they were.
  ui.Type(*w->edClaveGrupo, 98);
  ui.PressEnter(*w->edClaveGrupo);
  EXPECT_EQ(Number(kId, "ClaveGrupo"), 0);
  EXPECT_EQ(w->lblDescripcionGrupo->Caption(), "");
  EXPECT_EQ(w->lblDescripcionZHG[0]->Caption(), zone);
  EXPECT_EQ(Number(kId, "MarvekPorGrupo"), 1);

  ui.Click(*w->imgBigHuella);
  EXPECT_EQ(Number(kId, "FotoActiva"), 2);
}

}  // namespace
