// The punch, canteen and photo lists over punches of our own: the range of
// one day keeps both of its midnights' sides right, the words of the
// columns, the operator's scope, the picture read only for the row looked
// at, and the built-in designs filled from the rows.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include "Clock.h"
#include "ModuleFixture.h"
#include "ReportDesign.h"
#include "ReportEngine.h"
#include "ReporteChecadas.h"

using namespace marvek;
using namespace marvek::test;

namespace {

class ReporteChecadasTest : public ModuleTest {
 protected:
  // Employee 8001 belongs to department 1 and 8002 to department 2, which is what the scope checks
  // tell apart. Only 8001 has a reference, and terminal 31 is the only one known to the punch and
  // photo lists.
  ReporteChecadasTest() {
    Run("Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClaveDepartamento, "
        "Referencia) Values (8001, 'Ana', 'Ruiz', 'Paz', 1, 'REF-A')");
    Run("Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClaveDepartamento) Values "
        "(8002, 'Beto', 'Soto', 'Luna', 2)");
    Run("Insert Into Terminales (Estacion, Descripcion, Serial) Values (31, 'Entrada Norte', 'SN31')");
  }
  void Run(const std::string& sql) {
    Db() << sql;
    Db().commit();
    Db().begin();
  }
  // A punch: number, employee, moment, station, serial, type, picture bytes.
  void Checada(int num, int id, const DateTime& when, int estacion, const std::string& serial, int tipo,
               const std::string& foto = "") {
    // SOCI binds variables by reference, so the converted date, the blob and the indicator need
    // names that live until the statement has run.
    std::tm f = when.ToTm();
    soci::blob b(Db());
    if (!foto.empty()) b.write(0, foto.data(), foto.size());
    // A punch without a picture stores null, not an empty blob.
    soci::indicator ind = foto.empty() ? soci::i_null : soci::i_ok;
    Db() << "Insert Into Checadas (NumChecada, ID, Fecha, Estacion, Serial, TipoChecada, Verificacion, Foto) Values "
            "(:n, :id, :f, :e, :s, :t, 1, :foto)",
        soci::use(num, "n"), soci::use(id, "id"), soci::use(f, "f"), soci::use(estacion, "e"), soci::use(serial, "s"),
        soci::use(tipo, "t"), soci::use(b, ind, "foto");
    Db().commit();
    Db().begin();
  }
  // Opens a list for a single day by setting both dates to it; the refresh then loads the rows.
  // The caller owns the window.
  template <class W>
  std::unique_ptr<W> Abre(const DateTime& dia) {
    auto w = std::make_unique<W>(state_);
    w->dtFechaINI->SetDate(ToUiDate(dia));
    w->dtFechaFIN->SetDate(ToUiDate(dia));
    w->btnRefresh->Click();
    return w;
  }
  // Reads one column in row order, so a comparison checks which rows are listed and how they are
  // sorted.
  static std::vector<long long> Claves(const reports::TListaReporte& w, const std::string& campo) {
    std::vector<long long> out;
    for (std::size_t r = 0; r < w.Datos().filas.size(); ++r) out.push_back(ui::ValueToInt(w.Datos().Valor(r, campo)));
    return out;
  }
  static std::string Valor(const reports::TListaReporte& w, std::size_t fila, const std::string& campo) {
    return ui::ValueText(w.Datos().Valor(fila, campo));
  }

