// The enrolment windows' access profile pages (three personal time zones or
// a group, each with its weekly schedule) and their photo page.
#include <soci/soci.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Bitacora.h"
#include "EnrollPerfil.h"
#include "ModuleWindow.h"
#include "Text.h"
#include "ZHString.h"
#include "ZkDb.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Enroll";
constexpr const char* kNotAvailable = "Este módulo no está disponible en esta versión de Marvek";
constexpr int kGroupSlot = 10;  // NumZH 11, 12, 13: the group's zones
// The picture of the program's image list that stands for a missing photo (a person's card).
constexpr int kFotoVacia = 25;

// Returns nullopt only when the file cannot be opened; an empty file gives an empty but present
// value.
std::optional<PhotoBytes> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return PhotoBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether the picker handed a key back (taken or refused by the lookup).
bool HandedBack(employees::PickerResult result) {
  return result == employees::PickerResult::Accepted || result == employees::PickerResult::Refused;
}

}  // namespace

// The rules decide two things here: whether a failed lookup keeps the old labels, and the option
// handed to the pickers.
EnrollPerfilFotos::EnrollPerfilFotos(ZkHost host, ReglasPerfil reglas)
    : perfilHost_(std::move(host)), reglas_(std::move(reglas)) {}

void EnrollPerfilFotos::BuildPerfilPersonal(ui::TabSheet& page) {
  // Arrays count from 0, while control names and handlers count slots from 1, hence the i + 1
  // throughout. The lambdas capture i by value because they run long after the loop has ended.
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    ui::Panel* row = page.Add<ui::Panel>("pnlZH" + n, ui::Layout::Row);
    row->Add<ui::Label>("lblZonaHoraria" + n, "Zona Horaria " + n)->SetWidth(110);
    edClaveZH[i] = row->Add<ui::NumberEdit>("edClaveZH" + n);
    edClaveZH[i]->SetWidth(70);
    btnBuscarZH[i] = row->Add<ui::Button>("btnBuscarZH" + n, "...");
    btnBuscarZH[i]->SetHint("Buscar Zona Horaria " + n);
    lblClaveZH[i] = row->Add<ui::Label>("lblClaveZH" + n);
    lblClaveZH[i]->SetWidth(50);
    lblDescripcionZH[i] = row->Add<ui::Label>("lblDescripcionZH" + n);
    lblDescripcionZH[i]->SetStretch(true);
    edClaveZH[i]->OnEnterKey = [this, i] { edClaveZHEnter(i + 1); };
    btnBuscarZH[i]->OnClick = [this, i] { btnBuscarZHClick(i + 1); };
  }
  btnVerPerfil = page.Add<ui::Button>("btnVerPerfil", "Ver Perfil de Marvek Personal");
  gcPerfil = page.Add<ui::Grid>("gcPerfil");
  gcPerfil->SetStretch(true);
  btnVerPerfil->OnClick = [this] {
    // The keys come from the labels, not the edit boxes: a label is set by a lookup that found its
    // row, while an edit box may hold a number just typed. An empty label counts as 0.
    TraePerfilHorario(KeyLabel(*lblClaveZH[0], 0), KeyLabel(*lblClaveZH[1], 0), KeyLabel(*lblClaveZH[2], 0));
  };
}

