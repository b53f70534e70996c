/*
 * Holds one replaceable function that opens the rule picker, and forwards calls to it once it is
 * set.
 */
#include "RulePickerSlot.h"

#include <utility>

namespace marvek::employees {
namespace {

// A local static is built on first use, so it exists whenever SetRulePicker runs.
RulePicker& Installed() {
  static RulePicker picker;
  return picker;
}

}  // namespace

void SetRulePicker(RulePicker picker) { Installed() = std::move(picker); }

std::optional<PickerResult> AbreReglas(MainState& state, const std::string& opcion, TraeReglaOpener& opener,
                                       const ui::Control* pressed) {
  // Calling an empty std::function would throw std::bad_function_call.
  if (!Installed()) return std::nullopt;
  return Installed()(state, opcion, opener, pressed);
}

}  // namespace marvek::employees
