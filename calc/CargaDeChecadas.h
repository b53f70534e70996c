// One run of many punches on an engine (a punch file, a terminal's download,
// a re-processing): while it lasts the engine reads each employee's plan and
// each plan's shifts of a date once, and every punch joins one transaction,
// committed every PorTransaccion punches and at Confirma. Each punch runs in a
// savepoint of its own: one that fails is undone alone and the run goes on.
// Employees' row locks are taken in ascending key order, as every program
// takes them: a punch of an employee below one the transaction holds commits
// what is done first. An employee's row lock, once taken, is held to the
// commit: the run asks the database whether a punch is stored only until it
// has read the employee's stored minutes around it, and notes what it stores.
// A lock conflict with another program commits what is done and tries the
// punch again in a new transaction.
//
// What the run stored is only durable once Confirma returned: acknowledge
// (delete a file, mark a download) after it, never before.
#pragma once

#include <stdexcept>

namespace marvek {

class CalculaAsistencia;

class Settings;

// The punches committed in one transaction: [Checadas] PorTransaccion of the
// settings file (the program folder's when none is given); a missing or bad
// value gives 40.
inline constexpr int kChecadasPorTransaccionPredeterminadas = 40;
int ChecadasPorTransaccion();
int ChecadasPorTransaccion(const Settings& settings);

class CargaDeChecadas {
public:
  explicit CargaDeChecadas(CalculaAsistencia& motor, int porTransaccion = ChecadasPorTransaccion());
  // Commits what is done when Confirma was not reached (a road stopped by an
  // error keeps what it stored before it, as with a commit per punch); a
  // failure then is logged.
  ~CargaDeChecadas();
  CargaDeChecadas(const CargaDeChecadas&) = delete;
  CargaDeChecadas& operator=(const CargaDeChecadas&) = delete;

  // Commits every punch registered so far. Throws FalloConfirmacion (logged)
  // when it or an earlier commit of the run failed: punches since the last
  // good commit are lost. A run inside another leaves the commit to the outer one.
  void Confirma();

private:
  CalculaAsistencia& motor_;
  bool propia_;  // false inside another run on the same engine
};

// A stretch of work made of several runs, each committing on its own (a
// re-processing, employee by employee): the plans are read once in all of it.
class PlanesDeLaCorrida {
public:
  explicit PlanesDeLaCorrida(CalculaAsistencia& motor);
  ~PlanesDeLaCorrida();
  PlanesDeLaCorrida(const PlanesDeLaCorrida&) = delete;
  PlanesDeLaCorrida& operator=(const PlanesDeLaCorrida&) = delete;

private:
  CalculaAsistencia& motor_;
};

}  // namespace marvek
