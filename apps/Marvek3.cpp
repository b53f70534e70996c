// Marvek3, the main desktop program.
#include "AppPath.h"
#include "AttendanceWindows.h"
#include "EmployeeWindows.h"
#include "FeedingWindows.h"
#include "QtApplication.h"
#include "SchedulesWindows.h"
#include "SignInSession.h"
#include "StartApplication.h"

int main(int argc, char** argv) {
  marvek::SetAppPathFromCommand(argv[0]);
  marvek::ui::qt::QtApplication application(argc, argv);
  marvek::RegisterAttendanceWindows();
  marvek::RegisterSchedulesWindows();
  marvek::RegisterFeedingWindows();
  marvek::employees::RegisterEmployeeWindows();
  return marvek::MarvekMain(marvek::MarvekSignIn());
}
