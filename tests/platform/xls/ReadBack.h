// Reads workbooks back with independent readers: xlrd (through read_xls.py)
// and LibreOffice converting to CSV. Programs start from argument vectors and
// are killed when they outrun their time.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace marvek::test {

// Runs a program, its standard output into a file; returns its exit status (-1 when killed).
int RunProgram(const std::vector<std::string>& argv, const std::string& stdoutFile, int timeoutSeconds);

// Every key=value line that read_xls.py prints for the file (see the script).
std::map<std::string, std::string> ReadWithXlrd(const std::string& xlsPath);
// The length and SHA-256 (hex) of the "Workbook" stream as xlrd's compound-file reader extracts it.
std::string XlrdStreamDigest(const std::string& xlsPath);

// One CSV text per sheet, in sheet order, as LibreOffice shows the cells
// (formatted values), or with the formulas instead of their results.
std::vector<std::string> LibreOfficeCsv(const std::string& xlsPath, const std::vector<std::string>& sheetNames,
                                        bool formulas = false);

// The file converted by LibreOffice with the filter ("xlsx:Calc MS Excel 2007 XML"),
// written under the folder; the path of the converted file, whose extension is given.
std::string LibreOfficeConvert(const std::string& path, const std::string& filter, const std::string& extension,
                               const std::string& folder);

// Rows of fields of a CSV text (double-quoted fields, "" inside them).
std::vector<std::vector<std::string>> ParseCsv(const std::string& text);

}  // namespace marvek::test
