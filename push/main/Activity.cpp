#include "main/Activity.h"

#include <exception>
#include <string>
#include <thread>

#include "data/Falla.h"
#include "tools/Bitacora.h"

namespace marvek::push {

ActivityCounter::Scope::Scope(ActivityCounter& counter) : counter_(counter) {
  std::lock_guard<std::mutex> lock(counter_.mutex_);
  ++counter_.count_;
}

ActivityCounter::Scope::~Scope() {
  std::lock_guard<std::mutex> lock(counter_.mutex_);
  --counter_.count_;
  counter_.changed_.notify_all();
}

std::size_t ActivityCounter::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_;
}

bool ActivityCounter::WaitForZero(std::chrono::steady_clock::time_point deadline) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_until(lock, deadline, [this] { return count_ == 0; });
}

void ActivityCounter::RunDetached(std::function<void()> work) {
  auto scope = std::make_shared<Scope>(*this);
  std::thread([scope, work = std::move(work)] {
    try {
      work();
    } catch (const std::exception& e) {
      Bitacora("tarea en segundo plano: " + TextoDeFalla(e));
    } catch (...) {
      Bitacora("tarea en segundo plano: error desconocido");
    }
  }).detach();
}

}  // namespace marvek::push
