// The first rows of a new database: fixed blocks carried as data files, the
// incidence catalogue of the chosen variant, and the blocks generated from
// today's date (dates, holidays, payroll periods, attendance plans). Each
// runs right after its table was created and reports its own failures.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "CreateSchema.h"

namespace marvek::schema {

// One fixed block, by the name of its data file ("Departamentos", "Estados"...):
// one INSERT per row through ExecSchemaStatement.
void InsertRows(SchemaCreator& creator, std::string_view block);
// The same INSERT statements, for a runner of another program (the upgrade).
std::vector<SchemaCreator::Statement> RowStatements(std::string_view block);
// Those of the rows whose first column, a whole-number key, `keep` accepts.
std::vector<SchemaCreator::Statement> RowStatements(std::string_view block, const std::function<bool(int key)>& keep);
// The incidence catalogue of the creator's variant, then keys 100 and 200.
void InsertIncidenceCatalogue(SchemaCreator& creator);
void FillDates(SchemaCreator& creator);
void FillHolidays(SchemaCreator& creator);
// Weekly, fortnightly and monthly periods of the current year.
void BuildPeriods(SchemaCreator& creator);
// The five seeded plans, one per seeded calendar.
void BuildAttendancePlans(SchemaCreator& creator);

}  // namespace marvek::schema
