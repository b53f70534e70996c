// The employee credential (report key -1): the employee's data set as the
// stored design reads it ("frxDBDataset", the company in "Empresa"), the
// built-in design with the Code 128 bar code of the key, and the report
// filled with the stored design when there is one.
#pragma once

#include <optional>
#include <string>

#include "DataSet.h"
#include "FilledReport.h"

namespace marvek {
class MainState;
}

namespace marvek::employees {

extern const char* const kDisenoCredencial;

// The credential data of the key; none when the employee does not exist. Throws on a failed read.
std::optional<report::ReportData> TraeCredencial(MainState& state, int clave);

// The report filled from the data (the stored design of key -1, else the built-in one).
report::FilledReport CredencialReport(MainState& state, const report::ReportData& data);

}  // namespace marvek::employees
