// TfrmHistoriaLaboral ("Historia Laboral"): the employee's previous jobs in a
// list of 40 numbered rows, stored as numbered rows of HistoriaLaboral.
#pragma once

#include <memory>

#include "NumberedList.h"
#include "PersonnelPage.h"

namespace marvek::employees {

class TfrmHistoriaLaboral : public PersonnelPage {
public:
  explicit TfrmHistoriaLaboral(MainState& state);

  std::unique_ptr<NumberedList> historia;
  ui::Grid* gcHistoriaLaboral = nullptr;

  void CreaColumnas();

protected:
  void Nuevo() override;
  void CargaPagina(soci::session& db, int clave) override;
  void GuardaPagina(soci::session& db, int clave) override;
  const char* DisenoOriginal() const override;
  void DatosReporte(int clave, report::ReportData& data) override;
};

extern const PersonnelPageInfo kHistoriaLaboralInfo;

}  // namespace marvek::employees