  // The expected texts depend on this date: weeks count from Monday, so Sunday is day 7, and 31
  // days of January plus 28 of February make it day 60 of the year.
  const DateTime dia_ = DateTime::FromParts(2026, 3, 1);  // a Sunday
};

TEST_F(ReporteChecadasTest, ADayRunsFromItsMidnightToTheNextOneAndNamesEveryColumn) {
  Checada(1, 8001, dia_.AddSeconds(-1), 31, "SN31", 1);
  Checada(2, 8001, dia_, 31, "SN31", 1);                     // exactly midnight: inside its day
  Checada(3, 8002, dia_.AddHours(9), 0, "Registro Manual", 7);
  Checada(4, 9999, dia_.AddHours(12), 31, "SN31", 3);        // no employee row
  Checada(5, 8001, dia_.AddDays(1).AddSeconds(-1), 31, "SN31", 3);
  Checada(6, 8001, dia_.AddDays(1), 31, "SN31", 1);          // the next day's midnight
  auto w = Abre<reports::TfraReporteChecadas>(dia_);
  // The day includes its own midnight and excludes the next one, so punches 1 and 6 fall out, one
  // second early and exactly at the end. Punch 4 stays although no employee has its number; its
  // name is merely empty.
  ASSERT_EQ(Claves(*w, "NumChecada"), (std::vector<long long>{2, 3, 4, 5}));
  struct Caso {
    std::size_t fila;
    const char* campo;
    const char* valor;
  };
  // Types 1 and 3 become words, while 7 has none and shows its number. The manual punch has an
  // empty verification text even though every punch is stored with the same verification value.
  const std::vector<Caso> casos = {
      {0, "Nombre", "Ana Ruiz Paz"},          {0, "NombreTerminal", "Entrada Norte"},
      {0, "TipoChecada", "Entrada"},          {0, "Mes", "03 Marzo"},
      {0, "DiaSemana", "7 Domingo"},          {0, "DiaMes", "1"},
      {0, "DiaAno", "60"},                    {0, "Ano", "2026"},
      {0, "DescripcionDepartamento", "Dirección General"},
      {1, "NombreTerminal", "Registro Manual"}, {1, "TipoVerificacion", ""},
      {1, "TipoChecada", "7"},                {2, "Nombre", ""},
      {3, "TipoChecada", "Salida"},
  };
  for (const Caso& c : casos) EXPECT_EQ(Valor(*w, c.fila, c.campo), c.valor) << c.fila << " " << c.campo;
  EXPECT_FALSE(Valor(*w, 0, "TipoVerificacion").empty());
  // The rows carry no picture: it is read for the row looked at.
  EXPECT_LT(w->Datos().Indice("Foto"), 0);

  // An operator kept to department 1 sees its punches only, not those of no employee.
  state_.gClaveDepartamento = 1;
  // The same window is refreshed, so the department limit must be read at each load and not just
  // at creation. Punch 3 belongs to department 2, and punch 4 has no employee to give it a
  // department.
  w->btnRefresh->Click();
  EXPECT_EQ(Claves(*w, "NumChecada"), (std::vector<long long>{2, 5}));
}

TEST_F(ReporteChecadasTest, ThePictureIsReadForTheFocusedRowOnlyWhileItsPanelIsShown) {
  // The pictures are plain text, not real images, because only the bytes that reach the image
  // control are compared.
  Checada(11, 8001, dia_.AddHours(8), 31, "SN31", 1, "JPEG-uno");
  Checada(12, 8002, dia_.AddHours(9), 31, "SN31", 1, "JPEG-dos");
  auto w = Abre<reports::TfraReporteChecadas>(dia_);
  ASSERT_EQ(w->gcRegistros->RowCount(), 2);
  EXPECT_FALSE(w->pnlFoto->Visible());
  EXPECT_TRUE(w->cxDBImage1->Empty());
  // Showing the panel must read the picture of the row already focused, without waiting for the
  // focus to move.
  w->cbMostrarFoto->SetChecked(true);
  EXPECT_TRUE(w->pnlFoto->Visible());
  const auto bytes = [&] { return std::string(w->cxDBImage1->Data().begin(), w->cxDBImage1->Data().end()); };
  EXPECT_EQ(bytes(), "JPEG-uno");
  w->gcRegistros->SetFocusedRow(1);
  EXPECT_EQ(bytes(), "JPEG-dos");
  // Hiding the panel also empties the control, so no earlier picture is left behind.
  w->cbMostrarFoto->SetChecked(false);
  EXPECT_FALSE(w->pnlFoto->Visible());
  EXPECT_TRUE(w->cxDBImage1->Empty());
}

TEST_F(ReporteChecadasTest, CanteenAndPhotoListsKeepToTheirTablesAndTheScope) {
  // The reading date lies two days after the punches, outside the range asked for. The rows are
  // listed all the same, which shows that the range goes by Fecha and not by FechaLectura.
  std::tm f1 = dia_.ToTm(), f2 = dia_.AddHours(13).ToTm(), lectura = dia_.AddDays(2).ToTm();
  Run("Insert Into TerminalesComedor (Estacion, Descripcion, Serial) Values (5, 'Comedor', 'SC5')");
  Db() << "Insert Into ChecadasComedor (NumChecadaComedor, ID, Fecha, FechaLectura, Estacion, Serial) Values "
          "(1, 8001, :f, :l, 5, 'SC5')",
      soci::use(f1, "f"), soci::use(lectura, "l");
  Db() << "Insert Into ChecadasComedor (NumChecadaComedor, ID, Fecha, FechaLectura, Estacion, Serial) Values "
          "(2, 8002, :f, :l, 0, '')",
      soci::use(f2, "f"), soci::use(lectura, "l");
  Db() << "Insert Into Fotos (NumFoto, ID, Fecha, Serial) Values (1, 8001, :f, 'SN31')", soci::use(f1, "f");
  // No terminal has this serial; the photo must still be listed, with an empty terminal name.
  Db() << "Insert Into Fotos (NumFoto, ID, Fecha, Serial) Values (2, 8002, :f, 'SIN-TERMINAL')", soci::use(f2, "f");
  Db().commit();
  Db().begin();

  auto comedor = Abre<reports::TfraReporteChecadasComedor>(dia_);
  ASSERT_EQ(comedor->gcRegistros->RowCount(), 2);
  EXPECT_EQ(Valor(*comedor, 0, "NombreTerminal"), "Comedor");
  EXPECT_EQ(Valor(*comedor, 0, "Referencia"), "REF-A");
  EXPECT_EQ(Valor(*comedor, 1, "NombreTerminal"), "Registro Manual");
  // The reading date is present under two column names, which must carry the same value.
  EXPECT_EQ(comedor->Datos().Valor(0, "Fecha de Lectura de Registros"), comedor->Datos().Valor(0, "FechaLectura"));
  // The canteen list has no photo box at all, so code shared by these lists has to expect a null
  // pointer here; the photo list likewise has no print button.
  EXPECT_EQ(comedor->cbMostrarFoto, nullptr);

  auto fotos = Abre<reports::TfrmReporteFotos>(dia_);
  ASSERT_EQ(Claves(*fotos, "NumFoto"), (std::vector<long long>{1, 2}));
  EXPECT_EQ(Valor(*fotos, 0, "NombreTerminal"), "Entrada Norte");
  EXPECT_EQ(Valor(*fotos, 1, "NombreTerminal"), "");
  EXPECT_FALSE(fotos->pnlBottom->Visible());
  EXPECT_EQ(fotos->btnImprimir, nullptr);
  EXPECT_EQ(fotos->cbMostrarFoto->Caption(), "Foto Ampliada");

  // Both windows are already open, and their next refresh must drop the rows of employee 8001, who
  // is in department 1.
  state_.gClaveDepartamento = 2;
  comedor->btnRefresh->Click();
  fotos->btnRefresh->Click();
  EXPECT_EQ(Claves(*comedor, "ID"), std::vector<long long>{8002});
  EXPECT_EQ(Claves(*fotos, "ID"), std::vector<long long>{8002});
}

TEST_F(ReporteChecadasTest, TheBuiltInDesignsFillFromTheRows) {
  Checada(21, 8001, dia_.AddHours(8), 31, "SN31", 1);
  std::tm f = dia_.AddHours(13).ToTm();
  Db() << "Insert Into ChecadasComedor (NumChecadaComedor, ID, Fecha, FechaLectura, Estacion) Values (1, 8001, :f, :l, "
          "0)",
      soci::use(f, "f"), soci::use(f, "l");
  Db().commit();
  Db().begin();
  auto checadas = Abre<reports::TfraReporteChecadas>(dia_);
  auto comedor = Abre<reports::TfraReporteChecadasComedor>(dia_);
  // Pairs each built-in design text with the data of its own window. With one row in each list,
  // the filled report must come to exactly one page.
  const std::vector<std::pair<std::string, report::ReportData>> casos = {
      {reports::DisenoChecadas(), checadas->DatosReporte()}, {reports::DisenoChecadasComedor(), comedor->DatosReporte()}};
  for (const auto& [text, data] : casos) {
    auto design = std::make_shared<const report::ReportDesign>(report::ParseReportDesign(text));
    EXPECT_EQ(report::FillReport(design, data).pages.size(), 1u);
  }
  // The casts give both windows one common pointer type, which the braced list needs. The pointers
  // only borrow: checadas and comedor still own the windows.
  for (auto* w : {static_cast<reports::TListaChecadas*>(checadas.get()), static_cast<reports::TListaChecadas*>(comedor.get())}) {
    ASSERT_NE(w->PopupMenuImprimir, nullptr);
    for (const char* item : {"mnuImprimir", "mnuDisenar", "mnuOriginal", "mnuArchivo"})
      EXPECT_NE(w->PopupMenuImprimir->Find(item), nullptr) << item;
  }
}

}  // namespace