void EnrollPerfilFotos::BuildPerfilGrupo(ui::TabSheet& page) {
  ui::Panel* row = page.Add<ui::Panel>("pnlGrupo", ui::Layout::Row);
  row->Add<ui::Label>("lblGrupoCaption", "Grupo")->SetWidth(110);
  edClaveGrupo = row->Add<ui::NumberEdit>("edClaveGrupo");
  edClaveGrupo->SetWidth(70);
  btnBuscarGrupo = row->Add<ui::Button>("btnBuscarGrupo", "...");
  btnBuscarGrupo->SetHint("Buscar Grupos");
  lblClaveGrupo = row->Add<ui::Label>("lblClaveGrupo");
  lblClaveGrupo->SetWidth(50);
  lblDescripcionGrupo = row->Add<ui::Label>("lblDescripcionGrupo");
  lblDescripcionGrupo->SetStretch(true);
  // The group's zones are plain labels without edit or search button, because they come from the
  // group's row and cannot be changed for one user.
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    ui::Panel* zone = page.Add<ui::Panel>("pnlZHG" + n, ui::Layout::Row);
    zone->Add<ui::Label>("lblZonaHorariaG" + n, "Zona Horaria " + n)->SetWidth(110);
    lblClaveZHG[i] = zone->Add<ui::Label>("lblClaveZHG" + n);
    lblClaveZHG[i]->SetWidth(50);
    lblDescripcionZHG[i] = zone->Add<ui::Label>("lblDescripcionZHG" + n);
    lblDescripcionZHG[i]->SetStretch(true);
  }
  btnVerPerfilGrupo = page.Add<ui::Button>("btnVerPerfilGrupo", "Ver Perfil de Marvek Personal");
  gcPerfilGrupo = page.Add<ui::Grid>("gcPerfilGrupo");
  gcPerfilGrupo->SetStretch(true);
  edClaveGrupo->OnEnterKey = [this] { edClaveGrupoEnter(); };
  btnBuscarGrupo->OnClick = [this] { btnBuscarGrupoClick(); };
  btnVerPerfilGrupo->OnClick = [this] {
    TraePerfilHorarioPorGrupo(KeyLabel(*lblClaveZHG[0], 0), KeyLabel(*lblClaveZHG[1], 0),
                              KeyLabel(*lblClaveZHG[2], 0));
  };
}

// Uses imgFotoDatos without creating it, so the page that holds that picture must be built before
// this one.
void EnrollPerfilFotos::BuildFoto(ui::TabSheet& page, ui::Form& form) {
  page.SetLayout(ui::Layout::Row);
  ui::Panel* thumbs = page.Add<ui::Panel>("pnlFotos");
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    ui::Panel* row = thumbs->Add<ui::Panel>("pnlFoto" + n, ui::Layout::Row);
    imgFoto[i] = row->Add<ui::Image>("imgFoto" + n);
    imgFoto[i]->SetWidth(90);
    imgFoto[i]->SetHeight(110);
    imgFoto[i]->SetImageIndex(kFotoVacia);
    btnFoto[i] = row->Add<ui::Button>("btnFoto" + n, "...");
    imgFoto[i]->OnClick = [this, i] { imgFotoClick(i + 1); };
    btnFoto[i]->OnClick = [this, i] { btnFotoClick(i + 1); };
  }
  ui::Panel* large = page.Add<ui::Panel>("pnlFotoActiva");
  large->SetStretch(true);
  lblFotoActiva = large->Add<ui::Label>("lblFotoActiva", "Foto Activa: 1");
  imgFotoActiva = large->Add<ui::Image>("imgFotoActiva");
  imgFotoActiva->SetStretch(true);
  imgFotoActiva->SetImageIndex(kFotoVacia);
  imgFotoDatos->SetImageIndex(kFotoVacia);
  pmFoto = form.Add<ui::Menu>("pmFoto");
  // The menu belongs to the form but acts on the large picture, which always stands for the slot
  // named in lblFotoActiva.
  mnuFotoModos = ui::AddPictureItems(*pmFoto, *imgFotoActiva, {.centre = true, .proportional = true, .autoSize = true});
  pmFoto->AddSeparator();
  mnuGuardarComo = pmFoto->AddItem("mnuGuardarComo", "Guardar como...");
  pmFoto->AddSeparator();
  mnuBorrarFoto = pmFoto->AddItem("mnuBorrarFoto", "Borrar Foto");
  mnuGuardarComo->OnClick = [this] { mnuGuardarComoClick(); };
  mnuBorrarFoto->OnClick = [this] { mnuBorrarFotoClick(); };
  imgFotoActiva->SetContextMenu(pmFoto);
}

// Turns a caption back into a key; an empty caption or one that is not a whole number gives the
// fallback.
int EnrollPerfilFotos::KeyLabel(const ui::Label& label, int fallback) const {
  return zkem::WholeNumber(Trim(label.Caption())).value_or(fallback);
}

