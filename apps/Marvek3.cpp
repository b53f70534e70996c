// Marvek3, the main desktop program.
#include "AppPath.h"
#include "QtApplication.h"
#include "SignInSession.h"
#include "StartApplication.h"
#include "ZkHost.h"

int main(int argc, char** argv) {
  marvek::SetAppPathFromCommand(argv[0]);
  marvek::ui::qt::QtApplication application(argc, argv);
  marvek::zkteco::RegisterZktecoWindows();
  return marvek::MarvekMain(marvek::MarvekSignIn());
}
