#include "platform/linux/xdg/RecordedShortcutsFile.h"

#include "platform/linux/xdg/ShortcutsDocument.h"

namespace velvane {

RecordedShortcutsFile::RecordedShortcutsFile(DefaultsDatabase& store, SystemLog& log)
    : store_(store), log_(log) {
    load();
}

std::optional<KeyCombination> RecordedShortcutsFile::combinationFor(
    const std::string& name, const KeyCombination& fallback) const {
    const auto recorded = recorded_.find(name);
    return recorded != recorded_.end() ? recorded->second : std::optional(fallback);
}

void RecordedShortcutsFile::record(const std::string& name,
                                   const std::optional<KeyCombination>& combination) {
    recorded_.insert_or_assign(name, combination);
    save();
}

void RecordedShortcutsFile::load() {
    if (!store_.contains(storeKey)) {
        return;
    }
    const auto document = store_.data(storeKey);
    auto recorded = document ? ShortcutsDocument::decode(*document) : std::nullopt;
    if (!recorded) {
        documentDamaged_ = true;
        log_.write(
            "Velvane: atajos de teclado ilegibles en shortcuts.json, se usan los "
            "predeterminados");
        return;
    }
    recorded_ = std::move(*recorded);
}

void RecordedShortcutsFile::save() {
    if (documentDamaged_) {
        if (const auto copy = store_.setAside(storeKey)) {
            log_.write("Velvane: atajos de teclado dañados, copia guardada en " + *copy);
        }
    }
    const auto document = ShortcutsDocument::encode(recorded_);
    if (!document || !store_.set(storeKey, *document)) {
        log_.write("Velvane: no se pudieron guardar los atajos de teclado");
        return;
    }
    documentDamaged_ = false;
}

}  // namespace velvane
