// The vacation-rule picker belongs to the administration windows, which sit
// above the employee windows that open it: they reach it through this slot,
// filled when the administration windows are registered.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Openers.h"
#include "PickerContract.h"

namespace marvek {
class MainState;
}

namespace marvek::employees {

using RulePicker =
    std::function<PickerResult(MainState&, const std::string& opcion, TraeReglaOpener&, const ui::Control* pressed)>;

void SetRulePicker(RulePicker picker);
// The picker's result; nullopt when no picker is installed.
std::optional<PickerResult> AbreReglas(MainState& state, const std::string& opcion, TraeReglaOpener& opener,
                                       const ui::Control* pressed = nullptr);

}  // namespace marvek::employees
