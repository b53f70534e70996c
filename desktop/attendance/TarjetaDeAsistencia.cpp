/*
 * Shows one employee's attendance for one date and lets the operator change its incidence, adjust
 * the day, authorise overtime and print the card. A look-up fills the employee, then the day rows,
 * then the punch grid; changing the date repeats the last two. The day rows and the index of the
 * one on screen are shared by navigation, saving and printing, and each reload returns the index
 * to the first row. The caption of the employee key label doubles as the record of who is loaded:
 * blank means nobody, and the loaders then do nothing. Database writes run in transactions, and
 * successful ones are logged.
 */
#include "TarjetaDeAsistencia.h"

#include <soci/soci.h>

#include "AppPath.h"
#include "Bitacora.h"
#include "AjusteDia.h"
#include "BotonesExportar.h"
#include "AplicaIncidencia.h"
#include "CataloguePickers.h"
#include "ChecadasEmpleado.h"
#include "Clock.h"
#include "DesignSource.h"
#include "DesignRight.h"
#include "DesignerSession.h"
#include "DisenadorReporte.h"
#include "EmployeePhoto.h"
#include "FiltrarPorEmpleado.h"
#include "GridExport.h"
#include "GuiApplication.h"
#include "IncidenciaSlot.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "ReglasIncidencia.h"
#include "ReportKeys.h"
#include "ReportRender.h"
#include "ReportStore.h"
#include "Scope.h"
#include "SeleccionarEmpleados.h"
#include "Text.h"

