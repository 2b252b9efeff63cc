#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/DefaultsDatabase.h"
#include "platform/KeyCombination.h"
#include "platform/SystemLog.h"
#include "platform/linux/xdg/RecordedShortcuts.h"

namespace velvane {

// The combinations the user recorded, kept in the preferences as one document that every
// shortcut service of the desktop reads. A damaged document is set aside at the next save.
class RecordedShortcutsFile {
  public:
    static constexpr std::string_view storeKey = "shortcuts.json";

    // Reads the document at once; `store` and `log` must outlive the file.
    RecordedShortcutsFile(DefaultsDatabase& store, SystemLog& log);

    // What the user recorded for `name`: a combination, or none when the user cleared it;
    // `fallback` when the user never changed it.
    std::optional<KeyCombination> combinationFor(const std::string& name,
                                                 const KeyCombination& fallback) const;
    // Keeps `combination` (none to clear) for `name` and saves the document.
    void record(const std::string& name, const std::optional<KeyCombination>& combination);

  private:
    void load();
    void save();

    DefaultsDatabase& store_;
    SystemLog& log_;
    RecordedShortcuts recorded_;
    bool documentDamaged_ = false;
};

}  // namespace velvane
