// One running copy of a program per user: the first copy holds a named
// local socket; a later copy finds it, asks the first to come to the front
// and is refused. The environment variable MARVEK_INSTANCE names a copy of
// its own (tests run theirs beside the operator's copy).
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace marvek::push::manager {

class SingleInstance {
public:
  // `name` names the program (with MARVEK_INSTANCE, when set, after it); `onAnotherStart` runs (on a thread of its own)
  // in the first copy each time a later copy starts.
  SingleInstance(const std::string& name, std::function<void()> onAnotherStart);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // This is the only copy; false when another one already runs.
  bool First() const { return fd_ >= 0; }

private:
  void Listen();

  int fd_ = -1;
  int wake_[2] = {-1, -1};
  std::function<void()> onAnotherStart_;
  std::thread listener_;
};

}  // namespace marvek::push::manager
