// Registers the attendance windows of this library with the main window's navigation.
#pragma once

namespace marvek {

void RegisterAttendanceWindows();

}  // namespace marvek
