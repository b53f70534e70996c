// The calculation engine: one punch of one employee becomes part of an
// attendance day. One engine object serves one connection and keeps its
// statements prepared for every punch it registers.
//
// Each RegistraChecada is one transaction: the punch, its day, the automatic
// exit it may cause, the sanctions and the planned days of its date commit
// together, or nothing is written when any of them fails. During a run
// (CargaDeChecadas) the punches share the run's transaction instead, each in
// a savepoint of its own that undoes it alone.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CalendarioFechas.h"
#include "CargaDeChecadas.h"
#include "DateTime.h"
#include "DeteccionHorario.h"
#include "MinutosDia.h"
#include "PlanesLeidos.h"
#include "Sentencia.h"
#include "SentenciasPreparadas.h"
#include "THorario.h"
#include "TRecordTerminal.h"
#include "TransaccionPorLotes.h"

namespace soci {
class session;
}

namespace marvek {

struct FilaDia;

// What became of a punch offered to RegistraChecadaNueva.
// NoGuardada: the engine refused it (a date outside the calendar, a date without plan), and logged why.
enum class ResultadoRegistro { Nueva, YaGuardada, NoGuardada, Fallida };

class CalculaAsistencia {
public:
  // Uses the standard schedule detection unless another is given.
  explicit CalculaAsistencia(soci::session& sql, std::unique_ptr<DeteccionHorario> deteccion = nullptr);
  ~CalculaAsistencia();
  CalculaAsistencia(const CalculaAsistencia&) = delete;
  CalculaAsistencia& operator=(const CalculaAsistencia&) = delete;

  // Registers one punch. Failures go to the text log; a failure rolls back
  // everything this call wrote. Only a detection variant that passes its
  // failures on makes this throw (after the rollback). True when the punch was stored.
  bool RegistraChecada(int claveEmpleado, const TRecordTerminal& terminal, const DateTime& checada, int origen);
  // Registers the punch unless the employee has one stored in that minute:
  // the check and the registration share one transaction that holds the
  // employee's turn, so two programs loading the same punches at once store
  // each one once. A failed registration is logged and undone.
  ResultadoRegistro RegistraChecadaNueva(int claveEmpleado, const TRecordTerminal& terminal, const DateTime& checada,
                                         int origen);
  // A punch on a date with neither a day nor a planned shift is dropped, unless
  // this is set: then it is kept as not valid, and the date without plan is logged.
  void GuardaChecadasSinHorario(bool guarda) { guardaSinHorario_ = guarda; }

  // Runs work as one transaction that every registration and write of this
  // engine inside it joins; any failure rolls all of it back and passes on.
  void EnUnaTransaccion(const std::function<void()>& work) { EnTransaccion(work); }

  // A stored punch of the employee lies in the same minute.
  bool ExisteChecada(int id, const DateTime& checada);
  // Canteen punches are only stored, never calculated.
  void InsertChecadaComedor(int id, const TRecordTerminal& terminal, const DateTime& fecha);
  // Writes the temperature onto the punch stored at exactly that time.
  void UpdateTemperatura(int id, const std::string& temperatura, const DateTime& fecha);
  // Recomputes a day from an adjusted schedule record, in its own transaction.
  void CalculaDia(const TTiempoExtra& extra, int numAsistencia, const THorario& horario);

  // Day creation and look-ups, also used by the detection variants and other windows.
  void InitAsistencia(int claveEmpleado, const THorario& horario, const DateTime& fecha);
  bool InsertHorario(int claveEmpleado, int clavePlan, const DateTime& fecha);
  void InsertAsistenciaModificado(int claveEmpleado, const THorario& horario, const DateTime& fecha);
  bool ExisteDiaAsistencia(int claveEmpleado, int claveHorario, const DateTime& fecha);
  int ExisteDia(int claveEmpleado, int tipo, const DateTime& fecha);

  // The employee's plan; during a run, read once.
  PlanEmpleado PlanDelEmpleado(int claveEmpleado) { return planes_.DelEmpleado(claveEmpleado); }
  // During a run, before a stretch of its punches (a file's next lines): commits what is done and takes
  // these employees' locks in ascending key order, so that the stretch's punches, in whatever order they
  // come, share one transaction. Throws the database's error.
  void TomaEmpleados(const std::vector<int>& claves);
  // Whether a run of many punches (CargaDeChecadas) is on.
  bool EnCarga() const { return lote_.has_value(); }

  // The prepared statement of a fixed text, prepared on first use.
  Sentencia& Prepara(const std::string& texto, const std::vector<Dato>& parametros,
                     const std::vector<Dato>& columnas = {});
  // The connection's prepared statements, for the routines both engines share.
  SentenciasPreparadas& Sentencias() { return sentencias_; }

private:
  friend class CargaDeChecadas;
  friend class PlanesDeLaCorrida;
  // Runs f as one punch of the run: in a savepoint of the run's transaction.
  void EnPuntoDelLote(const std::function<void()>& f);

