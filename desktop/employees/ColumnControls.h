// The controls of a window's plain columns, kept by column name, and the
// typed look-up the windows' accessors share (null for another kind).
#pragma once

#include <map>
#include <string>

#include "ui/Control.h"

namespace marvek::employees {

using ColumnControls = std::map<std::string, ui::Control*>;

template <class T>
T* ControlOf(const ColumnControls& controls, const std::string& column) {
  auto it = controls.find(column);
  return it == controls.end() ? nullptr : dynamic_cast<T*>(it->second);
}

}  // namespace marvek::employees
