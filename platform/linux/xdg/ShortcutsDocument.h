#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/xdg/RecordedShortcuts.h"

namespace velvane::ShortcutsDocument {

// The shortcuts in `document`, a JSON object with a member for each name:
//   {"togglePrivacy": {"key": "h", "modifiers": ["Control", "Alt", "Super"]}, "other": null}
// null is a cleared shortcut; the modifiers are "Control", "Alt", "Shift" and "Super", each at
// most once. None when the document is not of this form.
std::optional<RecordedShortcuts> decode(std::string_view document);

// The shortcuts as such a document; none when a name or key is not UTF-8.
std::optional<std::string> encode(const RecordedShortcuts& shortcuts);

}  // namespace velvane::ShortcutsDocument
