/*
 * Connects the state to the engine's database; the window goes before disconnecting.
 */
#include "MotorFixture.h"

namespace marvek::test {

MotorTest::MotorTest() { main_ = ConnectMainState(state_, base.Db().Params()); }

MotorTest::~MotorTest() {
  main_.reset();
  state_.Disconnect();
}

}  // namespace marvek::test
