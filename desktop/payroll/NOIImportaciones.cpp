// The import mode of TfraNOI: the connection to NOI's database, its tables
// beside this system's, and the imports.
#include <soci/soci.h>

#include "Bitacora.h"
#include "TablasMarvek.h"
#include "Installation.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "NOI.h"
#include "Scope.h"
#include "Settings.h"
#include "Text.h"

namespace marvek::payroll {
namespace {

constexpr int kConceptoNOI = 64;
constexpr const char* kTituloDB = "MarvekDB";

}  // namespace

// Builds one page and returns its control pointers by value; the caller stores them in a member
// before any handler is wired. The clave is appended to the control names to tell the four pages
// apart. Only "Empleados" also creates edStatusEmpleado, with "A" as its initial value, which
// Ejecuta later passes to the employee import.
PaginaNOI TfraNOI::CreaPaginaNOI(const std::string& clave, const std::string& caption) {
  PaginaNOI p;
  p.pagina = PaginaImportacion("tsImportar" + clave, caption);
  ui::Panel* arriba = p.pagina->Add<ui::Panel>("pnlTablas" + clave, ui::Layout::Row);
  p.lista = arriba->Add<ui::ComboBox>("cbTablas" + clave);
  p.lista->SetWidth(220);
  p.refresh = arriba->Add<ui::Button>("btnRefresh" + clave, "Leer");
  if (clave == "Empleados") {
    arriba->Add<ui::Label>("lblStatusEmpleado", "Empleados con Status:");
    edStatusEmpleado = arriba->Add<ui::Edit>("edStatusEmpleado", "A");
    edStatusEmpleado->SetMaxLength(1);
    edStatusEmpleado->SetWidth(40);
  }
  ui::Panel* grids = p.pagina->Add<ui::Panel>("pnlGrids" + clave, ui::Layout::Row);
  grids->SetStretch(true);
  p.noi = grids->Add<ui::Grid>("gcNOI" + clave);
  p.noi->SetStretch(true);
  p.importa = grids->Add<ui::Button>("btnImporta" + clave, "=>");
  p.importa->SetHint("Importar");
  p.marvek = grids->Add<ui::Grid>("gcMarvek" + clave);
  p.marvek->SetStretch(true);
  return p;
}

// Creates the connection page first, then the four table pages, and gives the right-hand grids
// their columns at once, since these are known without a connection. The left-hand grids get
// theirs in Refresca, from the table read. The status row belongs to the window itself, so all
// pages share one label and one progress bar.
void TfraNOI::CreaImportaciones() {
  ui::TabSheet* base = PaginaImportacion("tsBaseDeDatosNOI", "Base de Datos NOI");
  cajas = CajasConexion::Crea(*base);
  btnProbarConexion = base->Add<ui::Button>("btnProbarConexion", "Conectar");
  btnProbarConexion->SetHint("Conectar con la DB");
  faltas = CreaPaginaNOI("Faltas", "Importar Faltas");
  empleados = CreaPaginaNOI("Empleados", "Importar Empleados");
  departamentos = CreaPaginaNOI("Departamentos", "Importar Departamentos");
  puestos = CreaPaginaNOI("Puestos", "Importar Puestos");
  employees::SetListColumns(*faltas.marvek, ColumnasMarvek(TablaMarvek::Incidencias));
  employees::SetListColumns(*empleados.marvek, ColumnasMarvek(TablaMarvek::Empleados));
  employees::SetListColumns(*departamentos.marvek, ColumnasMarvek(TablaMarvek::Departamentos));
  employees::SetListColumns(*puestos.marvek, ColumnasMarvek(TablaMarvek::Puestos));
  ui::Panel* estado = Add<ui::Panel>("pnlStatus", ui::Layout::Row);
  lblStatus = estado->Add<ui::Label>("lblStatus");
  lblStatus->SetStretch(true);
  pbProgreso = estado->Add<ui::ProgressBar>("pbProgreso");
  pbProgreso->SetWidth(240);

  btnProbarConexion->OnClick = [this] { btnProbarConexionClick(); };
  // The handlers keep pointers to the four page members. Those pages must therefore be assigned in
  // place and not moved elsewhere while the window exists.
  for (PaginaNOI* p : {&faltas, &empleados, &departamentos, &puestos}) {
    p->refresh->OnClick = [this, p] { Refresca(*p); };
    p->importa->OnClick = [this, p] { Importa(*p); };
  }
}

void TfraNOI::LeeConfiguracion() {
  const Settings settings;
  // Without a settings file the connection boxes stay as they were created.
  if (!settings.Exists()) return;
  cajas.Muestra(LeeConfigNOI(settings, CurrentInstallation().passwordPassphrase));
}

bool TfraNOI::ConnectDBNOI() {
  // The old session is dropped before the new one is tried, so after a failure noi_ is null and
  // Refresca returns without reading.
  noi_.reset();
  try {
    noi_ = OpenSession(cajas.Params());
    return true;
  } catch (const DatabaseError& e) {
    RegistraError("NOI", "Error al conectarse a la DB", e.what());
    ErrorBox(std::string("Error al conectarse a la DB: ") + e.what(), kTituloDB);
  } catch (const std::exception& e) {
    RegistraError("MarvekDB", "Error Error al conectarse a la DB", e.what());
    ErrorBox(std::string("Error al conectarse a la DB: ") + e.what(), kTituloDB);
  }
  return false;
}

void TfraNOI::GuardarConfig() {
  if (!GuardaConfigNOI(Settings(), cajas.Params(), CurrentInstallation().passwordPassphrase))
    ErrorBox("Error al guardar la configuración de la DB. El archivo Marvek.ini no se encuentra", kTituloDB);
}

// Connects and lists the tables before changing anything visible: if either step fails, the saved
// settings, the caption and the table lists stay as they were. Only a connection whose tables
// could be read is stored by GuardarConfig.
void TfraNOI::btnProbarConexionClick() {
  if (Trim(cajas.edDataBase->Text()).empty()) return ErrorBox("Defina una archivo válido");
  if (!ConnectDBNOI()) return;
  TablasNOI tablas;
  try {
    tablas = ClasificaTablasNOI(NombresDeTablas(*noi_));
  } catch (const std::exception& e) {
    RegistraError("NOI", "Error al leer las tablas", e.what());
    return ErrorBox(std::string("Error: ") + e.what());
  }
  conectado_ = true;
  lblConexion->SetCaption("Conectado a " + Trim(cajas.edDataBase->Text()));
  GuardarConfig();
  const std::pair<PaginaNOI*, std::vector<std::string>*> listas[] = {{&faltas, &tablas.faltas},
                                                                      {&empleados, &tablas.empleados},
                                                                      {&departamentos, &tablas.departamentos},
                                                                      {&puestos, &tablas.puestos}};
  for (const auto& [pagina, nombres] : listas) {
    pagina->lista->SetItems(*nombres);
    // An empty list gets index -1, which makes Refresca return for that page instead of reading a
    // table without a name.
    pagina->lista->SetItemIndex(nombres->empty() ? -1 : 0);
  }
}

// Recognises the page by its address, so the argument must be one of this window's four members; a
// copy would match none and be reported as "Puestos NOI".
const char* TfraNOI::ModuloDe(const PaginaNOI& p) const {
  if (&p == &faltas) return "Faltas NOI";
  if (&p == &empleados) return "Empleados NOI";
  if (&p == &departamentos) return "Departamentos NOI";
  return "Puestos NOI";
}

// Reloads the right-hand grid from this system's tables. On failure the previous rows stay, the
// error goes to RegistraError and the result is false, without a message box.
bool TfraNOI::CargaMarvek(PaginaNOI& p) {
  try {
    const TablaMarvek tabla = &p == &faltas          ? TablaMarvek::Incidencias
                              : &p == &empleados     ? TablaMarvek::Empleados
                              : &p == &departamentos ? TablaMarvek::Departamentos
                                                     : TablaMarvek::Puestos;
    const std::vector<employees::DbRow> rows = LeeMarvek(state_, tabla);
    p.marvek->SetRows({rows.begin(), rows.end()});
    return true;
  } catch (const std::exception& e) {
    RegistraError(ModuloDe(p), "Error al leer la tabla", e.what());
    return false;
  }
}

// Reads the selected table into p.tabla, which is both the source of the left-hand grid and the
// data Importa uses later. If the read throws, p.tabla keeps the table read before. The other grid
// is reloaded afterwards so that both sides can be compared.
void TfraNOI::Refresca(PaginaNOI& p) {
  if (!noi_ || p.lista->ItemIndex() < 0) return;
  try {
    p.tabla = LeeTabla(*noi_, p.lista->Text());
  } catch (const std::exception& e) {
    RegistraError(ModuloDe(p), "Error al leer la tabla", e.what());
    return ErrorBox(std::string("Error: ") + e.what());
  }
  std::vector<employees::ListColumn> columnas;
  // The column's own name serves as key and as caption, because the layout of the table is known
  // only after reading it.
  for (const std::string& c : p.tabla.columnas) columnas.push_back({c, c});
  employees::SetListColumns(*p.noi, columnas);
  p.noi->SetRows({p.tabla.filas.begin(), p.tabla.filas.end()});
  p.noi->FitColumns();
  CargaMarvek(p);
}

ResultadoImportacion TfraNOI::Ejecuta(PaginaNOI& p) {
  const Avance avance = [this](int i, int n) {
    pbProgreso->SetRange(0, n);
    pbProgreso->SetPosition(i);
    lblStatus->SetCaption(std::to_string(i) + " de " + std::to_string(n));
    // Lets pending window events run between steps, so that the bar and the label are redrawn
    // during a long import.
    ui::ProcessMessages();
  };
  soci::session& db = state_.Session();
  if (&p == &faltas) return ImportaFaltasNOI(db, p.tabla, avance);
  if (&p == &departamentos) return ImportaDepartamentosNOI(db, p.tabla, avance);
  if (&p == &puestos) return ImportaPuestosNOI(db, p.tabla, avance);
  // The employees are the fallback here, whereas in ModuloDe and CargaMarvek it is the positions;
  // a new page needs its own branch in each of these chains.
  return ImportaEmpleadosNOI(db, p.tabla, edStatusEmpleado->Text(), employees::OperatorScope::Of(state_), avance);
}

void TfraNOI::Importa(PaginaNOI& p) {
  // Needs a connection made in this window and a table already read with Refresca. The import
  // works on the rows in p.tabla and does not read NOI's database again, so selecting another
  // table in the list has no effect until "Leer" is pressed.
  if (!conectado_ || !p.tabla.leida) return;
  pbProgreso->SetVisible(true);
  const ResultadoImportacion r = Ejecuta(p);
  pbProgreso->SetVisible(false);
  // Runs whatever the outcome of the import, so that the right-hand grid shows the table as it now
  // stands.
  CargaMarvek(p);
  const char* referencia = &p == &faltas          ? "Importó Faltas"
                           : &p == &departamentos ? "Importó Departamentos"
                           : &p == &puestos       ? "Importó Puestos"
                                                  : "Importó Empleados";
  state_.RegBitacora(kConceptoNOI, referencia);
  lblStatus->SetCaption(r.Resumen());
  // An error takes precedence and carries the details with it; notices alone are shown as
  // information, and a result with neither leaves just the summary in lblStatus.
  if (!r.error.empty())
    ErrorBox("Error al actualizar los datos.\r\r" + r.error + "\r\r" + r.Detalle());
  else if (!r.avisos.empty())
    InfoBox(r.Detalle());
}

}  // namespace marvek::payroll
