/*
 * Keeps a typed key apart from a confirmed one: the box holds what was typed, the label what a
 * look-up accepted. Typing sets changed, Enter or ConfirmPending runs the look-up, and Confirm or
 * Settle lowers the flag again. A save calls ConfirmPendingKeys first and then reads Key from the
 * label.
 */
#include "ConfirmedKey.h"

#include <charconv>

#include "Text.h"

namespace marvek::employees {

int KeyOfText(const std::string& text) {
  const std::string t = Trim(text);
  int value = 0;
  // The whole trimmed text must be digits with at most a minus sign: 12 gives 12, while 12a, an
  // empty text or a number too large for int give 0.
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  return error == std::errc() && end == t.data() + t.size() ? value : 0;
}

int ConfirmedKeyGroup::Key() const { return KeyOfText(lblClave->Caption()); }

void ConfirmedKeyGroup::Confirm(int key, const std::string& description) {
  edClave->SetValue(key);
  lblClave->SetCaption(std::to_string(key));
  lblDescripcion->SetCaption(description);
  changed = false;
}

void ConfirmedKeyGroup::Clear() {
  lblClave->SetCaption("");
  lblDescripcion->SetCaption("");
}

// Both handlers capture this group's address, so call this once the group is in its final place;
// handlers of a copied group would still act on the old one.
void ConfirmedKeyGroup::OnLookup(std::function<bool(int)> fn) {
  lookup = std::move(fn);
  edClave->OnEnterKey = [this] { lookup(static_cast<int>(edClave->IntValue())); };
  edClave->OnChange = [this] { changed = true; };
}

void ConfirmedKeyGroup::Settle() { changed = false; }

void SettleKeys(std::initializer_list<ConfirmedKeyGroup*> groups) {
  for (ConfirmedKeyGroup* group : groups) group->Settle();
}

// With 7 confirmed, typing 8 is pending; typing 7 again is not, although changed stays true.
bool ConfirmedKeyGroup::Pending() const { return changed && static_cast<int>(edClave->IntValue()) != Key(); }

bool ConfirmedKeyGroup::ConfirmPending() {
  if (!Pending() || !lookup) return true;
  // A look-up that empties the group for a cleared box agrees with it as well as one that confirms.
  lookup(static_cast<int>(edClave->IntValue()));
  return !Pending();
}

bool ConfirmPendingKeys(std::initializer_list<ConfirmedKeyGroup*> groups) {
  for (ConfirmedKeyGroup* group : groups)
    if (!group->ConfirmPending()) return false;
  return true;
}

ConfirmedKeyGroup AddConfirmedKeyGroup(ui::Control& parent, const std::string& caption, const std::string& box,
                                       const std::string& button, const std::string& hint,
                                       const std::string& keyLabel, const std::string& descriptionLabel) {
  ui::Panel* row = parent.Add<ui::Panel>("pnl" + box, ui::Layout::Row);
  ui::Label* title = row->Add<ui::Label>("lbl" + box + "Titulo", caption);
  title->SetWidth(130);
  ConfirmedKeyGroup g;
  g.edClave = row->Add<ui::NumberEdit>(box);
  g.edClave->SetWidth(70);
  g.sbSelecciona = row->Add<ui::Button>(button, "...");
  g.sbSelecciona->SetHint(hint);
  g.lblClave = row->Add<ui::Label>(keyLabel);
  g.lblClave->SetWidth(50);
  g.lblDescripcion = row->Add<ui::Label>(descriptionLabel);
  g.lblDescripcion->SetStretch(true);
  return g;
}

}  // namespace marvek::employees
