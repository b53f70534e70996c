// The attendance card over a day the engine made, its incidence A and
// authorised overtime, and the printed card rendered to PDF.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <array>
#include <cstdio>
#include <memory>

#include "Clock.h"
#include "DesignRight.h"
#include "ModuleWindow.h"
#include "MotorFixture.h"
#include "TarjetaDeAsistencia.h"

#include "support/PdfText.h"

using namespace marvek;
using namespace marvek::test;

namespace {

class TarjetaTest : public MotorTest {
 protected:
  TarjetaTest() {
    SetClock(T("2024-03-04 20:00"));
    const int plan = base.CreaPlan(base.CreaHorario({}), T("2024-03-04"), 7);
    base.CreaEmpleado({.Clave = 5, .Plan = plan});
    base.CreaEmpleado({.Clave = 6, .Plan = 0});
    for (const char* p : {"2024-03-04 08:30", "2024-03-04 14:00", "2024-03-04 15:00", "2024-03-04 18:40"})
      base.Registra(5, p);
    base.Sql() << "update CatalogoIncidencias set MaxConsecutivos = 1 where ClaveIncidencia = 5";
    base.Sql() << "update Empleados set TiempoExtraAntes = 0, TiempoExtraDespues = 0";
    base.Sql().commit();
    w = std::make_unique<TfrmTarjetaDeAsistencia>(state_);
    w->Show();
  }
  ~TarjetaTest() override { ResetClock(); }
  std::unique_ptr<TfrmTarjetaDeAsistencia> w;
};

}  // namespace

TEST_F(TarjetaTest, ShowsTheEngineDayAndItsPunches) {
  ASSERT_TRUE(w->TraeEmpleado(5));
  EXPECT_EQ(w->lblTipo->Caption(), "Normal");
  EXPECT_EQ(w->lblEntrada->Caption(), "09:00");
  EXPECT_EQ(w->lblRegistroEntrada->Caption(), "08:30");
  EXPECT_EQ(w->lblRegistroSalida->Caption(), "18:40");
  EXPECT_EQ(w->gcChecadas->RowCount(), 4);
  EXPECT_FALSE(w->btnSiguiente->Visible());
  // An employee without a plan detail for the date.
  ASSERT_TRUE(w->TraeEmpleado(6));
  EXPECT_EQ(w->lblTipo->Caption(), "Sin Plan de Asistencia");
  // Outside the operator's department: refused, the card emptied.
  state_.gClaveDepartamento = 3;
  EXPECT_FALSE(w->TraeEmpleado(5));
  EXPECT_EQ(w->lblClaveEmpleado->Caption(), "");
}

TEST_F(TarjetaTest, IncidenceAIsReplacedUnderTheLimitsAndEveryChangeIsAudited) {
  w->TraeEmpleado(5);
  base.CreaIncidencia(5, T("2024-03-03"), 5);
  EXPECT_FALSE(w->GuardarIncidencia(5, "A"));  // the day before holds the one allowed in a row
  EXPECT_EQ(base.Cuenta("from Incidencias where FechaIncidencia = '2024-03-04'"), 0);
  base.CreaIncidencia(5, T("2024-03-04"), 7);
  EXPECT_TRUE(w->GuardarIncidencia(6, "A"));
  EXPECT_EQ(base.Cuenta("from Incidencias where FechaIncidencia = '2024-03-04' and ClaveIncidencia = 6"), 1);
  EXPECT_EQ(base.Cuenta("from Incidencias where FechaIncidencia = '2024-03-04'"), 1);
  w->TraeIncidencia(6);
  ui.Click(*w->btnSuprimirIncidencia);
  EXPECT_EQ(base.Cuenta("from Incidencias where FechaIncidencia = '2024-03-04'"), 0);
  EXPECT_EQ(w->lblClaveIncidencia->Caption(), "");
  EXPECT_EQ(base.Cuenta("from Bitacora where ClaveConcepto = 6"), 2);
  EXPECT_EQ(ui.MessageTexts().at(0),
            "Error al añadir la Incidencia, regla no válida. Clave Incidencia: 5 al Empleado: 5 con Fecha: 04/mar/2024");
}

