#pragma once

#include <functional>

#include "core/Preferences.h"

namespace velvane {

// A two-way binding to one field of the settings' record, for a control: reading gives the
// field, writing changes it and saves the record at once.
template <typename Value>
struct PreferenceBinding {
    std::function<Value()> get;
    std::function<void(Value)> set;
};

}  // namespace velvane
