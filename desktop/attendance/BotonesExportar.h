// The four grid exports of a list as a row of buttons: "Exporta Excel",
// "Exporta XML", "Exporta TXT" and "Exporta HTML", each one call of the
// suite's grid export with the list's title.
#pragma once

#include <string>

#include "ui/Ui.h"

namespace marvek {

ui::Panel* AgregaExportaciones(ui::Control& parent, const std::string& name, ui::Grid& grid, std::string titulo);

}  // namespace marvek