namespace marvek {

namespace {

const char* const kModulo = "Tarjeta de Asistencia";

// A missing time becomes an empty text, so callers can pass optional values straight to a label.
std::string Hora(const std::optional<DateTime>& d) { return d ? HoraTexto(*d) : std::string(); }
// The minutes are added to a midnight so that the clock format can be reused: 495 minutes land on
// 08:15.
std::string HorasMinutos(int minutos) { return HoraTexto(DateTime::FromParts(1899, 12, 30).AddMinutes(minutos)); }
// Printing, designing and restoring all take the key from here, so for a given variant they work
// on the same stored design.
int Clave(bool conFoto) { return conFoto ? report::kTarjetaDeAsistenciaConFoto : report::kTarjetaDeAsistenciaSinFoto; }

}  // namespace

// Creates the controls, connects the handlers and then clears the form. The form starts without an
// employee; the first data is read when a look-up succeeds.
TfrmTarjetaDeAsistencia::TfrmTarjetaDeAsistencia(MainState& state)
    : ui::Form("TfrmTarjetaDeAsistencia"), state_(state) {
  SetCaption("Tarjeta de Asistencia");
  SetDefaultCloseAction(ui::CloseAction::Free);
  auto* emp = Add<ui::Panel>("pnlEmpleado", ui::Layout::Row);
  emp->Add<ui::Label>("lblClave", "Clave Empleado");
  edClaveEmpleado = emp->Add<ui::NumberEdit>("edClaveEmpleado");
  btnFiltrarPorEmpleado = emp->Add<ui::Button>("btnFiltrarPorEmpleado", "Filtrar por Empleado");
  sbSeleccionaEmpleado = emp->Add<ui::Button>("sbSeleccionaEmpleado", "...");
  emp->Add<ui::Label>("lblFecha", "Fecha");
  dtFecha = emp->Add<ui::DateEdit>("dtFecha");
  btnReportes = emp->Add<ui::Button>("btnReportes", "Imprimir");
  btnReportes->SetHint("Reportes de Asistencia");
  pmReportes = Add<ui::Menu>("pmReportes");
  auto* con = pmReportes->AddItem("mnuConFoto", "Tarjeta de asistencia con foto");
  mnuImprimirConFoto = con->AddItem("mnuImprimirConFoto", "Imprimir");
  mnuDisenarConFoto = con->AddItem("mnuDisenarConFoto", "Diseñar");
  mnuOriginalConFoto = con->AddItem("mnuOriginalConFoto", "Original");
  auto* sin = pmReportes->AddItem("mnuSinFoto", "Tarjeta de asistencia sin foto");
  mnuImprimirSinFoto = sin->AddItem("mnuImprimirSinFoto", "Imprimir");
  mnuDisenarSinFoto = sin->AddItem("mnuDisenarSinFoto", "Diseñar");
  mnuOriginalSinFoto = sin->AddItem("mnuOriginalSinFoto", "Original");
  btnReportes->SetDropDown(pmReportes);

  auto* datos = Add<ui::Panel>("pnlDatos");
  lblClaveEmpleado = datos->Add<ui::Label>("lblClaveEmpleado");
  lblNombre = datos->Add<ui::Label>("lblNombre");
  lblReferencia = datos->Add<ui::Label>("lblReferencia");
  lblRFC = datos->Add<ui::Label>("lblRFC");
  lblCURP = datos->Add<ui::Label>("lblCURP");
  auto* dia = Add<ui::GroupBox>("gbDia", "Día");
  auto* nav = dia->Add<ui::Panel>("pnlNav", ui::Layout::Row);
  btnAnterior = nav->Add<ui::Button>("btnAnterior", "<");
  lblTipo = nav->Add<ui::Label>("lblTipo");
  lblClaveHorario = nav->Add<ui::Label>("lblClaveHorario");
  lblDescripcionHorario = nav->Add<ui::Label>("lblDescripcionHorario");
  btnSiguiente = nav->Add<ui::Button>("btnSiguiente", ">");
  btnAjustar = nav->Add<ui::Button>("btnAjustar", "Ajustar");
  auto* franjas = dia->Add<ui::Panel>("pnlSlots", ui::Layout::Row);
  auto* horario = franjas->Add<ui::GroupBox>("gbHorario", "Horario");
  lblEntrada = horario->Add<ui::Label>("lblEntrada");
  lblEntradaComida = horario->Add<ui::Label>("lblEntradaComida");
  lblSalidaComida = horario->Add<ui::Label>("lblSalidaComida");
  lblSalida = horario->Add<ui::Label>("lblSalida");
  auto* checadas = franjas->Add<ui::GroupBox>("gbChecadas", "Checadas");
  lblRegistroEntrada = checadas->Add<ui::Label>("lblRegistroEntrada");
  lblRegistroEntradaComida = checadas->Add<ui::Label>("lblRegistroEntradaComida");
  lblRegistroSalidaComida = checadas->Add<ui::Label>("lblRegistroSalidaComida");
  lblRegistroSalida = checadas->Add<ui::Label>("lblRegistroSalida");
  auto* tiempos = dia->Add<ui::Panel>("pnlTiempos", ui::Layout::Row);
  lblTiempoLaborado = tiempos->Add<ui::Label>("lblTiempoLaborado");
  lblTiempoExtra = tiempos->Add<ui::Label>("lblTiempoExtra");
  tiempos->Add<ui::Label>("lblAutorizado", "Tiempo Extra Autorizado: ");
  dtTiempoExtraAutorizado = tiempos->Add<ui::TimeEdit>("dtTiempoExtraAutorizado");
  btnGuardar = tiempos->Add<ui::Button>("btnGuardar", "Guardar");
  btnGuardar->SetHint("Guardar");
  auto* inc = Add<ui::GroupBox>("gbIncidencia", "Incidencia", ui::Layout::Row);
  lblClaveIncidencia = inc->Add<ui::Label>("lblClaveIncidencia");
  lblDescripcionIncidencia = inc->Add<ui::Label>("lblDescripcionIncidencia");
  lblDescripcionIncidenciaCorta = inc->Add<ui::Label>("lblDescripcionIncidenciaCorta");
  btnSeleccionaIncidencias = inc->Add<ui::Button>("btnSeleccionaIncidencias", "Incidencias");
  btnSuprimirIncidencia = inc->Add<ui::Button>("btnSuprimirIncidencia", "Suprimir");
  btnSuprimirIncidencia->SetHint("Suprimir Incidencia");
  gcChecadas = Add<ui::Grid>("gcChecadas");
  gcChecadas->SetStretch(true);
  CreaColumnasChecadas(*gcChecadas);
  AgregaExportaciones(*this, "pnlExporta", *gcChecadas, "Marvek Tarjeta de Asistencia");

  // The result can be ignored because TraeEmpleado tells the operator about an unknown or refused
  // key itself.
  edClaveEmpleado->OnEnterKey = [this] { TraeEmpleado(static_cast<int>(edClaveEmpleado->IntValue())); };
  btnFiltrarPorEmpleado->OnClick = [this] {
    employees::OpenPicker(std::make_unique<employees::TfrmFiltrarPorEmpleado>(state_), "TarjetaDeAsistencia", *this);
  };
  sbSeleccionaEmpleado->OnClick = [this] {
    employees::OpenPicker(std::make_unique<employees::TfrmSeleccionarEmpleados>(state_), "TarjetaDeAsistencia", *this,
                          sbSeleccionaEmpleado);
  };
  btnAnterior->OnClick = [this] {
    // Moving between rows only redraws what is in memory; the database is not read again.
    actual_ = std::max(0, actual_ - 1);
    SetData();
  };
  btnSiguiente->OnClick = [this] {
    // This button is visible only with two or more rows, so the upper limit is at least 1 and the
    // index stays valid.
    actual_ = std::min(static_cast<int>(dias_.size()) - 1, actual_ + 1);
    SetData();
  };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnAjustar->OnClick = [this] { btnAjustarClick(); };
  btnSeleccionaIncidencias->OnClick = [this] {
    employees::OpenPicker(employees::NewCataloguePicker(state_, "TfrmSeleccionarIncidencias"), "TarjetaDeAsistencia",
                          *this, btnSeleccionaIncidencias);
  };
  btnSuprimirIncidencia->OnClick = [this] { btnSuprimirIncidenciaClick(); };
  mnuImprimirConFoto->OnClick = [this] { Imprimir(true); };
  mnuImprimirSinFoto->OnClick = [this] { Imprimir(false); };
  mnuDisenarConFoto->OnClick = [this] { Disenar(true); };
  mnuDisenarSinFoto->OnClick = [this] { Disenar(false); };
  mnuOriginalConFoto->OnClick = [this] { Original(true); };
  mnuOriginalSinFoto->OnClick = [this] { Original(false); };
  Nuevo();
  // Connected after Nuevo, so that setting the initial date cannot start a read while the form is
  // still being built.
  dtFecha->OnChange = [this] {
    TraePlan();
    OpenDataChecadas();
  };
}

// The key of the loaded employee, not the one being typed. A blank label converts to 0, which the
// callers take as nobody loaded.
int TfrmTarjetaDeAsistencia::Empleado() const { return std::atoi(Trim(lblClaveEmpleado->Caption()).c_str()); }

// Has three outcomes: a positive key to work with, 0 when nobody is typed or loaded, and -1 when
// the typed key could not be loaded. Callers ask for an employee only on 0, since -1 has already
// produced its own message.
int TfrmTarjetaDeAsistencia::EmpleadoTecleado() {
  // A key typed without Enter is looked up first, as Enter would; a failed look-up has shown its message.
  const int tecleado = static_cast<int>(edClaveEmpleado->IntValue());
  // The tests run in this order so that an empty box or the key already loaded costs no query.
  // With 12 loaded and 15 typed, 15 replaces the card on screen before the caller's action goes
  // on.
  if (tecleado != 0 && tecleado != Empleado() && !TraeEmpleado(tecleado)) return -1;
  return Empleado();
}
DateTime TfrmTarjetaDeAsistencia::Fecha() const { return FromUiDate(dtFecha->Date()); }

// Returns the form to having no employee. It also runs after an unknown or refused key, so the
// previous employee's card does not stay behind a failed look-up.
void TfrmTarjetaDeAsistencia::Nuevo() {
  for (ui::Label* l : {lblClaveEmpleado, lblNombre, lblReferencia, lblRFC, lblCURP, lblTipo, lblClaveHorario,
                       lblDescripcionHorario, lblEntrada, lblSalida, lblEntradaComida, lblSalidaComida,
                       lblRegistroEntrada, lblRegistroSalida, lblRegistroEntradaComida, lblRegistroSalidaComida,
                       lblTiempoLaborado, lblTiempoExtra, lblClaveIncidencia, lblDescripcionIncidencia,
                       lblDescripcionIncidenciaCorta})
    l->SetCaption("");
  empleado_ = {};
  dias_.clear();
  actual_ = 0;
  gcChecadas->ClearRows();
  btnAnterior->SetVisible(false);
  btnSiguiente->SetVisible(false);
  // The date is set last on purpose: the key label is already blank, so if the change handler
  // runs, both of its loaders stop at once.
  dtFecha->SetDate(ToUiDate(Today()));
}

// Loads an employee and everything that depends on it, and returns true only if the employee was
// found and lies within the operator's scope. A failed read leaves the present card as it was,
// while an unknown or refused key clears the form.
bool TfrmTarjetaDeAsistencia::TraeEmpleado(int aClaveEmpleado) {
  std::optional<EmpleadoTarjeta> e;
  if (!Lectura(state_, kModulo, "Error al leer la tabla", [&] { e = LeeEmpleadoTarjeta(state_.Session(), aClaveEmpleado); }))
    return false;
  if (!e) {
    InfoBox("La clave de Empleado " + std::to_string(aClaveEmpleado) + " no ha sido registrada");
    Nuevo();
    return false;
  }
  // Checked before anything is copied to the form, so the data of an employee outside the
  // operator's scope never reaches a label or empleado_.
  if (auto refusal = employees::EmployeeScopeRefusal(
          employees::OperatorScope::Of(state_),
          {e->ClaveDepartamento, e->ClavePuesto, e->ClaveSucursal, e->ClaveCentroDeCosto})) {
    InfoBox(*refusal);
    Nuevo();
    return false;
  }
  // Must precede TraePlan, which passes this record on for its plan key and employee key.
  empleado_ = *e;
  edClaveEmpleado->SetValue(aClaveEmpleado);
  // Also needed before the two loaders below: they ask Empleado(), which reads this caption, and
  // would return without loading if it were blank.
  lblClaveEmpleado->SetCaption(std::to_string(aClaveEmpleado));
  lblNombre->SetCaption(" " + e->Nombre);
  lblReferencia->SetCaption(e->Referencia);
  lblRFC->SetCaption(e->RFC);
  lblCURP->SetCaption(e->CURP);
  TraePlan();
  OpenDataChecadas();
  return true;
}

// Reloads the day rows for the loaded employee and the chosen date. Actions that change the day
// call it afterwards, so the screen shows what the database holds and not what was typed.
void TfrmTarjetaDeAsistencia::TraePlan() {
  if (Empleado() == 0) return;
  lblTipo->SetCaption("");
  lblClaveHorario->SetCaption("");
  lblDescripcionHorario->SetCaption("");
  // Emptied before reading, so that a failed read ends as a day without rows and not with rows of
  // another date or employee.
  dias_.clear();
  Lectura(state_, kModulo, "Error al leer la tabla", [&] { dias_ = LeeDiasTarjeta(state_.Session(), empleado_, Fecha()); });
  // The old index may lie beyond the new list, so it restarts at the first row.
  actual_ = 0;
  btnAnterior->SetVisible(dias_.size() >= 2);
  btnSiguiente->SetVisible(dias_.size() >= 2);
  if (dias_.empty()) {
    lblTipo->SetCaption("Sin Plan de Asistencia");
    return;
  }
  const DiaTarjeta& d = dias_.front();
  // The schedule actually recorded wins over the planned one. The default of -1, or a stored 0,
  // means none was recorded: with a plan of 3 the label then shows 3.
  const int horario = d.AsistenciaClaveHorario >= 1 ? d.AsistenciaClaveHorario : d.PlanClaveHorario;
  lblClaveHorario->SetCaption(std::to_string(horario));
  lblDescripcionHorario->SetCaption(" " + d.DescripcionHorario + (d.Modificado != 0 ? " (Modificado)" : ""));
  // The incidence is the same in each row of the date, so reading it from the first is enough.
  TraeIncidencia(d.ClaveIncidencia);
  SetData();
}

// Draws the row at actual_ from memory. The labels are blanked first because the branches below
// fill different sets of them, and a value from the previous row would otherwise remain.
void TfrmTarjetaDeAsistencia::SetData() {
  for (ui::Label* l : {lblEntrada, lblSalida, lblEntradaComida, lblSalidaComida, lblRegistroEntrada, lblRegistroSalida,
                       lblRegistroEntradaComida, lblRegistroSalidaComida, lblTiempoLaborado, lblTiempoExtra})
    l->SetCaption("");
  if (dias_.empty()) return;
  const DiaTarjeta& d = dias_[static_cast<std::size_t>(actual_)];
  // Rows made from the plan alone carry number 0, so this tells whether the day has stored
  // attendance.
  const bool hay = d.NumAsistencia >= 1;
  // A punch counts only with status "S"; with another status the time is left out even if the row
  // holds one.
  auto punch = [](const std::string& status, const std::optional<DateTime>& t) { return Trim(status) == "S" ? Hora(t) : ""; };
  switch (d.Tipo) {
    case 0:
      lblTipo->SetCaption("Normal");
      // The schedule stored with the day is preferred, since the plan may have changed since then;
      // the plan's times serve until a day is stored.
      lblEntrada->SetCaption(Hora(hay ? d.Entrada : d.PlanEntrada));
      lblSalida->SetCaption(Hora(hay ? d.Salida : d.PlanSalida));
      lblEntradaComida->SetCaption(Hora(hay ? d.EntradaComida : d.PlanEntradaComida));
      lblSalidaComida->SetCaption(Hora(hay ? d.SalidaComida : d.PlanSalidaComida));
      if (hay) {
        lblRegistroEntrada->SetCaption(punch(d.StatusEntrada, d.RegistroEntrada));
        lblRegistroSalida->SetCaption(punch(d.StatusSalida, d.RegistroSalida));
        lblRegistroEntradaComida->SetCaption(punch(d.StatusEntradaComida, d.RegistroEntradaComida));
        lblRegistroSalidaComida->SetCaption(punch(d.StatusSalidaComida, d.RegistroSalidaComida));
      }
      break;
    case 1:
    case 2:
    case 3: {
      // Indexed by the type itself. Position 0 is a filler, because type 0 has its own case above;
      // a new type needs both a case and an entry here.
      static const char* const tipos[] = {"", "Horario Abierto", "Control de Asistencia", "Descanso"};
      lblTipo->SetCaption(tipos[d.Tipo]);
      // For these types the scheduled times are not shown, so the punches fill both columns.
      const std::string entrada = punch(d.StatusEntrada, d.RegistroEntrada), salida = punch(d.StatusSalida, d.RegistroSalida);
      lblEntrada->SetCaption(entrada);
      lblRegistroEntrada->SetCaption(entrada);
      lblSalida->SetCaption(salida);
      lblRegistroSalida->SetCaption(salida);
      break;
    }
    // Reached by type -1, the value for a planned schedule missing from its catalogue; the slots
    // remain blank.
    default:
      break;
  }
  lblTiempoLaborado->SetCaption(HorasMinutos(d.MinutosTrabajados));
  lblTiempoExtra->SetCaption(HorasMinutos(d.TiempoExtra));
  // Splits minutes into hours and minutes: 95 becomes 1:35.
  dtTiempoExtraAutorizado->SetTime({d.TiempoExtraAutorizado / 60, d.TiempoExtraAutorizado % 60, 0});
}

// Fills the grid with the punches of a single day by giving the same date as both ends of the
// range.
void TfrmTarjetaDeAsistencia::OpenDataChecadas() {
  if (Empleado() == 0) return;
  if (!Lectura(state_, kModulo, "Error al leer la tabla",
               [&] { LlenaChecadas(state_.Session(), *gcChecadas, Empleado(), Fecha(), Fecha()); }))
    ErrorBox("Consultar Registros|Error al leer la tabla|Error: |");
}

// Shows an incidence by its key. Key 0 is a valid request that just clears the labels and returns
// true; false means that the key was not found or could not be read.
bool TfrmTarjetaDeAsistencia::TraeIncidencia(int aClaveIncidencia) {
  lblClaveIncidencia->SetCaption("");
  lblDescripcionIncidencia->SetCaption("");
  lblDescripcionIncidenciaCorta->SetCaption("");
  if (aClaveIncidencia == 0) return true;
  std::optional<FilaIncidencia> fila;
  Lectura(state_, kModulo, "Error al leer la tabla",
          [&] { fila = LeeIncidencia(state_.Session(), BuscaPor::Clave, aClaveIncidencia, ""); });
  if (!fila) return false;
  lblClaveIncidencia->SetCaption("  " + std::to_string(fila->ClaveIncidencia));
  lblDescripcionIncidencia->SetCaption("  " + fila->DescripcionIncidencia);
  lblDescripcionIncidenciaCorta->SetCaption("  " + fila->DescripcionIncidenciaCorta);
  return true;
}

// Puts an incidence in the given slot of the loaded employee and date. The rules are checked
// before the write, and true is returned only once the write has succeeded, so a caller may rely
// on it before refreshing.
bool TfrmTarjetaDeAsistencia::GuardarIncidencia(int aClaveIncidencia, const std::string& Incidencia) {
  const int empleado = EmpleadoTecleado();
  if (empleado <= 0) {
    // A result of -1 has already shown its message, so a second one is avoided.
    if (empleado == 0) InfoBox("Seleccione un Empleado");
    return false;
  }
  const DateTime fecha = Fecha();
  const std::string sufijo = " al Empleado: " + std::to_string(empleado) + " con Fecha: " + DiaTexto(fecha);
  // Starts as not valid, so a failed read of the rules refuses the incidence instead of letting it
  // through.
  TRegla regla{false, "", ""};
  // The slot being replaced does not count against the limits.
  Lectura(state_, kModulo, "Error al leer la tabla",
          [&] { regla = ReglasValidas(state_.Session(), aClaveIncidencia, empleado, fecha, Incidencia); });
  if (!regla.Valida) {
    InfoBox("Error al añadir la Incidencia, regla no válida. Clave Incidencia: " + std::to_string(aClaveIncidencia) +
            sufijo);
    return false;
  }
  if (!InsertIncidencia(aClaveIncidencia, empleado, Incidencia, fecha)) {
    InfoBox("Error al añadir la Incidencia : " + std::to_string(aClaveIncidencia) + sufijo);
    return false;
  }
  // Logged only after the write has succeeded, so a refused or failed attempt leaves no entry of
  // an applied incidence.
  state_.RegBitacora(6, "Incidencia: " + std::to_string(aClaveIncidencia) + " al Empleado: " + std::to_string(empleado));
  return true;
}

// Writes the row in its own transaction, signed with the current operator's login, and checks no
// rules; GuardarIncidencia has to do that first.
bool TfrmTarjetaDeAsistencia::InsertIncidencia(int ClaveIncidencia, int ClaveEmpleado, const std::string& Incidencia,
                                               const DateTime& fecha) {
  IncidenciaNueva n;
  n.ClaveIncidencia = ClaveIncidencia;
  n.ClaveEmpleado = ClaveEmpleado;
  n.Incidencia = Incidencia;
  n.Fecha = fecha;
  n.LoginAplico = state_.gLogin;
  n.PorCienFalta = 100;
  return EnTransaccion(state_.Session(), "Aplicar Incidencias en Tarjeta de Asistencia",
                       "Error al actualizar las Incidencias en la DB", [&] { EscribeIncidencia(state_.Session(), n); });
}

bool TfrmTarjetaDeAsistencia::DeleteIncidencia(int ClaveEmpleado, const std::string& Incidencia, const DateTime& fecha) {
  return EnTransaccion(state_.Session(), kModulo, "Error al actualizar Incidencias en la DB",
                       [&] { SuprimeIncidencia(state_.Session(), ClaveEmpleado, Incidencia, fecha); });
}

// Acts on the loaded employee and not on a key typed without Enter, so what is removed belongs to
// the card on screen. Slot "A" is the one that LeeDiasTarjeta reads for this card.
void TfrmTarjetaDeAsistencia::btnSuprimirIncidenciaClick() {
  const int empleado = Empleado();
  if (empleado == 0) return;
  // Read now because the label is blanked at the end, while the messages and the log still need
  // the key.
  const std::string clave = Trim(lblClaveIncidencia->Caption());
  if (!DeleteIncidencia(empleado, "A", Fecha())) {
    ErrorBox("Error al suprimir la Incidencia : " + clave + " al Empleado: " + std::to_string(empleado) +
             " con Fecha: " + DiaTexto(Fecha()));
    return;
  }
  state_.RegBitacora(6, "Suprimió Incidencia: " + clave + " al Empleado: " + std::to_string(empleado));
  TraeIncidencia(0);
}

// Stores the authorised overtime for the row on screen, never more than the overtime worked. With
// 90 minutes worked, an entry of 2:00 is cut to 90 and the box changes to 1:30.
void TfrmTarjetaDeAsistencia::btnGuardarClick() {
  // Nothing is stored without a day row.
  if (dias_.empty()) return;
  const DiaTarjeta& d = dias_[static_cast<std::size_t>(actual_)];
  const int te = d.TiempoExtra;
  // This also stops rows made from the plan alone: their overtime is 0, so no update is sent with
  // attendance number 0.
  if (te == 0) {
    dtTiempoExtraAutorizado->SetTime({0, 0, 0});
    InfoBox("El tiempo extra autorizado no es válido");
    return;
  }
  // Seconds are ignored: 1:35 gives 95 minutes.
  int ta = dtTiempoExtraAutorizado->Time().hour * 60 + dtTiempoExtraAutorizado->Time().minute;
  if (ta > te) {
    ta = te;
    dtTiempoExtraAutorizado->SetTime({te / 60, te % 60, 0});
  }
  // The row is a reference into dias_, which TraePlan empties, so it has to be used before the
  // reload below.
  UpdateTiempoExtra(d.NumAsistencia, ta);
  TraePlan();
}

// Opens the adjustment of the day for an employee with a schedule on screen. EmpleadoTecleado
// comes first, since it may load another employee and so change the schedule label tested next.
void TfrmTarjetaDeAsistencia::btnAjustarClick() {
  const int empleado = EmpleadoTecleado();
  if (empleado <= 0) {
    if (empleado == 0) InfoBox("Seleccione un Empleado");
    return;
  }
  const std::string horario = Trim(lblClaveHorario->Caption());
  if (horario.empty() || horario == "0") {
    InfoBox("No hay horario definido");
    return;
  }
  MuestraAjusteDia(state_, {.sOrigenAjuste = "Tarjeta de Asistencia: ",
                         .ClaveConcepto = 5,
                         .ClaveEmpleado = empleado,
                         .Nombre = lblNombre->Caption(),
                         .Fecha = Fecha()});
  // Day and punches are both read again without asking whether the dialog changed something, so
  // the form cannot keep showing an earlier state.
  TraePlan();
  OpenDataChecadas();
}

// Touches one attendance day by its number and expects minutes already limited by the caller. The
// log entry or the error message follows once the transaction has ended.
bool TfrmTarjetaDeAsistencia::UpdateTiempoExtra(int NumAsistencia, int TiempoExtra) {
  const bool ok = EnTransaccion(state_.Session(), kModulo, "Error actualizar el Tiempo Extra Autorizado", [&] {
    state_.Session() << "Update Asistencia Set TiempoExtraAutorizado = :Minutos Where NumAsistencia = :NumAsistencia",
        soci::use(TiempoExtra, "Minutos"), soci::use(NumAsistencia, "NumAsistencia");
  });
  if (ok) state_.RegBitacora(5, "Ajustó Tiempo Extra");
  else ErrorBox("Error actualizar el Tiempo Extra Autorizado");
  return ok;
}

// Gathers the data that printing and designing share. It passes all the day rows, not only the
// visible one, so a date with two shifts prints both.
report::ReportData TfrmTarjetaDeAsistencia::Datos() {
  std::vector<std::uint8_t> foto;
  try {
    if (auto f = employees::ReadActivePhoto(state_.Session(), Empleado())) foto = std::move(*f);
  } catch (const std::exception& e) {
    // A photo that cannot be read is logged but does not stop the card, which goes on with an
    // empty picture.
    RegistraError(kModulo, "Error al leer la tabla", e.what());
  }
  return DatosTarjeta(empleado_, dias_, foto, state_.gRazonSocial);
}

// Writes the card to a PDF file, opens it and returns its path; an empty result means that no card
// was produced and the operator has been told.
std::string TfrmTarjetaDeAsistencia::Imprimir(bool conFoto) {
  if (const int empleado = EmpleadoTecleado(); empleado <= 0) {
    if (empleado == 0) InfoBox("Seleccione un Empleado");
    return {};
  }
  const report::ReportData data = Datos();
  std::string file;
  try {
    report::EnsureGuiApplication();
    const report::FilledReport filled =
        report::PrepareReport(state_.Session(), Clave(conFoto), DisenoTarjeta(conFoto), data, kModulo);
    // The file is named after the employee and the card's date, taken from the form after any
    // pending look-up has been settled.
    file = ExportFolder() + ExportFileName({"Tarjeta de Asistencia", std::to_string(Empleado())}, Fecha(), "pdf");
    report::RenderPdf(filled, file);
  } catch (const std::exception& e) {
    // Covers the steps from preparing the report to writing the file. The operator gets a general
    // message, the log gets the detail, and the viewer is not opened.
    RegistraError(kModulo, "Error al imprimir la Tarjeta de Asistencia", e.what());
    ErrorBox("No se pudo preparar la Tarjeta de Asistencia, consulte la bitácora");
    return {};
  }
  // The desktop's viewer previews the card and prints it; the status line keeps where the file went.
  SetMainStatus(SavedFileText(file));
  ui::OpenDocument(file);
  return file;
}

// Opens the designer with the data of a real card, which is why it needs an employee just as
// printing does. The right is tested first, so an operator without it triggers no look-up.
void TfrmTarjetaDeAsistencia::Disenar(bool conFoto) {
  if (!PuedeCambiarDisenos(state_)) return;
  if (const int empleado = EmpleadoTecleado(); empleado <= 0) {
    if (empleado == 0) InfoBox("Seleccione un Empleado");
    return;
  }
  const report::ReportData data = Datos();
  report::EnsureGuiApplication();
  report::DesignerSession session(Clave(conFoto), DisenoTarjeta(conFoto), data, kModulo);
  // The session loads from the database before the window is shown, so that the designer opens on
  // a session that is ready.
  session.Load(state_.Session());
  TfrmDisenadorReporte designer(session, state_.Session());
  designer.ShowModal();
}

// Needs the same right as designing but no employee, since it works on the design's key and not on
// a card.
void TfrmTarjetaDeAsistencia::Original(bool conFoto) {
  if (!PuedeCambiarDisenos(state_)) return;
  report::ActualizaReporte(state_.Session(), Clave(conFoto), "", [](const std::string& m) { ErrorBox(m); });
}

}  // namespace marvek
