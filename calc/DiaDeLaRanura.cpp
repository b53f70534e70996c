#include "DiaDeLaRanura.h"

#include <algorithm>

#include "TRecordTerminal.h"

namespace marvek {
namespace {

const DateTime* HoraDeLaRanura(const FilaDia& row, int slot) {
  switch (slot) {
    case tipo_checada::kEntrada: return &row.Entrada;
    case tipo_checada::kEntradaComida: return &row.EntradaComida;
    case tipo_checada::kSalida: return &row.Salida;
    case tipo_checada::kSalidaComida: return &row.SalidaComida;
    default: return nullptr;
  }
}

}  // namespace

std::optional<int> DiaConocidoDeLaRanura(const std::vector<FilaDia>& leidas, int slot, const DateTime& planeada) {
  if (slot < tipo_checada::kEntrada || slot > tipo_checada::kSalidaComida) return std::nullopt;
  const auto leida = [&](const DateTime& fecha) {
    return std::any_of(leidas.begin(), leidas.end(), [&](const FilaDia& r) { return r.Fecha.DatePart() == fecha; });
  };
  const DateTime dia = planeada.DatePart();
  if (!leida(dia) || !leida(dia.AddDays(-1))) return std::nullopt;
  int numero = 0;
  for (const FilaDia& r : leidas) {
    if (!r.EsDia() || *HoraDeLaRanura(r, slot) != planeada || r.NumAsistencia == numero) continue;
    // Which of two the database would give is its own choice.
    if (numero != 0) return std::nullopt;
    numero = r.NumAsistencia;
  }
  return numero;
}

}  // namespace marvek
