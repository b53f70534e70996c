/*
 * Finds one employee and hands the key back to the window that asked. The three search boxes, for
 * the key, the name and an identifier, all lead to TraeEmpleado, which runs the query and shows
 * the result in labels and a photo. The confirmed choice lives in the caption of lblClaveEmpleado:
 * ShowFound sets it, Nuevo clears it, and btnAceptarClick reads it. xClavesTipo tells which
 * identifier the third box holds, and bEditing stops changes made by the code from starting
 * another search.
 */
#include "FiltrarPorEmpleado.h"

#include <algorithm>

#include "Bitacora.h"
#include "ConfirmedKey.h"
#include "EmployeeChains.h"
#include "EmployeePhoto.h"
#include "MainState.h"
#include "Scope.h"
#include "SqlCommand.h"
#include "Text.h"

namespace marvek::employees {
namespace {

// Coalesce is needed because joining a null with || gives null, and one missing surname would
// blank the whole name. The list, the search and the result share this expression, so the name
// found equals the item in cbNombre, including the blanks left by missing parts.
const char* const kFullName =
    "Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' || Coalesce(E.ApellidoMaterno, '')";

// For openers that keep the employee as a filter field: the key is stored and accepted without
// loading the employee here.
ChainEntry<int> WritesClave(const char* opcion) {
  return Entry<ClaveEmpleadoFilterOpener, int>(opcion, [](ClaveEmpleadoFilterOpener& o, const int& key) {
    o.fClaveEmpleado = key;
    return Reply::Accepted;
  });
}

// The result is placed in the SQL as a column name, which cannot be a bound parameter, so it is
// chosen from fixed names. Values other than the first two give Referencia.
const char* IdentifierColumn(int tipo) {
  switch (tipo) {
    case TfrmFiltrarPorEmpleado::PorRFC: return "RFC";
    case TfrmFiltrarPorEmpleado::PorCURP: return "CURP";
    default: return "Referencia";
  }
}

// The match must be exact. A text missing from the list gives -1, which clears the selection
// instead of leaving another employee's entry selected.
void SelectText(ui::ComboBox& box, const std::string& text) {
  const auto& items = box.Items();
  const auto it = std::find(items.begin(), items.end(), text);
  box.SetItemIndex(it == items.end() ? -1 : static_cast<int>(it - items.begin()));
}

}  // namespace

// Pairs opener names with the way they take the key. WritesClave entries store it as a filter,
// while the TraeEmpleado entries pass it to an opener that loads the employee. An opener's name
// must agree with the opcion under which it opens this dialog.
const PickerContract<int>::Chain& TfrmFiltrarPorEmpleado::Chain() {
  static const PickerContract<int>::Chain chain = {
      WritesClave("ControlAsistencia"),
      WritesClave("ReporteAsistencia"),
      WritesClave("PropagarMarvekPersonal"),
      WritesClave("PropagarMarvekGrupo"),
      WritesClave("ReporteAsistenciaPorColumna"),
      WritesClave("ReporteEmpleados"),
      WritesClave("ReporteEmpleadosAbreviado"),
      WritesClave("ReportePuntualidad"),
      WritesClave("ReporteTiempoExtra"),
      WritesClave("ReporteTiempoLaborado"),
      WritesClave("ReporteDiasIncompletos"),
      WritesClave("ReporteAsistenciaDelDia"),
      WritesClave("ReporteIncidencias"),
      WritesClave("NOI"),
      WritesClave("iNominas"),
      WritesClave("HerramientasEmpleados"),
      WritesClave("AsignarGrupos"),
      WritesClave("Reproceso"),
      TraeEmpleadoEntry("Expedientes"),
      TraeEmpleadoEntry("DatosPersonales"),
      TraeEmpleadoEntry("ReporteExpedientePorEmpleado"),
      TraeEmpleadoEntry("FichaMedica"),
      TraeEmpleadoEntry("Escolaridad"),
      TraeEmpleadoEntry("HistoriaLaboral"),
      TraeEmpleadoEIncidencias(),
      TraeEmpleadoEntry("RegistroManual"),
      TraeEmpleadoEntry("Departamentos"),
      WritesClave("AsignarReglasDeVacaciones"),
      TraeEmpleadoEVacaciones(),
      TraeEmpleadoEntry("TarjetaDeAsistencia"),
      WritesClave("ReporteVacaciones"),
      WritesClave("ResumenVacaciones"),
      Entry<EstadisticasOpener, int>("Estadisticas",
                                     [](EstadisticasOpener& o, const int& key) {
                                       // The employee has to be loaded first, because the filter
                                       // field is then set from the key the opener itself holds as
                                       // confirmed, not from the key handed over. The reply tells
                                       // whether the load succeeded.
                                       const bool taken = o.TraeEmpleado(key);
                                       o.fClaveEmpleado = o.ClaveEmpleadoConfirmada();
                                       return ReplyOf(taken);
                                     }),
      WritesClave("ResumenTiempoExtra"),
      WritesClave("ResumenTiempoLaborado"),
      WritesClave("ResumenPuntualidad"),
      WritesClave("ResumenIncidencias"),
      WritesClave("AsignarZonasHorarias"),
      WritesClave("HVPropagar"),
  };
  return chain;
}

TfrmFiltrarPorEmpleado::TfrmFiltrarPorEmpleado(MainState& state)
    : ui::Form("TfrmFiltrarPorEmpleado"), state_(state), contract_(Chain()) {
  SetCaption("Buscar Empleado");
  SetWidth(620);
  SetHeight(360);
  SetPlacement(ui::Placement::CentreMainForm);
  SetLayout(ui::Layout::Row);
  ui::Panel* left = Add<ui::Panel>("pnlBusqueda");
  left->SetStretch(true);
  // Returns the row as well as the box because the identifier search adds its three buttons to the
  // same row. An empty label text leaves the label out.
  auto addSearch = [&](const char* label, const char* name) {
    ui::Panel* row = left->Add<ui::Panel>(std::string("pnl") + name, ui::Layout::Row);
    if (*label) row->Add<ui::Label>(std::string("lbl") + name + "Titulo", label)->SetWidth(90);
    auto* box = row->Add<ui::ComboBox>(name);
    box->SetStretch(true);
    return std::make_pair(row, box);
  };
  cbClaveEmpleado = addSearch("Clave: ", "cbClaveEmpleado").second;
  cbNombre = addSearch("Nombre: ", "cbNombre").second;
  auto [clavesRow, claves] = addSearch("", "cbClaves");
  cbClaves = claves;
  tbBusquedaPorRFC = clavesRow->Add<ui::Button>("tbBusquedaPorRFC", "RFC");
  tbBusquedaPorCURP = clavesRow->Add<ui::Button>("tbBusquedaPorCURP", "CURP");
  tbBusquedaPorReferencia = clavesRow->Add<ui::Button>("tbBusquedaPorReferencia", "Ref");
  auto addResult = [&](const char* caption, const char* name) {
    ui::Panel* row = left->Add<ui::Panel>(std::string("pnl") + name, ui::Layout::Row);
    row->Add<ui::Label>(std::string(name) + "Titulo", caption)->SetWidth(90);
    auto* label = row->Add<ui::Label>(name);
    label->SetStretch(true);
    return label;
  };
  lblClaveEmpleado = addResult("Clave: ", "lblClaveEmpleado");
  lblNombre = addResult("Nombre: ", "lblNombre");
  lblRFC = addResult("RFC: ", "lblRFC");
  lblCURP = addResult("CURP: ", "lblCURP");
  lblReferencia = addResult("Referencia: ", "lblReferencia");
  lblDepartamento = addResult("Depto: ", "lblDepartamento");
  lblPlanDeAsistencia = addResult("Plan: ", "lblPlanDeAsistencia");
  btnAceptar = left->Add<ui::Button>("btnAceptar", "Aceptar");
  btnAceptar->SetHint("Aplicar filtro");
  ui::Panel* photo = Add<ui::Panel>("pnlFoto");
  photo->SetWidth(160);
  imgFoto = photo->Add<ui::Image>("imgFoto");
  imgFoto->SetHeight(180);
  imgFotoFondo = photo->Add<ui::Image>("imgFotoFondo");
  imgFotoFondo->SetVisible(false);

  OnActivate = [this] { FormActivate(); };
  tbBusquedaPorRFC->OnClick = [this] { tbBusquedaPorRFCClick(); };
  tbBusquedaPorCURP->OnClick = [this] { tbBusquedaPorCURPClick(); };
  tbBusquedaPorReferencia->OnClick = [this] { tbBusquedaPorReferenciaClick(); };
  // The three handlers differ in which argument carries the search: the key goes as a number, name
  // and identifier as trimmed text. The identifier handler reads xClavesTipo when it fires, so it
  // follows the button pressed last.
  cbClaveEmpleado->OnChange = [this] { TraeEmpleado(KeyOfText(cbClaveEmpleado->Text()), "", PorClave); };
  cbNombre->OnChange = [this] { TraeEmpleado(0, Trim(cbNombre->Text()), PorNombre); };
  cbClaves->OnChange = [this] { TraeEmpleado(0, Trim(cbClaves->Text()), xClavesTipo); };
  btnAceptar->OnClick = [this] { btnAceptarClick(); };
  FormCreate();
}

// Sets the state the handlers depend on and requests the connection before FormActivate loads the
// lists.
void TfrmFiltrarPorEmpleado::FormCreate() {
  xClavesTipo = 1;
  bEditing = false;
  state_.ConnectDB();
  Nuevo();
}

// The lists are read on activation, not in the constructor, so activating the form again refreshes
// them and returns the identifier box to RFC.
void TfrmFiltrarPorEmpleado::FormActivate() {
  TraeClaveEmpleado();
  TraeNombre();
  tbBusquedaPorRFCClick();
}

// Fills a box with one SQL expression per employee. value and order are put into the statement as
// they are, so callers must pass fixed expressions and not typed text. If the read fails or gives
// no rows, the box keeps its former items; a failure goes to the log without a message to the
// operator.
void TfrmFiltrarPorEmpleado::LoadList(ui::ComboBox& box, const std::string& value, const std::string& order,
                                      bool skipBlank) {
  SqlCommand query;
  // The condition 1 = 1 lets the optional conditions that follow all start with And.
  query << "Select " << value << " From Empleados E Where 1 = 1";
  // A null identifier is left out too, since comparing null with <> does not give true.
  if (skipBlank) query << " And Trim(" << value << ") <> ''";
  AddEmployeeScope(query, OperatorScope::Of(state_), "E");
  query << " Order By " << order;
  std::vector<std::string> items;
  try {
    for (const DbRow& row : query.Rows(state_.Session())) items.push_back(ui::ValueText(row.front()));
  } catch (const std::exception& e) {
    RegistraError("Buscar Empleado", "Error al leer la tabla Empleados", e.what());
    return;
  }
  if (items.empty()) return;
  // Reloading the items is no operator's choice: it starts no lookup.
  const bool editing = bEditing;
  bEditing = true;
  box.SetItemIndex(-1);
  box.SetItems(std::move(items));
  bEditing = editing;
}

void TfrmFiltrarPorEmpleado::TraeClaveEmpleado() {
  // The items are text but the order uses the numeric column, so 2 comes before 10; ordering by
  // the cast text would reverse them.
  LoadList(*cbClaveEmpleado, "Cast(E.ClaveEmpleado As VarChar(12))", "E.ClaveEmpleado", false);
}

void TfrmFiltrarPorEmpleado::TraeNombre() {
  LoadList(*cbNombre, kFullName, "E.Nombre, E.ApellidoPaterno, E.ApellidoMaterno", false);
}

void TfrmFiltrarPorEmpleado::LoadIdentifiers(int tipo) {
  if (bEditing) return;
  const std::string column = std::string("E.") + IdentifierColumn(tipo);
  LoadList(*cbClaves, column, column, true);
  // Set after the list is loaded. From then on it decides the column searched, the wording of the
  // message and the value ShowFound selects in cbClaves.
  xClavesTipo = tipo;
}

void TfrmFiltrarPorEmpleado::tbBusquedaPorRFCClick() { LoadIdentifiers(PorRFC); }
void TfrmFiltrarPorEmpleado::tbBusquedaPorCURPClick() { LoadIdentifiers(PorCURP); }
void TfrmFiltrarPorEmpleado::tbBusquedaPorReferenciaClick() { LoadIdentifiers(PorReferencia); }

// Common search for the three boxes; returns whether an employee was found. aTipo decides which
// argument counts: aClaveEmpleado for PorClave, aOtraClave for the rest. When nothing is found or
// the query fails, the labels are cleared, so a previous result cannot be accepted by mistake.
bool TfrmFiltrarPorEmpleado::TraeEmpleado(int aClaveEmpleado, const std::string& aOtraClave, int aTipo) {
  // ShowFound changes the selection in the search boxes, and their OnChange handlers call this
  // method. The flag turns those calls away.
  if (bEditing) return false;
  bEditing = true;
  SqlCommand query;
  // ShowFound reads these columns by position, so the order must change in both places together.
  // The left joins keep employees without a department or a plan findable.
  query << "Select E.ClaveEmpleado, " << kFullName
        << ", E.RFC, E.CURP, E.Referencia, E.ClaveDepartamento, D.DescripcionDepartamento, E.ClavePlan, "
           "P.DescripcionPlan From Empleados E "
           "Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento "
           "Left Join PlanAsistenciaMaestro P On P.ClavePlan = E.ClavePlan Where ";
  if (aTipo == PorClave) {
    query << "E.ClaveEmpleado = :Clave";
    query.Bind("Clave", aClaveEmpleado);
  } else if (aTipo == PorNombre) {
    // Searches for the text anywhere in the full name, ignoring case: "ana" becomes "%ana%" and
    // finds "Mariana". When several employees match, the first row returned is the one shown.
    query << "Upper(" << kFullName << ") Like Upper(Cast(:Clave As VarChar(400)))";
    query.Bind("Clave", "%" + aOtraClave + "%");
  } else {
    query << "E." << IdentifierColumn(aTipo) << " = :Clave";
    query.Bind("Clave", aOtraClave);
  }
  // Adds its conditions to whichever search was chosen. An employee they exclude gets the same
  // "not registered" message as one that does not exist.
  AddEmployeeScope(query, OperatorScope::Of(state_), "E");
  bool found = false;
  try {
    const std::vector<DbRow> rows = query.Rows(state_.Session());
    if (!rows.empty()) {
      ShowFound(rows.front());
      found = true;
    } else {
      std::string text;
      switch (aTipo) {
        case PorClave: text = "La clave de Empleado " + std::to_string(aClaveEmpleado) + " no ha sido registrada"; break;
        case PorRFC: text = "El RFC " + aOtraClave + " no ha sido registrado"; break;
        case PorCURP: text = "El CURP " + aOtraClave + " no ha sido registrado"; break;
        case PorReferencia: text = "La Referencia " + aOtraClave + " no ha sido registrada"; break;
        default: text = "El Nombre " + aOtraClave + " no ha sido registrado"; break;
      }
      ui::MessageInformation(text, "Marvek");
      Nuevo();
    }
  } catch (const std::exception& e) {
    // Nothing stays confirmed after a failed lookup, so acceptance hands nothing back.
    RegistraError("Buscar Empleado", "Error al leer la tabla Empleados", e.what());
    ui::MessageError(std::string("Error al buscar el empleado: ") + e.what(), "Marvek");
    Nuevo();
  }
  // Reached after success, no match and a caught error alike; left raised, the flag would block
  // later searches and identifier lists.
  bEditing = false;
  return found;
}

void TfrmFiltrarPorEmpleado::ShowFound(const std::vector<ui::Value>& row) {
  Nuevo();
  const auto text = [&](int i) { return ui::ValueText(row[i]); };
  // btnAceptarClick turns this caption back into the key with KeyOfText, so it must hold the key
  // and nothing else beyond the leading blanks.
  lblClaveEmpleado->SetCaption("  " + text(0));
  lblNombre->SetCaption("  " + text(1));
  lblRFC->SetCaption("  " + text(2));
  lblCURP->SetCaption("  " + text(3));
  lblReferencia->SetCaption("  " + text(4));
  lblDepartamento->SetCaption("  " + text(5) + " " + text(6));
  lblPlanDeAsistencia->SetCaption("  " + text(7) + " " + text(8));
  // Brings the three boxes into line with the employee found, whichever box started the search.
  // TraeEmpleado has bEditing raised at this point.
  SelectText(*cbClaveEmpleado, text(0));
  SelectText(*cbNombre, text(1));
  // The identifiers are at positions 2, 3 and 4 of the row, in the order RFC, CURP, Referencia.
  // With xClavesTipo at 1, as FormCreate sets it, this reads position 2, the RFC; the type values
  // must keep following that order.
  SelectText(*cbClaves, text(1 + xClavesTipo));
  TraeFoto(static_cast<int>(ui::ValueToInt(row[0])));
}

// Photo errors are caught here and not passed on, because the handler in TraeEmpleado would clear
// the employee just found. A missing or unreadable photo therefore does not prevent acceptance.
void TfrmFiltrarPorEmpleado::TraeFoto(int id) {
  imgFoto->Clear();
  // The background image is shown first and hidden once a photo has been set, so it remains
  // visible when there is no photo or reading fails.
  imgFotoFondo->SetVisible(true);
  try {
    if (auto photo = ReadActivePhoto(state_.Session(), id)) {
      imgFoto->SetData(std::move(*photo));
      imgFotoFondo->SetVisible(false);
    }
  } catch (const PhotoFormatError& e) {
    EscribeBitacora(BitacoraStamp() + "|Enroll|Formato de foto no soportado. Use JPG|ID: " + std::to_string(id) +
                    "|Error" + e.what());
  } catch (const std::exception& e) {
    RegistraError("Buscar Empleado", "Error al leer la foto", e.what());
  }
}

// Withdraws the confirmed employee by emptying the labels. The search boxes and the photo are left
// as they are.
void TfrmFiltrarPorEmpleado::Nuevo() {
  for (ui::Label* l : {lblClaveEmpleado, lblNombre, lblRFC, lblCURP, lblReferencia, lblDepartamento,
                       lblPlanDeAsistencia})
    l->SetCaption("");
}

void TfrmFiltrarPorEmpleado::btnAceptarClick() {
  // Reads the label and not the search box, so a key that was typed but not found is not handed
  // back.
  const int key = KeyOfText(lblClaveEmpleado->Caption());
  // Without a confirmed employee nothing is handed back: the opener sees a search closed without a choice.
  if (key > 0) contract_.HandBack(key);
  Close();
}

}  // namespace marvek::employees
