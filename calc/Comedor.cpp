// The two small stores beside the calculation: canteen punches and temperatures.
#include <soci/soci.h>

#include "CalculaAsistencia.h"
#include "Clock.h"
#include "Fallos.h"

namespace marvek {

namespace {

// The read's moment is the program's, as the window that lists today's reads takes it, not the server's.
const char* const kInsertComedor =
    "Insert Into ChecadasComedor (NumChecadaComedor, ID, Fecha, Serial, Modelo, IP, Estacion, FechaLectura) "
    "Values (Gen_ID(NumChecadaComedor, 1), :ID, :Fecha, :Serial, :Modelo, :IP, :Estacion, :FechaLectura)";
const char* const kTemperatura = "Update Checadas Set Temperatura = :Temperatura Where ID = :ID and Fecha = :Fecha";

}  // namespace

void CalculaAsistencia::InsertChecadaComedor(int id, const TRecordTerminal& t, const DateTime& fecha) {
  OperacionPropia("|Update Asistencia Comedor|Error: ", "|Update Asistencia Comedor|Error: |", [&] {
    Prepara(kInsertComedor, {Dato::Int, Dato::Fecha, Dato::Texto, Dato::Texto, Dato::Texto, Dato::Int, Dato::Fecha})
        .Int(0, id)
        .Fecha(1, fecha)
        .Cadena(2, t.Serial)
        .Cadena(3, t.Modelo)
        .Cadena(4, t.IP)
        .Int(5, t.Estacion)
        .Fecha(6, Now())
        .Ejecuta();
  });
}

void CalculaAsistencia::UpdateTemperatura(int id, const std::string& temperatura, const DateTime& fecha) {
  OperacionPropia("|Update Temperatura|Error: ", "|Update Temperatura|Error: |", [&] {
    Prepara(kTemperatura, {Dato::Texto, Dato::Int, Dato::Fecha}).Cadena(0, temperatura).Int(1, id).Fecha(2, fecha).Ejecuta();
  });
}

}  // namespace marvek