// Empties both the personal and the group controls, so both pages must have been built before the
// first call.
void EnrollPerfilFotos::ClearZH() {
  gcPerfil->Clear();
  gcPerfilGrupo->Clear();
  for (int i = 0; i < 3; ++i) {
    edClaveZH[i]->SetValue(0);
    for (ui::Label* l : {lblClaveZH[i], lblDescripcionZH[i], lblClaveZHG[i], lblDescripcionZHG[i]}) l->SetCaption("");
  }
  edClaveGrupo->SetValue(0);
  lblClaveGrupo->SetCaption("");
  lblDescripcionGrupo->SetCaption("");
}

void EnrollPerfilFotos::TraePerfilUsuario(const TerminalUserRow& row) {
  ClearZH();
  for (int slot = 0; slot < 3; ++slot) {
    // NumZH is a hidden argument of TraeZH and tells it which labels to fill, so it must be set
    // before each call.
    NumZH = slot + 1;
    TraeZH(row.zonas[slot]);
  }
  // Back to the first personal slot before the group is read; TraeGrupo moves it on to 11, 12 and
  // 13 when it fills the group's zones.
  NumZH = 1;
  TraeGrupo(row.claveGrupo);
}

// Looks up one time zone and shows it in the slot NumZH points to. Returns true only when the row
// exists; a read error leaves the labels as they were.
bool EnrollPerfilFotos::TraeZH(int claveZH) {
  const bool group = NumZH > kGroupSlot;
  // Maps both number ranges to an index from 0 to 2: NumZH 2 gives personal index 1, and 12 gives
  // group index 1. The value 10 is not a group slot; it gives 9 and is turned down by the next
  // check.
  const int slot = (group ? NumZH - kGroupSlot : NumZH) - 1;
  if (slot < 0 || slot > 2) return false;
  ui::Label& key = group ? *lblClaveZHG[slot] : *lblClaveZH[slot];
  ui::Label& description = group ? *lblDescripcionZHG[slot] : *lblDescripcionZH[slot];
  std::optional<std::string> found;
  if (!Lectura(perfilHost_.state, "MarvekEnroll", "Error al leer la tabla ZonasHorarias", [&] {
        std::string text;
        soci::indicator ind = soci::i_null;
        perfilHost_.state.Session() << "Select first 1 DescripcionZH From ZonasHorarias Where ClaveZH = :ClaveZH",
            soci::use(claveZH, "ClaveZH"), soci::into(text, ind);
        // A row whose description is null still counts as found, with an empty text; only a
        // missing row leaves found unset.
        if (perfilHost_.state.Session().got_data()) found = ind == soci::i_ok ? text : "";
      }))
    return false;
  if (!found) {
    // For an unknown key the rules choose between keeping the previous zone on show and blanking
    // its labels. This matters to callers that save, since they take the key from the label.
    if (!reglas_.conservaSinRegistro) {
      key.SetCaption("");
      description.SetCaption("");
    }
    return false;
  }
  // Only the personal slots have an edit box to bring into line with the label.
  if (!group) edClaveZH[slot]->SetValue(claveZH);
  key.SetCaption(std::to_string(claveZH));
  description.SetCaption(*found);
  return true;
}

