/*
 * Draws the finger side of a fingerprint page and turns a finger's stored texts into readable
 * details. A window first builds the hand, which starts with each mark in the free colour, and
 * later repaints it through the array of marks it got back. Nothing here keeps state: the marks
 * and the templates are passed in on each call.
 */
#include "EnrollDedos.h"

#include <algorithm>
#include <vector>

#include "Text.h"

namespace marvek::zkteco {
namespace {

// A stored text is read as lines: the first four go to the info box and the fifth is the template
// itself. Blank text adds nothing, not even the title.
void AppendDetails(const std::string& stored, const std::string& title, bool partial, FingerDetails& details) {
  if (Trim(stored).empty()) return;
  // The USB window reads the text trimmed; the terminal one as stored.
  std::vector<std::string> lines = Split(partial ? Trim(stored) : stored, '\n');
  if (lines.size() < 5 && !partial) return;
  // Padding to five keeps the fixed indexes below valid: a partial text of three lines shows those
  // three, then an empty fourth and an empty template.
  lines.resize(std::max<std::size_t>(lines.size(), 5));
  details.info += title;
  for (int i = 0; i < 4; ++i) details.info += Trim(lines[i]) + "\r\n";
  details.info += "\r\n";
  details.templ += title + Trim(lines[4]) + "\r\n";
}

}  // namespace

ui::Colour FingerFreeColour() { return {135, 206, 235}; }
ui::Colour FingerStoredColour() { return {128, 128, 128}; }
ui::Colour FingerEnrollingColour() { return {128, 0, 0}; }

FingerMarks BuildHand(ui::Control& parent, const std::function<void(int finger)>& onClick) {
  FingerMarks marks{};
  ui::Panel* hand = parent.Add<ui::Panel>("pnlMano", ui::Layout::Row);
  for (int f = 0; f < kFingerCount; ++f) {
    marks[f] = hand->Add<ui::Button>("Shape" + std::to_string(f), std::to_string(f));
    marks[f]->SetHint(FingerNames()[f]);
    marks[f]->SetWidth(36);
    marks[f]->OnClick = [onClick, f] { onClick(f); };
  }
  PaintMarks(marks, FingerFreeColour());
  return marks;
}

void PaintMarks(const FingerMarks& marks, ui::Colour colour) {
  for (ui::Button* mark : marks) mark->SetBackColour(colour);
}

// Paints only the occupied fingers, so a caller that wants old marks gone calls PaintMarks with
// the free colour first.
void MarkStored(const FingerMarks& marks, const StoredFingers& fingers) {
  for (int f = 0; f < kFingerCount; ++f)
    if (!Trim(fingers.template9[f]).empty() || !Trim(fingers.template10[f]).empty())
      marks[f]->SetBackColour(FingerStoredColour());
}

std::pair<ui::Memo*, ui::Memo*> BuildDetailBoxes(ui::Control& page) {
  page.Add<ui::Label>("lblInfo", "Info:");
  ui::Memo* info = page.Add<ui::Memo>("mmDatosDispositivo");
  info->SetReadOnly(true);
  page.Add<ui::Label>("lblTemplate", "Template:");
  ui::Memo* templ = page.Add<ui::Memo>("mmTemplate");
  templ->SetReadOnly(true);
  templ->SetStretch(true);
  return {info, templ};
}

FingerDetails DetailsOf(const std::string& template9, const std::string& template10, bool partial) {
  FingerDetails details;
  AppendDetails(template9, "Algoritmo 9:\r\n", partial, details);
  AppendDetails(template10, "\r\nAlgoritmo 10:\r\n", partial, details);
  return details;
}

}  // namespace marvek::zkteco
