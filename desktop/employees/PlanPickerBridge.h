// The attendance-plan picker of the schedules, opened for the employee
// windows: its hand-back reaches the opener's TraePlan through a small
// receiver, so that both sides keep their own contracts.
#pragma once

#include <string>

#include "Openers.h"
#include "PickerContract.h"

namespace marvek {
class MainState;
}

namespace marvek::employees {

PickerResult AbrePlanes(MainState& state, const std::string& opcion, TraePlanOpener& opener,
                        const ui::Control* pressed = nullptr);

}  // namespace marvek::employees
