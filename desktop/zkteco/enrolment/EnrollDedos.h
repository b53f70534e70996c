// What the fingerprint pages of both enrolment windows share: the hand with
// one mark per finger and its colours, and the details of a finger's stored
// texts in the "Info:" and "Template:" boxes.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "TerminalUser.h"
#include "TerminalUserRecord.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

using FingerMarks = std::array<ui::Button*, kFingerCount>;

ui::Colour FingerFreeColour();
ui::Colour FingerStoredColour();
ui::Colour FingerEnrollingColour();

// The marks Shape0 ... Shape9 in a row of the parent; a click hands over the finger.
FingerMarks BuildHand(ui::Control& parent, const std::function<void(int finger)>& onClick);
void PaintMarks(const FingerMarks& marks, ui::Colour colour);
// Gray for every finger that holds a template of either algorithm; the others as they are.
void MarkStored(const FingerMarks& marks, const StoredFingers& fingers);

// The read-only boxes "Info:" (mmDatosDispositivo) and "Template:" (mmTemplate), in this order.
std::pair<ui::Memo*, ui::Memo*> BuildDetailBoxes(ui::Control& page);

// The "Info:" and "Template:" texts of one finger's two stored texts. With
// `partial` a text of fewer than five lines shows the lines it has (the
// missing ones empty); without, it shows nothing.
struct FingerDetails {
  std::string info;
  std::string templ;
};
FingerDetails DetailsOf(const std::string& template9, const std::string& template10, bool partial);

}  // namespace marvek::zkteco
