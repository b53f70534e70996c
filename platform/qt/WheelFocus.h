// Boxes that change their value with the mouse wheel (spin boxes, time and
// date boxes, combos) take the wheel only while they have the keyboard
// focus; otherwise it goes on to what holds them, so that scrolling a long
// form never changes a value under the pointer. Neither does the wheel give
// them the focus.
#pragma once

class QWidget;

namespace marvek::ui::qt {

void WheelOnlyWhenFocused(QWidget* box);

}  // namespace marvek::ui::qt