TEST_F(TarjetaTest, AuthorisedOvertimeIsCappedByTheDaysOvertime) {
  base.Sql() << "update Asistencia set TiempoExtra = 45 where ClaveEmpleado = 5";
  base.Sql().commit();
  w->TraeEmpleado(5);
  w->dtTiempoExtraAutorizado->SetTime({1, 30, 0});
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(base.Cuenta("from Asistencia where ClaveEmpleado = 5 and TiempoExtraAutorizado = 45"), 1);
  EXPECT_EQ(base.Cuenta("from Bitacora where ClaveConcepto = 5"), 1);
  base.Sql() << "update Asistencia set TiempoExtra = 0, TiempoExtraAutorizado = 0 where ClaveEmpleado = 5";
  base.Sql().commit();
  w->TraePlan();
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(ui.MessageTexts().back(), "El tiempo extra autorizado no es válido");

  // A write the database refuses is shown, not only logged, and records no audit event.
  base.Sql() << "update Asistencia set TiempoExtra = 45 where ClaveEmpleado = 5";
  base.Sql().commit();
  base.Sql() << "create exception E_SIN_EXTRA 'sin extra'";
  base.Sql().commit();
  base.Sql() << "create trigger T_SIN_EXTRA for Asistencia before update as begin exception E_SIN_EXTRA; end";
  base.Sql().commit();
  w->TraePlan();
  w->dtTiempoExtraAutorizado->SetTime({0, 30, 0});
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(ui.MessageTexts().back(), "Error actualizar el Tiempo Extra Autorizado");
  EXPECT_EQ(base.Cuenta("from Bitacora where ClaveConcepto = 5"), 1);
}

TEST_F(TarjetaTest, TheCardPrintsToPdfWithTheScheduledTimesWhereOvertimeIsNotCounted) {
  w->Imprimir(false);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Seleccione un Empleado"});
  w->TraeEmpleado(5);
  const std::string pdf = w->Imprimir(false);
  ASSERT_FALSE(pdf.empty()) << base.Bitacora();
  EXPECT_EQ(ui.OpenedDocuments().back(), pdf);
  const std::string text = PdfText(pdf);
  for (const char* expected : {"Tarjeta de Asistencia", "Empleado: 5", "Horario", "Checadas", "Entrada comida",
                               "lunes 04 marzo 2024", "Firma del Empleado"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  // The entry at 08:30 and the exit at 18:40 print as the scheduled 09:00 and 18:00.
  EXPECT_EQ(text.find("08:30"), std::string::npos) << text;
  EXPECT_EQ(text.find("18:40"), std::string::npos) << text;
  EXPECT_NE(text.find("lun 14:00"), std::string::npos) << text;
  // With overtime counted before the entry, the punch itself prints.
  base.Sql() << "update Empleados set TiempoExtraAntes = 1 where ClaveEmpleado = 5";
  base.Sql().commit();
  w->TraeEmpleado(5);
  EXPECT_NE(PdfText(w->Imprimir(true)).find("lun 08:30"), std::string::npos);
}

TEST_F(TarjetaTest, OnlyTheDesignRightReplacesOrRemovesTheSharedCardDesigns) {
  base.Sql() << "insert into Reportes (ClaveReporte, Reporte) values (-27, 'propio')";
  base.Sql().commit();
  const auto stored = [this] {
    int n = 0;
    base.Sql() << "select count(*) from Reportes where ClaveReporte = -27", soci::into(n);
    base.Sql().commit();
    return n;
  };
  state_.gPermisos = std::string(100, '1');
  state_.gPermisos[kDerechoDisenos - 1] = '0';
  for (ui::MenuItem* item : {w->mnuDisenarConFoto, w->mnuOriginalConFoto}) {
    ui.ClearMessages();
    ui.ChooseMenu(*item);  // a designer opened here would fail the test: no modal is scripted
    ASSERT_EQ(ui.MessageTexts().size(), 1u) << item->Caption();
    EXPECT_EQ(ui.MessageTexts()[0], "No tiene permiso para cambiar los diseños de los reportes");
  }
  EXPECT_EQ(stored(), 1);
  state_.gPermisos[kDerechoDisenos - 1] = '1';
  ui.ChooseMenu(*w->mnuOriginalConFoto);
  EXPECT_EQ(stored(), 0);
}

// A key typed without Enter selects the employee when an action needs one;
// an unknown key shows the look-up's message and the action stops.
TEST_F(TarjetaTest, ATypedKeySelectsTheEmployeeForPrinting) {
  ui.Type(*w->edClaveEmpleado, 5);
  const std::string pdf = w->Imprimir(false);
  EXPECT_FALSE(pdf.empty()) << base.Bitacora();
  EXPECT_EQ(w->lblClaveEmpleado->Caption(), "5");
  EXPECT_TRUE(ui.MessageTexts().empty());
  ui.Type(*w->edClaveEmpleado, 99);
  EXPECT_TRUE(w->Imprimir(false).empty());
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"La clave de Empleado 99 no ha sido registrada"});
}
