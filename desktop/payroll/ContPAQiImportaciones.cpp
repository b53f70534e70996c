// The import mode of TfrmContPAQiNominas: the connection to the payroll
// database through ODBC, its tables, and the imports.
#include "Bitacora.h"
#include "ContPAQiNominas.h"
#include "ImportaContPAQi.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "Scope.h"
#include "Text.h"

namespace marvek::payroll {
namespace {

// The concept number under which Integra records an import in the log.
constexpr int kConceptoINominas = 65;

ui::Edit* Caja(ui::Control& parent, const std::string& name, const std::string& caption, const std::string& value = {}) {
  ui::Panel* row = parent.Add<ui::Panel>("pnl" + name, ui::Layout::Row);
  row->Add<ui::Label>("lbl" + name, caption)->SetWidth(170);
  ui::Edit* edit = row->Add<ui::Edit>(name, value);
  edit->SetWidth(300);
  return edit;
}

}  // namespace

// Builds one import page: a bar with the table name and the buttons, then two grids, the upper for
// the source table and the lower for Marvek's own rows. The buttons get no handlers here, because
// the page is returned by value and CreaImportaciones must bind them to its final place.
PaginaContPAQi TfrmContPAQiNominas::CreaPagina(const std::string& clave, const std::string& caption,
                                               const std::string& tabla, TablaMarvek destino) {
  PaginaContPAQi p;
  p.destino = destino;
  p.pagina = PaginaImportacion("ts" + clave, caption);
  ui::Panel* arriba = p.pagina->Add<ui::Panel>("pnlTabla" + clave, ui::Layout::Row);
  arriba->Add<ui::Label>("lblTituloTabla" + clave, "Tabla");
  p.edTabla = arriba->Add<ui::Edit>("edTabla" + clave, tabla);
  p.edTabla->SetWidth(160);
  p.abre = arriba->Add<ui::Button>("btnAbre" + clave, "Abrir");
  // Takes the caption after its first space: "Importar Empleados" gives "Empleados". "Incidencias"
  // has no space, so find returns npos, npos + 1 wraps to 0 and the whole caption is used.
  p.abre->SetHint("Abre la tabla de " + caption.substr(caption.find(' ') + 1) + " de iNominas");
  p.integra = arriba->Add<ui::Button>("btnIntegra" + clave, "Integrar");
  p.integra->SetHint("Integra la tabla de " + caption.substr(caption.find(' ') + 1) + " de iNominas a Marvek");
  // Only the employees page has the status box. Its pointer is kept in the window, not in the
  // page, and Integra reads it for that import.
  if (destino == TablaMarvek::Empleados) {
    arriba->Add<ui::Label>("lblEstadoEmpleado", "Status Empleado");
    edEstadoEmpleado = arriba->Add<ui::Edit>("edEstadoEmpleado", "A");
    edEstadoEmpleado->SetWidth(40);
  }
  p.lblTabla = arriba->Add<ui::Label>("lblTabla" + clave);
  p.lblTabla->SetStretch(true);
  p.progreso = arriba->Add<ui::ProgressBar>("pbProgreso" + clave);
  p.progreso->SetWidth(200);
  p.progreso->SetVisible(false);
  p.contpaqi = p.pagina->Add<ui::Grid>("gcContPAQi" + clave);
  p.contpaqi->SetStretch(true);
  p.marvek = p.pagina->Add<ui::Grid>("gcMarvek" + clave);
  p.marvek->SetStretch(true);
  // Marvek's columns are known from the destination and set once; those of the source grid wait
  // until Abre has read a table.
  employees::SetListColumns(*p.marvek, ColumnasMarvek(destino));
  return p;
}

void TfrmContPAQiNominas::CreaImportaciones() {
  ui::TabSheet* base = PaginaImportacion("tsBaseDeDatos", "Base de Datos");
  edDriver = Caja(*base, "edDriver", "Controlador ODBC", DatosODBC{}.driver);
  edServidor = Caja(*base, "edServidor", "Dirección IP (Servidor)");
  ui::Panel* puerto = base->Add<ui::Panel>("pnledPuerto", ui::Layout::Row);
  puerto->Add<ui::Label>("lbledPuerto", "Puerto")->SetWidth(170);
  edPuerto = puerto->Add<ui::NumberEdit>("edPuerto", DatosODBC{}.puerto);
  edPuerto->SetRange(1, 65535);
  edDataBase = Caja(*base, "edDataBase", "Base de Datos");
  edUsuario = Caja(*base, "edUsuario", "Usuario");
  edClave = Caja(*base, "edClave", "Clave");
  edClave->SetPassword(true);
  btnConectar = base->Add<ui::Button>("btnConectar", "Conectar");
  ui::Panel* tablas = base->Add<ui::Panel>("pnlTablas", ui::Layout::Row);
  tablas->Add<ui::Label>("lblTablas", "Tablas:")->SetWidth(170);
  cbTablas = tablas->Add<ui::ComboBox>("cbTablas");
  cbTablas->SetWidth(300);
  // Each page starts with a proposed table name that the operator can overwrite before opening it.
  empleados = CreaPagina("ImportarEmpleados", "Importar Empleados", "NOM10001", TablaMarvek::Empleados);
  departamentos = CreaPagina("ImportarDepartamentos", "Importar Departamentos", "NOM10003", TablaMarvek::Departamentos);
  puestos = CreaPagina("ImportarPuestos", "Importar Puestos", "NOM10006", TablaMarvek::Puestos);
  incidencias = CreaPagina("Incidencias", "Incidencias", "NOM10022", TablaMarvek::Incidencias);
  btnConectar->OnClick = [this] { Conectar(); };
  // The handlers keep pointers to the window's own page members, so these must already be assigned
  // and must not be moved afterwards. Marvek's current rows are loaded at once, which needs no
  // ODBC connection.
  for (PaginaContPAQi* p : {&empleados, &departamentos, &puestos, &incidencias}) {
    p->abre->OnClick = [this, p] { Abre(*p); };
    p->integra->OnClick = [this, p] { Integra(*p); };
    CargaMarvek(*p);
  }
}

// A failure is only logged, without a dialog, so the rest of the window is still built and the
// grid keeps the rows it had.
void TfrmContPAQiNominas::CargaMarvek(PaginaContPAQi& p) {
  try {
    const std::vector<employees::DbRow> rows = LeeMarvek(state_, p.destino);
    p.marvek->SetRows({rows.begin(), rows.end()});
  } catch (const std::exception& e) {
    RegistraError("iNominas", "Error al leer la tabla", e.what());
  }
}

void TfrmContPAQiNominas::Conectar() {
  lblConexion->SetCaption("Sin conexión");
  // The previous connection is dropped before the new one is tried, so a failed attempt leaves the
  // window without the old source.
  origen_.reset();
  DatosODBC d;
  d.driver = edDriver->Text();
  d.servidor = edServidor->Text();
  d.puerto = static_cast<int>(edPuerto->IntValue());
  d.baseDeDatos = edDataBase->Text();
  d.usuario = edUsuario->Text();
  d.clave = edClave->Text();
  try {
    origen_ = ConectaODBC(d);
    cbTablas->SetItems(origen_->Tablas());
  } catch (const std::invalid_argument& e) {
    return InfoBox(e.what());
  } catch (const std::exception& e) {
    // ConectaODBC may have succeeded and the table list failed; the reset keeps a half-working
    // connection from being used by Abre.
    origen_.reset();
    RegistraError("iNominas", "Error al conectarse", e.what());
    return ErrorBox(std::string("¡ Error al conectarse !\r\r") + e.what());
  }
  lblConexion->SetCaption("Conectado");
}

// Reads the named table into the page, shows it, and leaves it there for Integra. If the read
// throws, the assignment never happens, so the page keeps the table, the grid and the caption of
// the last successful opening.
void TfrmContPAQiNominas::Abre(PaginaContPAQi& p) {
  if (!origen_) return InfoBox("No se ha establecido una conexión");
  const std::string nombre = Trim(p.edTabla->Text());
  if (nombre.empty()) return InfoBox("Seleccione una tabla válida");
  try {
    p.tabla = origen_->Lee(nombre);
  } catch (const std::invalid_argument& e) {
    return InfoBox(e.what());
  } catch (const std::exception& e) {
    RegistraError("iNominas", "Error al leer la tabla " + nombre, e.what());
    return ErrorBox(std::string("Error: ") + e.what());
  }
  // The columns are rebuilt on each opening because they depend on the table read; the column name
  // also serves as its title.
  std::vector<employees::ListColumn> columnas;
  for (const std::string& c : p.tabla.columnas) columnas.push_back({c, c});
  employees::SetListColumns(*p.contpaqi, columnas);
  p.contpaqi->SetRows({p.tabla.filas.begin(), p.tabla.filas.end()});
  p.lblTabla->SetCaption(nombre);
}

// Imports the rows that Abre left in the page, not the table named in the edit at this moment, so
// a changed name has no effect until it is opened. Without a connection or a table read it does
// nothing.
void TfrmContPAQiNominas::Integra(PaginaContPAQi& p) {
  if (!origen_ || !p.tabla.leida) return;
  p.progreso->SetVisible(true);
  // The import calls this back with its position and total. Handling the pending messages lets the
  // bar repaint while the loop holds the window's thread.
  const Avance avance = [&p](int i, int n) {
    p.progreso->SetRange(0, n);
    p.progreso->SetPosition(i);
    ui::ProcessMessages();
  };
  soci::session& db = state_.Session();
  ResultadoImportacion r;
  // The text for employees is the starting value; the other cases replace it. A new destination
  // needs its own text as well as its own import call.
  const char* referencia = "Importó Empleados";
  switch (p.destino) {
    case TablaMarvek::Empleados:
      r = ImportaEmpleadosContPAQi(db, p.tabla, edEstadoEmpleado->Text(), employees::OperatorScope::Of(state_), avance);
      break;
    case TablaMarvek::Departamentos:
      r = ImportaDepartamentosContPAQi(db, p.tabla, avance);
      referencia = "Importó Departamentos";
      break;
    case TablaMarvek::Puestos:
      r = ImportaPuestosContPAQi(db, p.tabla, avance);
      referencia = "Importó Puestos";
      break;
    case TablaMarvek::Incidencias:
      r = ImportaIncidenciasContPAQi(db, p.tabla, avance);
      referencia = "Importó Incidencias";
      break;
  }
  p.progreso->SetVisible(false);
  // The grid is reloaded before any message appears, so behind an error box the operator already
  // sees what the database now holds.
  CargaMarvek(p);
  state_.RegBitacora(kConceptoINominas, referencia);
  p.lblTabla->SetCaption(p.tabla.nombre + ": " + r.Resumen());
  // Failures inside the import arrive as text in r.error. An error takes precedence, with the
  // detail added below it; the detail alone is shown only when there are notices and no error.
  if (!r.error.empty())
    ErrorBox("Error al actualizar los datos.\r\r" + r.error + "\r\r" + r.Detalle());
  else if (!r.avisos.empty())
    InfoBox(r.Detalle());
}

}  // namespace marvek::payroll