// Shows a group with its three zones. A read error is logged and leaves the controls untouched; an
// unknown group blanks the group's own fields and then follows conservaSinRegistro for the zones.
bool EnrollPerfilFotos::TraeGrupo(int claveGrupo) {
  std::optional<std::string> description;
  std::array<int, 3> zones{};
  try {
    soci::session& db = perfilHost_.state.Session();
    std::string text;
    soci::indicator ind[4];
    db << "Select first 1 DescripcionGrupo, ClaveZH1, ClaveZH2, ClaveZH3 From Grupos Where ClaveGrupo = :ClaveGrupo",
        soci::use(claveGrupo, "ClaveGrupo"), soci::into(text, ind[0]), soci::into(zones[0], ind[1]),
        soci::into(zones[1], ind[2]), soci::into(zones[2], ind[3]);
    if (db.got_data()) description = ind[0] == soci::i_ok ? text : "";
    // A null zone column carries no usable value, so it is turned into key 0.
    for (int i = 0; i < 3; ++i)
      if (ind[i + 1] != soci::i_ok) zones[i] = 0;
    db.commit();
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraStamp() + "|MarvekEnroll|" + e.what());
    return false;
  }
  if (description) {
    edClaveGrupo->SetValue(claveGrupo);
    lblClaveGrupo->SetCaption(std::to_string(claveGrupo));
    lblDescripcionGrupo->SetCaption(*description);
  } else {
    edClaveGrupo->SetValue(0);
    lblClaveGrupo->SetCaption("");
    lblDescripcionGrupo->SetCaption("");
    // When the rules keep old data, the zone labels and the schedule grid stay as they are.
    // Otherwise the keys become 0 and the lookups below blank the labels if no zone has that key.
    if (reglas_.conservaSinRegistro) return false;
    zones = {};
  }
  for (int i = 0; i < 3; ++i) {
    // Gives 11, 12 and 13, which sends TraeZH to the group's labels instead of the personal ones.
    NumZH = kGroupSlot + 1 + i;
    TraeZH(zones[i]);
  }
  // Removes the schedule of the group shown before, since the grid is otherwise refreshed only on
  // request.
  if (!description) TraePerfilHorarioPorGrupo(0, 0, 0);
  return description.has_value();
}

// Stores one personal zone of the user; numZH is the slot from 1 to 3, not an array index.
bool EnrollPerfilFotos::UpdateZH(int id, int numZH, int claveZH) {
  soci::session& db = perfilHost_.state.Session();
  return EnTransaccion(db, kModule, "Error al actualizar la ZonaHoraria del usuario",
                       [&] { WriteZone(db, id, numZH, claveZH); });
}

bool EnrollPerfilFotos::UpdateGrupo(int id, int claveGrupo) {
  soci::session& db = perfilHost_.state.Session();
  return EnTransaccion(db, kModule, "Error al actualizar el Grupo del usuario",
                       [&] { WriteGroup(db, id, claveGrupo); });
}

// Fills a grid with one row per time zone and one column per day. Rows come in key order, not slot
// order, and a zone used in two slots appears once: keys 5, 2 and 5 give the rows 2 and 5.
bool EnrollPerfilFotos::TraePerfil(ui::Grid& grid, int zh1, int zh2, int zh3) {
  // Cleared outside the guarded read, so old schedules disappear even when the query fails.
  grid.Clear();
  return Lectura(perfilHost_.state, kModule, "Error al leer la tabla de Zonas Horarias", [&] {
    soci::rowset<soci::row> rows =
        (perfilHost_.state.Session().prepare << "Select ClaveZH, ZH From ZonasHorarias Where ClaveZH In (:Z1, :Z2, :Z3) "
                                          "Order By ClaveZH",
         soci::use(zh1, "Z1"), soci::use(zh2, "Z2"), soci::use(zh3, "Z3"));
    grid.AddColumn({.name = "ClaveZH", .caption = "ClaveZH", .kind = ui::ColumnKind::Number});
    for (const char* day : ZHDayNames()) grid.AddColumn({.name = day, .caption = day});
    for (const soci::row& row : rows) {
      // A zone with a null schedule keeps its row; each day is then worked out from an empty text.
      const std::string zh = row.get_indicator(1) == soci::i_ok ? row.get<std::string>(1) : std::string();
      // The values must follow the order of the columns added above: the key first, then the days.
      std::vector<ui::Value> values{ValuesOf(row).at(0)};
      for (int day = 0; day < kZHDays; ++day) values.emplace_back(ZHGridDay(zh, day));
      grid.AddRow(std::move(values));
    }
    grid.FitColumns();
  });
}

bool EnrollPerfilFotos::TraePerfilHorario(int zh1, int zh2, int zh3) { return TraePerfil(*gcPerfil, zh1, zh2, zh3); }

bool EnrollPerfilFotos::TraePerfilHorarioPorGrupo(int zh1, int zh2, int zh3) {
  return TraePerfil(*gcPerfilGrupo, zh1, zh2, zh3);
}

