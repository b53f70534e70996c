// The simple controls: labels, buttons, edits, number, date and time edits,
// check boxes, item lists (combo box, radio group, list box), images,
// progress bars and the HTML view. Setting a value from code fires the
// change event as an operator's change does; windows that fill their own
// editors guard their handlers with a flag of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Control.h"
#include "PictureFit.h"

namespace marvek::ui {

class Label : public Control {
public:
  Label(std::string name, std::string caption = {});
};

class Button : public Control {
public:
  Button(std::string name, std::string caption = {});
  // A large image button of a ribbon tab.
  bool Large() const { return large_; }
  void SetLarge(bool large);
  // A drop-down menu (owned by the form); a click pops it up under the button.
  Menu* DropDown() const { return dropDown_; }
  void SetDropDown(Menu* menu) { dropDown_ = menu; }
  // Non-None: a click closes the form with that result after OnClick.
  ModalResult Result() const { return result_; }
  void SetResult(ModalResult result) { result_ = result; }
  // The window's default button: Enter in the window clicks it.
  bool Default() const { return default_; }
  void SetDefault(bool isDefault) { default_ = isDefault; }
  void Click() override;

private:
  bool large_ = false, default_ = false;
  Menu* dropDown_ = nullptr;
  ModalResult result_ = ModalResult::None;
};

class Edit : public Control {
public:
  explicit Edit(std::string name, std::string text = {});
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  // Shows bullets instead of the text.
  bool Password() const { return password_; }
  void SetPassword(bool password);
  // Maximum length in characters; 0 = no limit.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int length) { maxLength_ = length; }
  std::function<void()> OnChange;
  // The operator pressed Enter in the edit.
  std::function<void()> OnEnterKey;

private:
  std::string text_;
  bool readOnly_ = false, password_ = false;
  int maxLength_ = 0;
};

// Several lines of text, edited in place (a design text, a note).
class Memo : public Control {
public:
  explicit Memo(std::string name, std::string text = {});
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  std::function<void()> OnChange;

private:
  std::string text_;
  bool readOnly_ = false;
};

// A number box; whole numbers unless decimals are set.
class NumberEdit : public Control {
public:
  explicit NumberEdit(std::string name, double value = 0);
  double Value() const { return value_; }
  // The whole part of the value.
  long long IntValue() const;
  void SetValue(double value);
  int Decimals() const { return decimals_; }
  void SetDecimals(int decimals) { decimals_ = decimals; }
  double Minimum() const { return min_; }
  double Maximum() const { return max_; }
  void SetRange(double minimum, double maximum);
  std::function<void()> OnChange;
  std::function<void()> OnEnterKey;

private:
  double value_ = 0, min_ = -2147483648.0, max_ = 2147483647.0;
  int decimals_ = 0;
};

class CheckBox : public Control {
public:
  CheckBox(std::string name, std::string caption = {});
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  std::function<void()> OnChange;

private:
  bool checked_ = false;
};

// A fixed list of texts with one selected index (-1 for none).
class ItemList : public Control {
public:
  using Control::Control;
  const std::vector<std::string>& Items() const { return items_; }
  // Replacing the items keeps the index when it still fits, else -1.
  void SetItems(std::vector<std::string> items);
  int ItemIndex() const { return index_; }
  // An index outside the items selects nothing (-1).
  void SetItemIndex(int index);
  // The selected text; empty for none.
  std::string Text() const;
  std::function<void()> OnChange;

private:
  std::vector<std::string> items_;
  int index_ = -1;
};

class ComboBox : public ItemList {
public:
  explicit ComboBox(std::string name, std::vector<std::string> items = {});
};

class RadioGroup : public ItemList {
public:
  RadioGroup(std::string name, std::string caption, std::vector<std::string> items = {});
};

// A list; OnDblClick fires for a double click on an item, after the
// item was selected.
class ListBox : public ItemList {
public:
  explicit ListBox(std::string name, std::vector<std::string> items = {});
};

class DateEdit : public Control {
public:
  explicit DateEdit(std::string name);
  const ui::Date& Date() const { return date_; }
  void SetDate(const ui::Date& date);
  std::function<void()> OnChange;

private:
  ui::Date date_{};
};

class TimeEdit : public Control {
public:
  explicit TimeEdit(std::string name);
  const ui::Time& Time() const { return time_; }
  void SetTime(const ui::Time& time);
  // Shows seconds too.
  bool ShowSeconds() const { return seconds_; }
  void SetShowSeconds(bool seconds) { seconds_ = seconds; }
  std::function<void()> OnChange;

private:
  ui::Time time_{};
  bool seconds_ = false;
};

// A picture from encoded bytes (JPEG, PNG...); empty shows nothing.
class Image : public Control {
public:
  explicit Image(std::string name);
  const std::vector<std::uint8_t>& Data() const { return data_; }
  void SetData(std::vector<std::uint8_t> data);
  void Clear() { SetData({}); }
  bool Empty() const { return data_.empty(); }
  // How the picture sits in its box; stretched to the box unless the window chooses otherwise.
  const PictureModes& Modes() const { return modes_; }
  void SetModes(PictureModes modes);

private:
  std::vector<std::uint8_t> data_;
  PictureModes modes_{.stretch = true};
};

class ProgressBar : public Control {
public:
  explicit ProgressBar(std::string name);
  int Minimum() const { return min_; }
  int Maximum() const { return max_; }
  int Position() const { return position_; }
  void SetRange(int minimum, int maximum);
  void SetPosition(int position);

private:
  int min_ = 0, max_ = 100, position_ = 0;
};

// Shows an HTML file, or nothing.
class HtmlView : public Control {
public:
  explicit HtmlView(std::string name);
  const std::string& File() const { return file_; }
  void Navigate(std::string file);

private:
  std::string file_;
};

}  // namespace marvek::ui
