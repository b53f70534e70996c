// Time and date boxes take digits right after a click or Tab: the first
// digit typed selects the section under the cursor (the first one after
// Tab), and the box fills section by section from there, as the operator
// types "0930" or "01032026". Tab and Shift+Tab leave the box, as they
// leave every other field.
#pragma once

class QDateTimeEdit;

namespace marvek::ui::qt {

void TypeBySections(QDateTimeEdit* box);

}  // namespace marvek::ui::qt