// Saves what the lookup left in the label, not what was typed. If 7 is typed and no such zone
// exists, the label is blank and 0 is stored, or, when the rules keep old data, the previous key
// is stored again.
void EnrollPerfilFotos::edClaveZHEnter(int slot) {
  NumZH = slot;
  TraeZH(static_cast<int>(edClaveZH[slot - 1]->IntValue()));
  UpdateZH(UserNumber(), slot, KeyLabel(*lblClaveZH[slot - 1], 0));
}

// Works like the zone entry: the group key saved is the one in the label after the lookup, or 0
// when the label is blank.
void EnrollPerfilFotos::edClaveGrupoEnter() {
  TraeGrupo(static_cast<int>(edClaveGrupo->IntValue()));
  UpdateGrupo(UserNumber(), KeyLabel(*lblClaveGrupo, 0));
}

void EnrollPerfilFotos::btnBuscarZHClick(int slot) {
  // Set before the picker opens, because the picker gets this object and a TraeZH call made on it
  // fills the slot named by NumZH.
  NumZH = slot;
  const ZonaHorariaPicker* picker = FindZonaHorariaPicker();
  if (!picker) {
    ui::ShowMessage(kNotAvailable);
    return;
  }
  const employees::PickerResult result = (*picker)(perfilHost_, reglas_.opcion, *this, btnBuscarZH[slot - 1]);
  ui::ProcessMessages();
  // A key the lookup refused is also followed by a save, with whatever the label then holds;
  // closing the picker without handing back a key writes nothing.
  if (HandedBack(result)) UpdateZH(UserNumber(), slot, KeyLabel(*lblClaveZH[slot - 1], 0));
}

void EnrollPerfilFotos::btnBuscarGrupoClick() {
  const GrupoPicker* picker = FindGrupoPicker();
  if (!picker) {
    ui::ShowMessage(kNotAvailable);
    return;
  }
  const employees::PickerResult result = (*picker)(perfilHost_, reglas_.opcion, *this, btnBuscarGrupo);
  ui::ProcessMessages();
  // As with the zones, the key is read from the label after the picker has closed, and only when
  // it handed one back.
  if (HandedBack(result)) UpdateGrupo(UserNumber(), KeyLabel(*lblClaveGrupo, 0));
}

// Shows a slot, from 1 to 3, in both the photo page and the data page. A slot without a photo
// sends empty data, so the previous picture does not stay on show.
void EnrollPerfilFotos::ShowPhoto(int slot) {
  const std::optional<PhotoBytes>& photo = photos_[slot - 1];
  imgFotoActiva->SetData(photo ? *photo : PhotoBytes{});
  imgFotoDatos->SetData(photo ? *photo : PhotoBytes{});
  lblFotoActiva->SetCaption("Foto Activa: " + std::to_string(slot));
}

// The caption written by ShowPhoto is where the active slot is kept: "Foto Activa: 2" gives 2. A
// missing colon, a text that is no number or a slot outside 1 to 3 gives 1, so the result can be
// used as an index after subtracting 1.
int EnrollPerfilFotos::FotoActivaMostrada() const {
  const std::string caption = lblFotoActiva->Caption();
  const auto colon = caption.rfind(':');
  const int slot = colon == std::string::npos ? 1 : zkem::WholeNumber(Trim(caption.substr(colon + 1))).value_or(1);
  return slot >= 1 && slot <= 3 ? slot : 1;
}

void EnrollPerfilFotos::TraeFoto(int id) {
  // The previous user's photos and thumbnails go first, so slots not filled below stay empty.
  photos_ = {};
  for (ui::Image* image : imgFoto) image->Clear();
  StoredPhotos stored;
  try {
    stored = ReadPhotos(perfilHost_.state.Session(), id);
    perfilHost_.state.Session().commit();
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraStamp() + "|Enroll|Formato de foto no soportado. Use JPG|ID: " + std::to_string(id) +
                    "|Error" + e.what());
  }
  for (int i = 0; i < 3; ++i) {
    if (!stored.fotos[i]) continue;
    // A stored picture that is not a JPEG is logged and skipped; the other slots still load.
    if (!IsJpeg(*stored.fotos[i])) {
      EscribeBitacora(BitacoraStamp() + "|Enroll|Formato de foto no soportado. Use JPG|ID: " + std::to_string(id) +
                      "|Errorla foto no es un JPEG");
      continue;
    }
    photos_[i] = stored.fotos[i];
    imgFoto[i]->SetData(*photos_[i]);
  }
  // Only 1 to 3 name a slot. For any other number both large pictures are emptied and the caption
  // falls back to 1, even if a thumbnail was loaded.
  if (stored.fotoActiva >= 1 && stored.fotoActiva <= 3) {
    ShowPhoto(stored.fotoActiva);
    return;
  }
  imgFotoActiva->Clear();
  imgFotoDatos->Clear();
  lblFotoActiva->SetCaption("Foto Activa: 1");
}

