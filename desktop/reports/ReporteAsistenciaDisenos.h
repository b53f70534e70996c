// The attendance report's built-in designs: the general report (-4) and the
// attendance cards with (-5) and without (-6) the employee's photo.
#pragma once

#include <string>

namespace marvek::reports {

const std::string& DisenoAsistenciaNormal();
const std::string& DisenoTarjetaConFoto();
const std::string& DisenoTarjetaSinFoto();

}  // namespace marvek::reports
