// The push server's attendance calculation: takes a batch of tab-separated
// attendance records of one terminal and registers each new punch.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "DateTime.h"
#include "data/SettingsFile.h"

namespace marvek::push {

class ConnectionPool;

// Processes one batch of the terminal with that serial, on the calling task.
// Batches of different employees run at once; a batch waits while another
// holds one of its employees. The batch runs in one transaction, committed
// every porTransaccion punches and at its end, each punch under a savepoint:
// a punch that fails takes back only its own writes. A record that can never
// be stored is logged and skipped. A lock conflict with another program
// commits what is done and looks at the punch again in a new transaction. A
// failure that passes (connection, lock conflicts without end) or a failed
// commit stops the batch and the answer is false, so that the terminal sends
// the batch again (punches already committed are skipped then). True only
// when every record was looked at and the last commit succeeded; the summary
// row is written in both cases.
// A batch still waiting for its turn when clienteSeFue answers true is
// dropped without any work (false, no summary row): its terminal has gone.
bool ProcesaChecadas(ConnectionPool* db, const std::string& ip, const std::string& serial, const std::string& datos,
                     bool verbose, const std::function<bool()>& clienteSeFue = {},
                     int porTransaccion = kChecadasPorTransaccion);
// Processes the stored test batch test/test_checada.dat.
void ProcesaChecadasTest(ConnectionPool* db, int porTransaccion = kChecadasPorTransaccion);

// One attendance record: field 0 the employee, 1 the time, 3 the kind, 8 the temperature.
struct Checada {
  int claveEmpleado = 0;
  std::optional<DateTime> checada;  // none when the record holds no punch time
  int tipoChecada = 0;
  std::string temperatura;
  std::string rechazo;  // why the record can never be stored, or empty
};
Checada decodeRecord(std::string_view record);

// Writes the batch as tmp/QZ_<n>.dat for the console loader; the error, or empty.
std::string SaveChecadas(const std::string& ip, const std::string& serial, const std::string& datos);

}  // namespace marvek::push
