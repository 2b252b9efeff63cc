#include "Velvane/privacy/PrivacyModeJournal.h"

#include "core/PrivacyModeRecordCodec.h"

namespace velvane {

PrivacyModeJournal::PrivacyModeJournal(DefaultsDatabase& state) : state_(state) {}

std::optional<PrivacyModeRecord> PrivacyModeJournal::load() {
    if (!state_.contains(recordKey)) {
        return std::nullopt;
    }
    const std::optional<std::string> document = state_.data(recordKey);
    if (auto record = document ? PrivacyModeRecordCodec::decode(*document) : std::nullopt) {
        return record;
    }
    // Kept for whoever looks into what went wrong, since the next save replaces it.
    if (const auto location = state_.setAside(recordKey); location && onDamagedRecordSetAside) {
        onDamagedRecordSetAside(*location);
    }
    return std::nullopt;
}

void PrivacyModeJournal::save(const PrivacyModeRecord& record) {
    if (const auto document = PrivacyModeRecordCodec::encode(record)) {
        state_.set(recordKey, *document);
    }
}

}  // namespace velvane
