// Which employees' punches are being calculated. A batch takes the keys of
// all its employees before its first punch and keeps them to its end, so two
// batches of one employee never work on the same days at once, while batches
// of different employees run side by side. Keys are taken in ascending
// order, so two batches waiting for each other's keys cannot block for ever.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace marvek::push {

class TurnosEmpleados {
public:
  // The keys held by one batch; given back when it ends.
  class Turno {
  public:
    Turno(TurnosEmpleados& turnos, std::vector<int> claves) : turnos_(turnos), claves_(std::move(claves)) {}
    ~Turno() { turnos_.Devuelve(claves_); }
    Turno(const Turno&) = delete;
    Turno& operator=(const Turno&) = delete;

  private:
    TurnosEmpleados& turnos_;
    std::vector<int> claves_;
  };

  // Waits until every key is free and holds them; repeated keys count once.
  // None, with nothing held, when abandonado answers true while waiting (the
  // batch's terminal has gone and will send it again).
  std::optional<Turno> Toma(std::vector<int> claves, const std::function<bool()>& abandonado = {});

private:
  void Devuelve(const std::vector<int>& claves);

  std::mutex mutex_;
  std::condition_variable libre_;
  std::set<int> ocupadas_;
};

}  // namespace marvek::push