  struct Contexto;
  // True when the punch was stored.
  bool Registra(int claveEmpleado, const TRecordTerminal& terminal, const DateTime& checada, int origen);
  // Registra, knowing whether the punch's minute holds a stored punch (none: not known), so that
  // storing the punch needn't ask again; in a run, a punch it stores in that minute is noted there.
  bool RegistraSabiendo(std::optional<bool> guardada, int claveEmpleado, const TRecordTerminal& terminal,
                        const DateTime& checada, int origen);
  std::vector<FilaDia> LeeDias(int claveEmpleado, const DateTime& checada);
  bool ColocaNormal(Contexto& c, const FilaDia& fila);
  int ColocaAbierto(Contexto& c, const FilaDia& fila, int numeroFila);
  void Detecta(int claveEmpleado, const DateTime& checada);
  // Runs f, which first takes the employee's turn, in a transaction of its
  // own (in a run: in its savepoint); starts again when another program's
  // transaction got in between. False when it failed (logged and rolled back).
  bool EnTurnoDelEmpleado(int claveEmpleado, const std::function<void()>& f);
  // Takes the employee's turn and tells whether a punch is stored in the punch's minute; none when the
  // employee doesn't exist.
  std::optional<bool> BuscaChecada(int claveEmpleado, const DateTime& checada);
  // Whether the run's transaction knows a punch of the employee stored in that minute; none when it doesn't know.
  std::optional<bool> MinutoDelLote(int claveEmpleado, const DateTime& checada);
  // Runs f in a transaction of its own, or inside the registration that is running.
  void EnTransaccion(const std::function<void()>& f);
  // A write that stands alone: its own transaction, its failure logged under the labels and kept here.
  void OperacionPropia(const std::string& etiquetaDb, const std::string& etiquetaOtro,
                       const std::function<void()>& f);
  bool ValidaDiaSiguiente(int claveEmpleado, const DateTime& checada);
  // InsertHorario, told which shifts of the date are known to have their day already.
  bool InsertHorario(int claveEmpleado, int clavePlan, const DateTime& fecha, const std::vector<int>& horariosConDia);
  void RegistraSalidaAutomatica(Contexto& c, const DateTime& salida);

  // Slot operations.
  void GuardaChecada(bool existe, int claveEmpleado, const DateTime& checada, int tipo,
                     const TRecordTerminal& terminal);
  void UpdateAsistencia(int claveEmpleado, const DateTime& checada, int slot, int numAsistencia,
                        const THorario& horario, const TRecordTerminal& terminal, const TTiempoExtra& extra,
                        bool festivo, bool vacaciones);
  void UpdateAbierto(int claveEmpleado, int numAsistencia, const DateTime& checada, int slot,
                     const DateTime& registroEntrada, int tipoDia, int tipoFestivo, const TTiempoExtra& extra,
                     const TRecordTerminal& terminal);
  void InsertAbierto(int claveEmpleado, const DateTime& checada, const THorario& horario, int tipoDia,
                     const TRecordTerminal& terminal);
  void NoValida(int claveEmpleado, const DateTime& checada, const TRecordTerminal& terminal);
  void UpdateHorarioDeComidaAbierto(int numAsistencia, const DateTime& entradaComida, const DateTime& salidaComida);
  void InsertAsistencia(int claveEmpleado, const THorario& horario, int slot, const DateTime& checada);

  // Late-arrival sanctions.
  void AplicaRetardos(int claveEmpleado, const TRetardos& retardos, const DateTime& checada);
  TPeriodo CalculaPeriodos(int tipoPeriodo, const DateTime& fecha);
  int NumRetardos(int claveEmpleado, const TPeriodo& periodo);
  void InsertFaltaPorRetardos(int claveEmpleado, const TPeriodo& periodo, int numeroDeRetardos);
  void SuprimeIncidenciasPorRetardos(int claveEmpleado, const TPeriodo& periodo);
  void UpdateIncidenciaRetardos(int claveEmpleado, int numAsistencia, const DateTime& entrada);
  bool JustificaRetardo(int claveIncidencia);
  const std::string& Login();

  soci::session& sql_;
  std::unique_ptr<DeteccionHorario> deteccion_;
  SentenciasPreparadas sentencias_;
  PlanesLeidos planes_{sentencias_};
  CalendarioFechas calendario_;
  std::optional<std::string> login_;
  bool enTransaccion_ = false;
  bool guardaSinHorario_ = false;
  int anidadas_ = 0;  // automatic exits registered inside the current punch
  // The minute of the punch being registered, while it is known whether a punch is stored in it.
  struct MinutoConocido {
    int ClaveEmpleado;
    DateTime Minuto;
    bool Guardada;
    bool Es(int claveEmpleado, const DateTime& minuto) const {
      return ClaveEmpleado == claveEmpleado && Minuto == minuto;
    }
  };
  std::optional<MinutoConocido> minuto_;
  // The days the punch being registered created (its automatic exit included): nothing in a punch
  // deletes a day, so the planned days of its date needn't ask for them. Forgotten when the punch
  // ends, stored or rolled back.
  struct DiaCreado {
    int ClaveEmpleado;
    int ClaveHorario;
    DateTime Fecha;
  };
  std::vector<DiaCreado> creados_;
  int registros_ = 0;  // registrations running: the punch and its automatic exit
  void AnotaDiaCreado(int claveEmpleado, int claveHorario, const DateTime& fecha);
  std::vector<int> HorariosConDia(int claveEmpleado, const std::vector<FilaDia>& filas, const DateTime& fecha) const;
  std::optional<TransaccionPorLotes> lote_;  // the transaction of a run of punches
};

}  // namespace marvek
