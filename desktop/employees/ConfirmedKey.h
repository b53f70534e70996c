// A confirmed-key group: a key box, a select button, a label with the key
// that the last successful lookup accepted and a label with its description.
// Only a successful lookup fills the labels; windows save or hand on the
// label's key, never the box's value.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "ui/Ui.h"

namespace marvek::employees {

// The whole number a key text holds (blanks around ignored); 0 when it holds none.
int KeyOfText(const std::string& text);

struct ConfirmedKeyGroup {
  ui::NumberEdit* edClave = nullptr;
  ui::Button* sbSelecciona = nullptr;
  ui::Label* lblClave = nullptr;
  ui::Label* lblDescripcion = nullptr;

  // The confirmed key; 0 when the label is empty.
  int Key() const;
  // The lookup accepted the key: box and key label take it, the description its text.
  void Confirm(int key, const std::string& description);
  void Clear();

  // Enter in the box runs LOOKUP on the box's number; a save runs it too
  // while the box holds a number the operator changed and no look-up has confirmed.
  void OnLookup(std::function<bool(int)> lookup);
  // The box's number is the record's own (just loaded, or left by a reset):
  // only a number changed after this is the operator's to look up.
  void Settle();
  // The operator changed the box's number and no look-up has confirmed it yet.
  bool Pending() const;
  // A pending box looked up as Enter would; true when box and confirmed key agree afterwards.
  bool ConfirmPending();

  std::function<bool(int)> lookup;
  bool changed = false;  // the box's number moved since it was settled or confirmed
};

// Settle for each group: the numbers the boxes show now are the record's.
void SettleKeys(std::initializer_list<ConfirmedKeyGroup*> groups);

// Each pending box looked up in turn, so that a save never drops a typed key;
// false at the first look-up that fails (it has shown its own message).
bool ConfirmPendingKeys(std::initializer_list<ConfirmedKeyGroup*> groups);

// Builds the group on a row of the parent: caption, box, button, labels.
ConfirmedKeyGroup AddConfirmedKeyGroup(ui::Control& parent, const std::string& caption, const std::string& box,
                                       const std::string& button, const std::string& hint,
                                       const std::string& keyLabel, const std::string& descriptionLabel);

}  // namespace marvek::employees
