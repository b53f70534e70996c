// The picker contract: a picker is a small modal window in which the
// operator chooses a row or fills a filter, and it hands the choice back to
// the window that opened it before it closes. One picker serves many
// openers; it tells them apart by the opener's name (Opcion) and carries a
// fixed chain of the names it knows, each with what it does to that opener.
//
// Here the opener registers itself under its name, and the chain entry of
// that name says, in types, what the opener must offer (an interface of
// Openers.h): registering an opener that lacks it is a programming error and
// throws at once. After the modal loop the opener reads the result and can
// tell a picker closed without a choice from a refused key or from a name
// that the chain does not know.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Openers.h"
#include "ui/Ui.h"

namespace marvek::employees {

enum class PickerResult {
  Cancelled,      // closed without a choice (close box, or nothing chosen yet)
  Accepted,       // handed back and taken by the opener
  Refused,        // handed back, and the opener's lookup refused it
  UnknownOpcion,  // the chain knows no such name: nothing was handed back
};

// What the opener did with a hand-back. StayOpen: the picker stays on
// screen for another choice (a duplicate refused by a data-row writer).
enum class Reply { Accepted, Refused, StayOpen };

inline Reply ReplyOf(bool accepted) { return accepted ? Reply::Accepted : Reply::Refused; }

// One name of a picker's chain and its action on the opener.
template <class Choice>
struct ChainEntry {
  std::string opcion;
  std::function<bool(PickerOpener&)> accepts;  // the opener offers what the action needs
  std::function<Reply(PickerOpener&, const Choice&)> action;
};

// A chain entry whose action needs the interface I of the opener.
template <class I, class Choice>
ChainEntry<Choice> Entry(std::string opcion, std::function<Reply(I&, const Choice&)> action) {
  return {std::move(opcion), [](PickerOpener& o) { return dynamic_cast<I*>(&o) != nullptr; },
          [action = std::move(action)](PickerOpener& o, const Choice& c) { return action(dynamic_cast<I&>(o), c); }};
}

// The key a choice carries.
inline int KeyOf(int key) { return key; }

// A chain entry that calls one lookup of the opener with the chosen key.
template <class Choice, class I>
ChainEntry<Choice> Calls(std::string opcion, bool (I::*lookup)(int)) {
  return Entry<I, Choice>(std::move(opcion),
                          [lookup](I& opener, const Choice& c) { return ReplyOf((opener.*lookup)(KeyOf(c))); });
}

// The picker side of the contract, for a choice of type Choice.
template <class Choice>
class PickerContract {
public:
  using Chain = std::vector<ChainEntry<Choice>>;

  explicit PickerContract(const Chain& chain) : chain_(chain) {}

  // The opener's name and the opener. A known name whose action needs what
  // the opener does not offer throws std::logic_error.
  void SetOpener(std::string opcion, PickerOpener& opener) {
    for (const ChainEntry<Choice>& e : chain_)
      if (e.opcion == opcion && !e.accepts(opener))
        throw std::logic_error("el que abre " + opcion + " no ofrece lo que pide la lista");
    opcion_ = std::move(opcion);
    opener_ = &opener;
  }
  const std::string& Opcion() const { return opcion_; }
  bool Knows(const std::string& opcion) const {
    for (const ChainEntry<Choice>& e : chain_)
      if (e.opcion == opcion) return true;
    return false;
  }
  PickerResult Result() const { return result_; }

  // Runs the chain on the choice: every entry of the opener's name, in
  // chain order. False when the picker must stay open.
  bool HandBack(const Choice& choice) {
    if (!opener_ || !Knows(opcion_)) {
      result_ = PickerResult::UnknownOpcion;
      return true;
    }
    bool close = true, refused = false;
    for (const ChainEntry<Choice>& e : chain_) {
      if (e.opcion != opcion_) continue;
      const Reply reply = e.action(*opener_, choice);
      refused = refused || reply == Reply::Refused;
      close = close && reply != Reply::StayOpen;
    }
    if (close) result_ = refused ? PickerResult::Refused : PickerResult::Accepted;
    return close;
  }

private:
  const Chain& chain_;
  std::string opcion_;
  PickerOpener* opener_ = nullptr;
  PickerResult result_ = PickerResult::Cancelled;
};

// The opener side: places the picker (under the pressed button when given),
// registers the opener under its name, shows the picker modally and frees
// it, handing back the result. A picker is a form with a Contract().
template <class P>
PickerResult OpenPicker(std::unique_ptr<P> picker, const std::string& opcion, PickerOpener& opener,
                        const ui::Control* pressed = nullptr) {
  if (pressed) picker->PlaceBelow(*pressed);
  picker->Contract().SetOpener(opcion, opener);
  picker->ShowModal();
  return picker->Contract().Result();
}

}  // namespace marvek::employees
