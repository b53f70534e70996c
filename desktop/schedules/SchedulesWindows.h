// Registers the schedule, calendar, plan and holiday windows with the main window's navigation.
#pragma once

namespace marvek {

void RegisterSchedulesWindows();

}  // namespace marvek
