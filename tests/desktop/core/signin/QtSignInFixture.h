// The sign-in fixture for tests that drive the real Qt widgets on the
// offscreen platform: one application per test and a registry folder of its
// own, so the tab position of one test never reaches another.
#pragma once

#include "QtApplication.h"
#include "SignInFixture.h"
#include "registry/Registry.h"

namespace marvek::test {

class QtSignInFixture : public SignInTest {
 protected:
  QtSignInFixture() { SetRegistryFolder(dir_.File("config")); }
  ~QtSignInFixture() override { ResetRegistryFolder(); }

 private:
  static inline int argc_ = 1;
  static inline char program_[] = "marvek_qt_tests";
  static inline char* argv_[] = {program_, nullptr};

 protected:
  ui::qt::QtApplication app{argc_, argv_};
};

}  // namespace marvek::test
