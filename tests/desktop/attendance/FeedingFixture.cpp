/*
 * Connects and signs in the shared state, then releases the window before disconnecting.
 */
#include "FeedingFixture.h"

namespace marvek::test {

FeedingTest::FeedingTest() {
  main_ = ConnectMainState(state_, Db().Params());
  state_.TraeUsuario(state_.gLogin);
}

FeedingTest::~FeedingTest() {
  main_.reset();
  state_.Disconnect();
}

}  // namespace marvek::test
