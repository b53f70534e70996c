/*
 * Converts a catalogue row's six colour values into a background and text pair, from loose values
 * or from a grid row, and carries that pair to list cells and to the sample panel. The panel
 * itself holds the current choice, which the chooser edits and SampleColours reads back.
 */
#include "CatalogueColours.h"

#include <algorithm>

#include "SelectColor.h"

namespace marvek::employees {
namespace {

// A value that isn't numeric gives the fallback; numbers are clamped, so 300 becomes 255 and -5
// becomes 0.
std::uint8_t Byte(const ui::Value& v, std::uint8_t fallback) {
  if (!ui::IsNumeric(v)) return fallback;
  return static_cast<std::uint8_t>(std::clamp<long long>(ui::ValueToInt(v), 0, 255));
}

}  // namespace

std::vector<ListColumn> WithHiddenColours(std::vector<ListColumn> columns) {
  for (const char* c : kColourColumns) columns.push_back({c, c, false});
  return columns;
}

RowColours ColoursOfValues(const ui::Value& red, const ui::Value& green, const ui::Value& blue,
                           const ui::Value& fontRed, const ui::Value& fontGreen, const ui::Value& fontBlue) {
  return {{Byte(red, 255), Byte(green, 255), Byte(blue, 255)}, {Byte(fontRed, 0), Byte(fontGreen, 0), Byte(fontBlue, 0)}};
}

RowColours ColoursOfRow(const ui::Grid& grid, int row) {
  // A column not found leaves its entry empty, so that component takes its fallback.
  ui::Value v[6];
  for (int i = 0; i < 6; ++i) {
    const int column = grid.ColumnIndex(kColourColumns[i]);
    if (column >= 0) v[i] = grid.Cell(row, column);
  }
  return ColoursOfValues(v[0], v[1], v[2], v[3], v[4], v[5]);
}

void PaintShortDescription(const ui::Grid& grid, int row, int column, ui::CellStyle& style) {
  // Matched by caption, so renaming that caption in a list definition stops the painting.
  if (column != grid.ColumnByCaption("Descripción Corta")) return;
  const RowColours colours = ColoursOfRow(grid, row);
  style.back = colours.back;
  style.font = colours.font;
}

void ShowColours(ui::Control& sample, const RowColours& colours) {
  sample.SetBackColour(colours.back);
  sample.SetFontColour(colours.font);
}

RowColours SampleColours(const ui::Control& sample) {
  return {sample.BackColour().value_or(ui::kWhite), sample.FontColour().value_or(ui::kBlack)};
}

bool ChooseColours(ui::Control& sample) {
  TfrmSelectColor chooser;
  chooser.SetPlacement(ui::Placement::CentreMainForm);
  // The chooser gets the panel itself, before it is shown.
  chooser.pnlC = &sample;
  chooser.TomaColores(sample);
  return chooser.ShowModal() == ui::ModalResult::Ok;
}

}  // namespace marvek::employees
