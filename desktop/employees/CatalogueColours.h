// The two colours of a catalogue row (departments, incidence codes): a
// background and a text colour stored as the six one-byte columns Red,
// Green, Blue, FontRed, FontGreen, FontBlue. Lists paint the cell of the
// column captioned "Descripción Corta" in them.
#pragma once

#include <vector>

#include "ListColumns.h"
#include "ui/Ui.h"

namespace marvek::employees {

struct RowColours {
  ui::Colour back = ui::kWhite;
  ui::Colour font = ui::kBlack;
  bool operator==(const RowColours&) const = default;
};

// The six colour columns, in their stored order.
inline constexpr const char* kColourColumns[] = {"Red", "Green", "Blue", "FontRed", "FontGreen", "FontBlue"};

// The list's columns followed by the six colour columns, hidden.
std::vector<ListColumn> WithHiddenColours(std::vector<ListColumn> columns);

// The row's colours from its six columns found by name; white on black text when a column is missing.
RowColours ColoursOfRow(const ui::Grid& grid, int row);
RowColours ColoursOfValues(const ui::Value& red, const ui::Value& green, const ui::Value& blue,
                           const ui::Value& fontRed, const ui::Value& fontGreen, const ui::Value& fontBlue);
// OnCustomDrawCell of such a list.
void PaintShortDescription(const ui::Grid& grid, int row, int column, ui::CellStyle& style);
// The colour sample panel shows the colours, and back.
void ShowColours(ui::Control& sample, const RowColours& colours);
RowColours SampleColours(const ui::Control& sample);

// Lets the operator choose the sample's colours in the colour chooser; true
// and the sample changed only when the operator accepted.
bool ChooseColours(ui::Control& sample);

}  // namespace marvek::employees
