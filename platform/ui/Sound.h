// The system's default sound, for the events a person should hear about
// without looking (a long run that ended, new rows in a watched log).
#pragma once

namespace marvek::ui {

void Beep();

}  // namespace marvek::ui
