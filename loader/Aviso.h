// What the loader reports: each line goes to the text log and, since the
// loader runs from a console or a scheduler, to standard error as well.
#pragma once

#include <string>

namespace marvek {

// Logs the time stamp, "|" and the text.
void Avisa(const std::string& texto);
// Logs the text as it stands, without a time stamp.
void AvisaSinFecha(const std::string& texto);
// Outside input cut to a length that keeps a report line readable.
std::string Recorta(const std::string& texto);

}  // namespace marvek
