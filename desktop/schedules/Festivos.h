// TfraFestivos ("Festivos"): the holiday window, a tabbed child of the main
// window: the stored holidays by year, the official ones of a year by rule,
// the unofficial commemorative days of a year to pick from, and single
// special days. Each button's writes go in one transaction.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DateTime.h"
#include "ui/Ui.h"

namespace marvek {

class MainState;

// "Oficial", "No Oficial", "Especial"; "?" for any other code.
std::string TipoFestivoTexto(int tipo);

class TfraFestivos : public ui::Form {
 public:
  explicit TfraFestivos(MainState& state);

  ui::DateEdit* dtFecha = nullptr;
  ui::Edit* edDescripcion = nullptr;
  ui::Button* btnEspeciales = nullptr;
  ui::NumberEdit* seYearOficiales = nullptr;
  ui::Button* btnOficiales = nullptr;
  ui::NumberEdit* seYearNoOficiales = nullptr;
  ui::Grid* cxNoOficiales = nullptr;
  ui::CheckBox* cbSel = nullptr;
  ui::Button* btnNoOficiales = nullptr;
  ui::GroupedGrid* cxFestivos = nullptr;
  ui::Menu* pmFestivos = nullptr;
  ui::MenuItem* mnuSuprimir = nullptr;
  ui::Button* btnExportaExcel = nullptr;
  ui::Button* btnExportaHTML = nullptr;
  ui::Button* btnExportaTXT = nullptr;
  ui::Button* btnExportaXML = nullptr;

  enum ColFestivos { fcYear, fcFecha, fcDia, fcDescripcion, fcTipo };
  enum ColNoOficiales { ncSel, ncFecha, ncDia, ncDescripcion };

  void FormCreate();
  bool OpenData();
  void GeneraNoOficiales(int year);
  void btnOficialesClick();
  void btnNoOficialesClick();
  void btnEspecialesClick();
  void mnuSuprimirClick();
  void cbSelClick();

  struct Festivo {
    DateTime fecha;
    std::string descripcion;
    int tipo = 0;
  };

 private:
  // Saves the days in one transaction; the list follows only a committed save.
  // Gives, for each day, whether its date held a holiday already; empty on failure.
  std::optional<std::vector<bool>> Guarda(const std::vector<Festivo>& dias);
  void PonEnLista(const Festivo& f);
  MainState& state_;
};

}  // namespace marvek
