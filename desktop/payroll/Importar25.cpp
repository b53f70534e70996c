/*
 * Copies catalogues from a Marvek 2.5 database into the current one, one button per catalogue. A
 * copy connects on demand through ConnectDB, reads the whole catalogue from the old session into
 * memory, then imports it through the current session while a callback moves the progress bar.
 * These steps share the session anterior_: once ConnectDB returns, it is either empty or open on a
 * database that passed ValidaMarvek25. The schedules button only shows a message.
 */
#include "Importar25.h"

#include <soci/soci.h>

#include <filesystem>

#include "Bitacora.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "Text.h"

namespace marvek::payroll {
namespace {

constexpr const char* kModulo = "Importar de Marvek 2.5";
constexpr const char* kTituloDB = "MarvekDB";

}  // namespace

TfrmImportar25::TfrmImportar25(MainState& state) : ui::Form("TfrmImportar25"), state_(state) {
  SetCaption("Importar Datos de Marvek 2.5");
  SetDefaultCloseAction(ui::CloseAction::Free);
  lblConexion = Add<ui::Label>("lblConexion");
  pcPaginas = Add<ui::PageControl>("pcPaginas");
  pcPaginas->SetStretch(true);
  ui::TabSheet* importar = pcPaginas->AddPage("tsImportar", "Importar");
  ui::Panel* botones = importar->Add<ui::Panel>("pnlCatalogos", ui::Layout::Row);
  btnDepartamentos = botones->Add<ui::Button>("btnDepartamentos", "Departamentos");
  btnPuestos = botones->Add<ui::Button>("btnPuestos", "Puestos");
  btnSucursales = botones->Add<ui::Button>("btnSucursales", "Sucursales");
  btnCentrosDeCosto = botones->Add<ui::Button>("btnCentrosDeCosto", "Centros de Costo");
  btnHorariosCalendarios = botones->Add<ui::Button>("btnHorariosCalendarios", "Horarios y Calendarios");
  ui::TabSheet* base = pcPaginas->AddPage("tsBaseDeDatos", "Base de Datos de Marvek 2.5");
  cajas = CajasConexion::Crea(*base);
  btnProbarConexion = base->Add<ui::Button>("btnProbarConexion", "Conectar");
  btnProbarConexion->SetHint("Conectar con la DB");
  ui::Panel* estado = Add<ui::Panel>("pnlStatus", ui::Layout::Row);
  lblStatus = estado->Add<ui::Label>("lblStatus");
  lblStatus->SetStretch(true);
  pbProgreso = estado->Add<ui::ProgressBar>("pbProgreso");
  pbProgreso->SetWidth(240);
  pbProgreso->SetVisible(false);

  pcPaginas->SetActivePage(*importar);
  btnProbarConexion->OnClick = [this] { btnProbarConexionClick(); };
  btnDepartamentos->OnClick = [this] { Copia(Catalogo25::Departamentos); };
  btnPuestos->OnClick = [this] { Copia(Catalogo25::Puestos); };
  btnSucursales->OnClick = [this] { Copia(Catalogo25::Sucursales); };
  btnCentrosDeCosto->OnClick = [this] { Copia(Catalogo25::CentrosDeCosto); };
  btnHorariosCalendarios->OnClick = [this] { btnHorariosCalendariosClick(); };
}

TfrmImportar25::~TfrmImportar25() = default;

void TfrmImportar25::btnProbarConexionClick() {
  const std::string path = Trim(cajas.edDataBase->Text());
  if (path.empty()) return ErrorBox("Defina una archivo válido");
  if (!std::filesystem::exists(path)) return ErrorBox("El archivo seleccionado no existe");
  // ConnectDB keeps a session that is already open, so without this reset a new path in the boxes
  // would be ignored.
  anterior_.reset();
  if (ConnectDB()) lblConexion->SetCaption("Conectado a " + path);
}

bool TfrmImportar25::ConnectDB() {
  // Lets later copies reuse the session; the connection boxes are read only when there is none.
  if (anterior_) return true;
  try {
    anterior_ = OpenSession(cajas.Params());
  } catch (const DatabaseError& e) {
    ErrorBox(std::string("Error al conectarse a la DB: ") + e.what(), kTituloDB);
    return false;
  } catch (const std::exception& e) {
    RegistraError(kModulo, "Error Error al conectarse a la DB", e.what());
    ErrorBox(std::string("Error al conectarse a la DB: ") + e.what(), kTituloDB);
    return false;
  }
  if (ValidaMarvek25()) return true;
  ErrorBox("La DB seleccionada no es una DB de Marvek 2.5", kTituloDB);
  // Without this the rejected session would stay, and the next call would return true at its first
  // line.
  anterior_.reset();
  return false;
}

// Needs an open session, since it dereferences anterior_. A read that throws counts as a no: the
// operator sees the same message as for a database of another kind, and the log holds the cause.
bool TfrmImportar25::ValidaMarvek25() {
  try {
    return EsMarvek25(*anterior_);
  } catch (const std::exception& e) {
    RegistraError("Importar Marvek 2.5", "Error al leer la tabla Empresa", e.what());
    return false;
  }
}

void TfrmImportar25::Copia(Catalogo25 catalogo) {
  // ConnectDB has already shown why it failed; this box follows to tell the operator what to do
  // next.
  if (!ConnectDB()) return InfoBox("Seleccione una Base de Datos de Marvek 2.5");
  const std::string nombre = NombreCatalogo25(catalogo);
  TablaLeida tabla;
  try {
    // The rows are held in memory from here on, so the import works from tabla and not from the
    // old session.
    tabla = LeeCatalogo25(*anterior_, catalogo);
  } catch (const std::exception& e) {
    RegistraError(kModulo, "Error al leer la tabla " + nombre, e.what());
    return ErrorBox(std::string("Error: ") + e.what());
  }
  if (tabla.filas.empty()) return InfoBox("No hay " + nombre + " por Importar");
  pbProgreso->SetVisible(true);
  const ResultadoImportacion r =
      ImportaCatalogo25(state_.Session(), tabla, catalogo, [&](int i, int n) {
        pbProgreso->SetRange(0, n);
        pbProgreso->SetPosition(i);
        lblStatus->SetCaption(nombre + ": " + std::to_string(i) + "/" + std::to_string(n));
        // The import runs inside the button's click handler, so without handling messages here the
        // bar and the caption would not repaint until it ended.
        ui::ProcessMessages();
      });
  pbProgreso->SetVisible(false);
  lblStatus->SetCaption(nombre + ": " + r.Resumen());
  // An error takes precedence so that only one box appears; Detalle carries the first refusals in
  // either case.
  if (!r.error.empty())
    ErrorBox("Error al actualizar los datos.\r\r" + r.error + "\r\r" + r.Detalle());
  else if (!r.avisos.empty())
    InfoBox(r.Detalle());
}

void TfrmImportar25::btnHorariosCalendariosClick() {
  // No step copies schedules and calendars: the operator is told so instead of a progress that ends in " Fin".
  lblStatus->SetCaption("Horarios y Calendarios: no se importó nada");
  InfoBox("La importación de Horarios y Calendarios no está disponible en esta versión; no se copió ningún dato.");
}

}  // namespace marvek::payroll
