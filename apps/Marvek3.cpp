// Marvek3, the main desktop program.
#include <memory>

#include "AdminWindows.h"
#include "AppPath.h"
#include "AttendanceWindows.h"
#include "Database.h"
#include "EmployeeWindows.h"
#include "FeedingWindows.h"
#include "HikvisionWindows.h"
#include "MainMarvek.h"
#include "PayrollWindows.h"
#include "QtApplication.h"
#include "ReportsWindows.h"
#include "SchedulesWindows.h"
#include "SignInSession.h"
#include "StartApplication.h"
#include "TerminateSignal.h"
#include "ZkHost.h"

int main(int argc, char** argv) {
  marvek::SetAppPathFromCommand(argv[0]);
  marvek::ui::qt::QtApplication application(argc, argv);
  marvek::RegisterAttendanceWindows();
  marvek::RegisterSchedulesWindows();
  marvek::employees::RegisterEmployeeWindows();
  marvek::admin::RegisterAdminWindows();
  marvek::reports::RegisterReportsWindows();
  marvek::payroll::RegisterPayrollWindows();
  marvek::RegisterFeedingWindows();
  marvek::zkteco::RegisterZktecoWindows();
  marvek::hikvision::RegisterHikvisionWindows();
  const marvek::SignIn signIn = marvek::MarvekSignIn();
  return marvek::MarvekMain([&signIn](marvek::TfrmMainMarvek& main) {
    // A logout's SIGTERM leaves as closing the main window does; a window
    // that refuses to close keeps its connection. One that comes while the
    // sign-in's questions still show closes them, and the main window as soon as it shows.
    marvek::KeepConnectionsOnSignals();
    auto endOnceShown = std::make_shared<bool>(false);
    marvek::ui::qt::OnTerminateSignal([&main, endOnceShown] {
      if (main.Visible()) main.Close();
      else *endOnceShown = true;
    });
    if (!signIn(main)) return false;
    if (*endOnceShown) marvek::ui::CurrentBackend().Post([&main] { main.Close(); });
    return true;
  });
}
