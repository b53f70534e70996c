// The report data that the personnel pages share: the employee query
// ("frxDBDatasetDatosPersonales": the employee with position, state,
// department, plan and the computed texts, and the page's own columns when
// it has a one-row table), list queries turned into data sets, the report
// variables, and the built-in "Datos Generales" page every design begins with.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "DataSet.h"
#include "SqlCommand.h"

namespace soci {
class session;
}

namespace marvek {
class MainState;
}

namespace marvek::employees {

inline constexpr const char* kDatasetDatosPersonales = "frxDBDatasetDatosPersonales";

// A toolkit value as a report value (moments become dates).
report::Value ReportValue(const ui::Value& value);

// One selected expression and the field name the designs know it by.
using ReportColumn = std::pair<std::string, std::string>;

// Runs the query (its select list is built from the columns) and names the data set.
report::DataSet QueryDataSet(soci::session& db, const std::string& name, const std::vector<ReportColumn>& columns,
                             const std::string& fromAndWhere, int clave);

// The employee query's columns, and its FROM and WHERE parts with the page's extra joins (E is Empleados).
const std::vector<ReportColumn>& EmployeeReportColumns();
std::string EmployeeReportFrom(const std::string& extraJoins);
// Adds the field "Foto" (the active photo; empty when none or not a JPEG) to the employee data set.
void AddEmployeePhoto(soci::session& db, int clave, report::ReportData& data);

// Empresa, Version and UserName.
void SetReportVariables(const MainState& state, report::ReportData& data);

// A CASE over a code column giving its texts; codes beyond the list give the fallback.
std::string CodeText(const std::string& column, const std::vector<std::string>& texts, const std::string& fallback);
// "Si" when the column is 1, else "No".
std::string YesNoText(const std::string& column);

// The design's start and its "Datos Generales" page, for the built-in designs.
std::string DisenoDatosGenerales(const std::string& reportName);

}  // namespace marvek::employees