// Writes or empties one photo slot. A blank file name leaves bytes unset, which is how
// mnuBorrarFotoClick removes a photo; a named file that is missing or cannot be opened returns
// false before the database is touched.
bool EnrollPerfilFotos::UpdateFoto(int id, const std::string& fotoFile, int fotoActiva) {
  std::optional<PhotoBytes> bytes;
  if (!Trim(fotoFile).empty()) {
    if (!std::filesystem::exists(fotoFile)) return false;
    bytes = ReadFileBytes(fotoFile);
    if (!bytes) return false;
  }
  soci::session& db = perfilHost_.state.Session();
  return EnTransaccion(db, "MarvekEnroll", "Error al actualizar la foto del usuario",
                       [&] { WritePhoto(db, id, fotoActiva, bytes); });
}

bool EnrollPerfilFotos::UpdateFotoActiva(int id, int fotoActiva) {
  soci::session& db = perfilHost_.state.Session();
  return EnTransaccion(db, kModule, "Error al actualizar la foto activa del usuario",
                       [&] { WriteActivePhoto(db, id, fotoActiva); });
}

// Loads the chosen file into the slot, shows it and makes it the active one on screen. It is
// stored only when a user is loaded, and UpdateFoto then reads the file again from its path.
void EnrollPerfilFotos::btnFotoClick(int slot) {
  const auto file = ui::OpenFileDialog("", {{"All", {"*.jpg", "*.jpeg"}},
                                            {"JPEG Image File", {"*.jpg"}},
                                            {"JPEG Image File", {"*.jpeg"}}});
  if (!file || !std::filesystem::exists(*file)) return;
  photos_[slot - 1] = ReadFileBytes(*file);
  imgFoto[slot - 1]->SetData(photos_[slot - 1].value_or(PhotoBytes{}));
  ShowPhoto(slot);
  if (UserNumber() > 0) UpdateFoto(UserNumber(), *file, slot);
}

void EnrollPerfilFotos::imgFotoClick(int slot) {
  // Choosing a thumbnail also makes it the active photo, which is stored when there is a user.
  ShowPhoto(slot);
  if (UserNumber() > 0) UpdateFotoActiva(UserNumber(), slot);
}

void EnrollPerfilFotos::mnuBorrarFotoClick() {
  const int id = UserNumber();
  if (id <= 0) return;
  const int slot = FotoActivaMostrada();
  // The photo is gone for good once the column is emptied: ask first.
  if (ui::AskYesNo("¿Desea borrar la Foto " + std::to_string(slot) + " del usuario " + std::to_string(id) + "?",
                   "Marvek Server", ui::Answer::No, ui::MessageKind::Information) != ui::Answer::Yes)
    return;
  // The window changes only after the database has accepted the deletion, so a failed one leaves
  // the photo on show.
  if (!UpdateFoto(id, "", slot)) return;
  photos_[slot - 1].reset();
  imgFoto[slot - 1]->Clear();
  ShowPhoto(slot);
}

void EnrollPerfilFotos::mnuGuardarComoClick() {
  const auto file =
      ui::SaveFileDialog("", {{"JPEG Image File", {"*.jpg"}}, {"JPEG Image File", {"*.jpeg"}}});
  // Checked before the stream is opened, so cancelling or having no picture neither creates nor
  // truncates a file.
  if (!file || imgFotoActiva->Empty()) return;
  std::ofstream out(*file, std::ios::binary);
  const PhotoBytes& bytes = imgFotoActiva->Data();
  // The bytes go out exactly as the picture holds them, with no new JPEG compression.
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace marvek::zkteco
