#include "Controls.h"

#include <algorithm>
#include <cmath>

#include "Dialogs.h"
#include "Form.h"

namespace marvek::ui {

Label::Label(std::string name, std::string caption) : Control(std::move(name)) { SetCaption(std::move(caption)); }

Button::Button(std::string name, std::string caption) : Control(std::move(name)) { SetCaption(std::move(caption)); }

void Button::SetLarge(bool large) {
  if (Assign(large_, large)) Notify(Change::Look);
}

void Button::Click() {
  if (!OnClick && dropDown_) PopupMenuBelow(*dropDown_, *this);
  Control::Click();
  if (result_ != ModalResult::None)
    if (Form* form = OwnerForm()) form->SetModalResult(result_);
}

Edit::Edit(std::string name, std::string text) : Control(std::move(name)), text_(std::move(text)) {}

void Edit::SetText(std::string text) {
  if (!Assign(text_, std::move(text))) return;
  Notify(Change::Content);
  if (OnChange) OnChange();
}
void Edit::SetReadOnly(bool readOnly) {
  if (Assign(readOnly_, readOnly)) Notify(Change::Look);
}
void Edit::SetPassword(bool password) {
  if (Assign(password_, password)) Notify(Change::Look);
}

Memo::Memo(std::string name, std::string text) : Control(std::move(name)), text_(std::move(text)) {}

void Memo::SetText(std::string text) {
  if (!Assign(text_, std::move(text))) return;
  Notify(Change::Content);
  if (OnChange) OnChange();
}
void Memo::SetReadOnly(bool readOnly) {
  if (Assign(readOnly_, readOnly)) Notify(Change::Look);
}

NumberEdit::NumberEdit(std::string name, double value) : Control(std::move(name)), value_(value) {}

long long NumberEdit::IntValue() const { return static_cast<long long>(std::trunc(value_)); }

void NumberEdit::SetValue(double value) {
  value = std::clamp(value, min_, max_);
  if (!Assign(value_, value)) return;
  Notify(Change::Content);
  if (OnChange) OnChange();
}

void NumberEdit::SetRange(double minimum, double maximum) {
  min_ = minimum;
  max_ = maximum;
  SetValue(value_);
  Notify(Change::Look);
}

CheckBox::CheckBox(std::string name, std::string caption) : Control(std::move(name)) {
  SetCaption(std::move(caption));
}

void CheckBox::SetChecked(bool checked) {
  if (!Assign(checked_, checked)) return;
  Notify(Change::Content);
  if (OnChange) OnChange();
}

void ItemList::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  const bool indexLost = index_ >= static_cast<int>(items_.size());
  if (indexLost) index_ = -1;
  Notify(Change::Content);
  if (indexLost && OnChange) OnChange();
}

void ItemList::SetItemIndex(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) index = -1;
  if (!Assign(index_, index)) return;
  Notify(Change::Content);
  if (OnChange) OnChange();
}

std::string ItemList::Text() const { return index_ < 0 ? std::string() : items_[index_]; }

ComboBox::ComboBox(std::string name, std::vector<std::string> items) : ItemList(std::move(name)) {
  SetItems(std::move(items));
}

RadioGroup::RadioGroup(std::string name, std::string caption, std::vector<std::string> items)
    : ItemList(std::move(name)) {
  SetCaption(std::move(caption));
  SetItems(std::move(items));
}

ListBox::ListBox(std::string name, std::vector<std::string> items) : ItemList(std::move(name)) {
  SetItems(std::move(items));
}

DateEdit::DateEdit(std::string name) : Control(std::move(name)) {}

void DateEdit::SetDate(const ui::Date& date) {
  if (!Assign(date_, date)) return;
  Notify(Change::Content);
  if (OnChange) OnChange();
}

TimeEdit::TimeEdit(std::string name) : Control(std::move(name)) {}

void TimeEdit::SetTime(const ui::Time& time) {
  if (!Assign(time_, time)) return;
  Notify(Change::Content);
  if (OnChange) OnChange();
}

Image::Image(std::string name) : Control(std::move(name)) {}

void Image::SetData(std::vector<std::uint8_t> data) {
  data_ = std::move(data);
  Notify(Change::Content);
}

void Image::SetModes(PictureModes modes) {
  if (Assign(modes_, modes)) Notify(Change::Look);
}

ProgressBar::ProgressBar(std::string name) : Control(std::move(name)) {}

void ProgressBar::SetRange(int minimum, int maximum) {
  min_ = minimum;
  max_ = std::max(minimum, maximum);
  position_ = std::clamp(position_, min_, max_);
  Notify(Change::Content);
}

void ProgressBar::SetPosition(int position) {
  if (Assign(position_, std::clamp(position, min_, max_))) Notify(Change::Content);
}

HtmlView::HtmlView(std::string name) : Control(std::move(name)) {}

void HtmlView::Navigate(std::string file) {
  file_ = std::move(file);
  Notify(Change::Content);
}

}  // namespace marvek::ui
