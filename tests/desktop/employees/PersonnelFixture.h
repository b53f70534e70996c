// What the tests of the personnel pages share: the employees' fixture with a
// fixed clock, SQL run as the administrator, the last box shown, and a
// page's report turned into text with pdftotext.
#pragma once

#include <cstdlib>
#include <string>

#include "Clock.h"
#include "EmployeesFixture.h"
#include "PersonnelPage.h"

namespace marvek::test {

class PersonnelTest : public EmployeesTest {
protected:
  // The main window keeps its connection open; the pages borrow it.
  PersonnelTest() {
    SetClock(DateTime::FromParts(2024, 7, 20, 14, 30));
    state_.ConnectDB();
  }
  ~PersonnelTest() override { ResetClock(); }

  void Exec(const std::string& sql) {
    *admin_ << sql;
    admin_->commit();
  }
  std::string LastMessage() const {
    const auto texts = ui.MessageTexts();
    return texts.empty() ? std::string() : texts.back();
  }
  // The page's report of the loaded employee as text.
  std::string ReportText(employees::PersonnelPage& page) {
    const std::string pdf = dir_.File("reporte.pdf"), txt = dir_.File("reporte.txt");
    if (!page.ReportePdf(pdf)) return "<sin reporte>";
    const std::string command = "pdftotext -layout '" + pdf + "' '" + txt + "'";
    if (std::system(command.c_str()) != 0) return "<pdftotext falló>";
    return dir_.Read("reporte.txt");
  }
  // A trigger that makes inserts into the table fail when the column holds the value.
  void FailInsertsWhere(const std::string& table, const std::string& column, const std::string& value) {
    Exec("Create Exception EFalla 'falla de prueba'");
    Exec("Create Trigger TFalla For " + table + " Before Insert As Begin If (New." + column + " = '" + value +
         "') Then Exception EFalla; End");
  }
};

}  // namespace marvek::test
