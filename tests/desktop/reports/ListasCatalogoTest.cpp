// The catalogue and log lists over rows of our own: every member loads, and
// the rows that need care (time-zone weeks, empty group slots, the vacation
// incidence, departments without head or parent, terminal passwords, the
// range of days of the two logs, the colour cells, a failed read).
#include <gtest/gtest.h>
#include <soci/soci.h>

#include "Clock.h"
#include "ListasCatalogo.h"
#include "ModuleFixture.h"

using namespace marvek;
using namespace marvek::test;
using marvek::reports::FindMiembroCatalogo;
using marvek::reports::TfraListaCatalogo;

namespace {

class ListasCatalogoTest : public ModuleTest {
 protected:
  // The member is looked up by its window class. The window comes back already loaded: tests read
  // its rows without a call to OpenDataRegistros or a refresh.
  std::unique_ptr<TfraListaCatalogo> Abre(const std::string& windowClass) {
    const auto* miembro = FindMiembroCatalogo(windowClass);
    EXPECT_NE(miembro, nullptr) << windowClass;
    return std::make_unique<TfraListaCatalogo>(state_, *miembro);
  }
  // The shown cell of a grid row under a column caption.
  static std::string Celda(const TfraListaCatalogo& w, int row, const std::string& caption) {
    const int c = w.gcRegistros->ColumnByCaption(caption);
    // Several tests expect "", so without this check a wrong caption would pass for an empty cell.
    EXPECT_GE(c, 0) << caption;
    return c < 0 ? "" : ui::ValueText(w.gcRegistros->Cell(row, c));
  }
  // Gives the first row of the result with that key, or -1, which tests also use to show that a
  // row is left out. The index is passed on to Celda as a grid row, so grid and result must have
  // the same order.
  static int FilaDe(const TfraListaCatalogo& w, const std::string& campo, long long clave) {
    for (std::size_t r = 0; r < w.Datos().filas.size(); ++r)
      if (ui::ValueToInt(w.Datos().Valor(r, campo)) == clave) return static_cast<int>(r);
    return -1;
  }
  // Ends the transaction, so the change is committed before a window reads it, and opens the next
  // one.
  void Run(const std::string& sql) {
    Db() << sql;
    Db().commit();
    Db().begin();
  }
};

TEST_F(ListasCatalogoTest, EveryMemberLoadsWithItsColumns) {
  // A fixed count: adding or removing a member means changing it here.
  ASSERT_EQ(reports::MiembrosCatalogo().size(), 16u);
  for (const reports::MiembroCatalogo& m : reports::MiembrosCatalogo()) {
    auto w = Abre(m.lista.windowClass);
    EXPECT_TRUE(w->OpenDataRegistros()) << m.lista.windowClass;
    EXPECT_EQ(w->Caption(), m.lista.caption);
    EXPECT_EQ(w->Datos().columnas, m.columnas);
    // Indice is negative for a field the result lacks, so each shown column must be backed by one
    // the query delivers.
    for (const reports::ColumnaLista& c : m.lista.columnas)
      EXPECT_GE(w->Datos().Indice(c.campo), 0) << m.lista.windowClass << " " << c.campo;
    EXPECT_EQ(w->dtFechaINI != nullptr, m.lista.conFechas);
  }
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(LogLines().empty()) << LogLines().front();
  // Seeded catalogues come with rows.
  for (const char* c : {"TfraReporteHorarios", "TfraReporteDepartamentos", "TfraReportePuestos",
                        "TfraReporteCatalogoIncidencias", "TfrmReporteTipoDocumento", "TfrmReporteReglasVacacionales"})
    EXPECT_GT(Abre(c)->gcRegistros->RowCount(), 0) << c;
}

TEST_F(ListasCatalogoTest, TimeZoneWeeksAndGroupSlots) {
  // The sixteen digits hold two days of eight each: 08001700 for Sunday and 09001800 for Monday.
  // The string ends there, so the later days have to read as empty.
  Run("Insert Into ZonasHorarias (ClaveZH, DescripcionZH, ZH) Values (90, 'Corta', '0800170009001800')");
  // Slot 2 holds key 0, no time zone. The group still gives three rows, one per slot, with Clave
  // as the slot number and empty texts in the second.
  Run("Insert Into Grupos (ClaveGrupo, DescripcionGrupo, ClaveZH1, ClaveZH2, ClaveZH3) Values (90, 'Turno', 90, 0, 90)");
  auto zonas = Abre("TfraReporteZonasHorarias");
  const int r = FilaDe(*zonas, "ClaveZH", 90);
  ASSERT_GE(r, 0);
  EXPECT_EQ(Celda(*zonas, r, "Domingo"), "08:00-17:00");
  EXPECT_EQ(Celda(*zonas, r, "Lunes"), "09:00-18:00");
  EXPECT_EQ(Celda(*zonas, r, "Martes"), "");
  EXPECT_EQ(Celda(*zonas, r, "Sabado"), "");

  auto grupos = Abre("TfraReporteGrupos");
  std::vector<std::string> slots;
  for (std::size_t i = 0; i < grupos->Datos().filas.size(); ++i) {
    if (ui::ValueToInt(grupos->Datos().Valor(i, "ClaveGrupo")) != 90) continue;
    slots.push_back(ui::ValueText(grupos->Datos().Valor(i, "Clave")) + "|" +
                    ui::ValueText(grupos->Datos().Valor(i, "DescripcionZH")) + "|" +
                    ui::ValueText(grupos->Datos().Valor(i, "Domingo")));
    EXPECT_EQ(ui::ValueText(grupos->Datos().Valor(i, "Grupo")), "90 Turno");
  }
  EXPECT_EQ(slots, (std::vector<std::string>{"1|Corta|08:00-17:00", "2||", "3|Corta|08:00-17:00"}));
}

TEST_F(ListasCatalogoTest, CataloguesShowTheirRowsAsTheyMustBeRead) {
  Run("Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno) Values (7001, 'Ana', 'Ruiz', "
      "'Paz')");
  // Titular 0 and ClavePadre 0 refer to no one: the department must still be listed, with both
  // texts empty. Jerarquia 2 reads as the highest level, and 0 in the next row as dependent.
  Run("Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento, DescripcionDepartamentoCorta, ClavePadre, "
      "Titular, Jerarquia, Red, Green, Blue, FontRed, FontGreen, FontBlue) Values (901, 'Raíz', 'RZ', 0, 0, 2, 10, 20, "
      "30, 200, 210, 220)");
  Run("Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento, DescripcionDepartamentoCorta, ClavePadre, "
      "Titular, Jerarquia) Values (902, 'Rama', 'RA', 901, 7001, 0)");
  auto deps = Abre("TfraReporteDepartamentos");
  const int raiz = FilaDe(*deps, "ClaveDepartamento", 901), rama = FilaDe(*deps, "ClaveDepartamento", 902);
  ASSERT_GE(raiz, 0);
  ASSERT_GE(rama, 0);
  EXPECT_EQ(Celda(*deps, raiz, "Jefe o Responsable"), "");
  EXPECT_EQ(Celda(*deps, raiz, "Depende de"), "");
  EXPECT_EQ(Celda(*deps, raiz, "Jerarquía"), "La más alta");
  EXPECT_EQ(Celda(*deps, rama, "Jefe o Responsable"), "Ana Ruiz Paz");
  EXPECT_EQ(Celda(*deps, rama, "Depende de"), "Raíz");
  EXPECT_EQ(Celda(*deps, rama, "Jerarquía"), "Dependiente");
  // The short description is drawn in the row's colours.
  const ui::CellStyle style = deps->gcRegistros->StyleOf(raiz, deps->gcRegistros->ColumnByCaption("Descripción Corta"));
  EXPECT_EQ(style.back, (ui::Colour{10, 20, 30}));
  EXPECT_EQ(style.font, (ui::Colour{200, 210, 220}));

  // Key 200 has to exist in the table, or its absence from the list would prove nothing.
  ASSERT_EQ(Count("Select Count(*) From CatalogoIncidencias Where ClaveIncidencia = 200"), 1);
  auto incidencias = Abre("TfraReporteCatalogoIncidencias");
  EXPECT_EQ(FilaDe(*incidencias, "ClaveIncidencia", 200), -1);
  EXPECT_EQ(incidencias->gcRegistros->RowCount(),
            Count("Select Count(*) From CatalogoIncidencias Where ClaveIncidencia <> 200"));

  // The terminal list: what names the terminal, never its password.
  Run("Insert Into Terminales (Estacion, Descripcion, Modelo, Serial, IP, Password) Values (77, 'Puerta', 'K40', "
      "'SN77', '127.0.0.77', 'clave-secreta-77')");
  auto terminales = Abre("TfraReporteEstaciones");
  const int t = FilaDe(*terminales, "Estacion", 77);
  ASSERT_GE(t, 0);
  EXPECT_EQ(Celda(*terminales, t, "Serial"), "SN77");
  // Checked from two sides: no column name mentions the password, and no grid cell holds part of
  // its value under another name.
  for (const std::string& c : terminales->Datos().columnas) EXPECT_EQ(c.find("PASSWORD"), std::string::npos) << c;
  for (const auto& row : terminales->gcRegistros->Data().rows)
    for (const ui::Value& v : row) EXPECT_EQ(ui::ValueText(v).find("secreta"), std::string::npos);
}

TEST_F(ListasCatalogoTest, TheLogsListEveryMomentOfTheirDaysAndNothingMore) {
  const DateTime dia = Today().AddDays(-3);
  struct Caso {
    DateTime momento;
    bool listado;
  };
  // The last second before dia and the midnight after it stay out, while its own midnight, noon
  // and 23:59:59 are listed. The margin is a whole second because std::tm keeps no fractions.
  const std::vector<Caso> casos = {{dia.AddDays(-1).AddMs(DateTime::kMsPerDay - 1000), false},
                                   {dia, true},
                                   {dia.AddHours(12), true},
                                   {dia.AddMs(DateTime::kMsPerDay - 1000), true},
                                   {dia.AddDays(1), false}};
  for (std::size_t i = 0; i < casos.size(); ++i) {
    std::tm f = casos[i].momento.ToTm();
    // The same number serves both tables, so case i is found under 9000 + i in either log.
    const int num = 9000 + static_cast<int>(i);
    Db() << "Insert Into LogADMS (NumLog, Descripcion, TipoLog, Serial, Fecha) Values (:n, 'contacto', 1, "
            "'SIN-TERMINAL', :f)",
        soci::use(num, "n"), soci::use(f, "f");
    const std::string ref = "evento " + std::to_string(i);
    Db() << "Insert Into Bitacora (NumEvento, Login, ClaveConcepto, Referencia, FechaEvento) Values (:n, 'sysdba', 1, "
            ":r, :f)",
        soci::use(num, "n"), soci::use(ref, "r"), soci::use(f, "f");
  }
  Db().commit();
  Db().begin();
  for (const char* member : {"TfrmReporteLogsADMS", "TfraReporteBitacora"}) {
    auto w = Abre(member);
    // Both ends are the same day, so the upper limit must reach the end of that day and not stop
    // at its midnight.
    w->dtFechaINI->SetDate(ToUiDate(dia));
    w->dtFechaFIN->SetDate(ToUiDate(dia));
    w->btnRefresh->Click();
    const std::string clave = std::string(member) == "TfrmReporteLogsADMS" ? "NumLog" : "NumEvento";
    for (std::size_t i = 0; i < casos.size(); ++i)
      EXPECT_EQ(FilaDe(*w, clave, 9000 + static_cast<long long>(i)) >= 0, casos[i].listado) << member << " " << i;
  }
  // A serial without a terminal leaves the station columns empty.
  auto adms = Abre("TfrmReporteLogsADMS");
  adms->dtFechaINI->SetDate(ToUiDate(dia));
  adms->dtFechaFIN->SetDate(ToUiDate(dia));
  adms->btnRefresh->Click();
  // 9001 is case 1, stored at the midnight of dia, which the range includes.
  const int r = FilaDe(*adms, "NumLog", 9001);
  ASSERT_GE(r, 0);
  EXPECT_EQ(Celda(*adms, r, "Estación"), "");
  EXPECT_EQ(Celda(*adms, r, "Descripción Estación"), "");
}

// A window that already shows rows is read again after one of its columns is gone. The second read
// returns false, the old rows leave the grid, and the failure goes to the log alone, without a
// message box.
TEST_F(ListasCatalogoTest, AFailedReadLogsItsLineAndLeavesTheGridEmpty) {
  auto w = Abre("TfraReporteSucursales");
  // Rows must be there before the failure, or the zero below would prove nothing.
  ASSERT_GT(w->gcRegistros->RowCount(), 0);
  Run("Alter Table Sucursales Drop DescripcionSucursalCorta");
  EXPECT_FALSE(w->OpenDataRegistros());
  EXPECT_EQ(w->gcRegistros->RowCount(), 0);
  EXPECT_TRUE(LogHas("|Reporte Sucursales|Error al leer la tabla|Error: |"));
  EXPECT_TRUE(ui.MessageTexts().empty());
}

}  // namespace
