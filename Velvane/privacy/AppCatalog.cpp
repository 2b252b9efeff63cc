#include "Velvane/privacy/AppCatalog.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <numeric>
#include <unordered_set>

namespace velvane::AppCatalog {

namespace {

std::vector<CatalogEntry> withoutDuplicates(std::vector<CatalogEntry> entries) {
    std::unordered_set<std::string> seen;
    seen.reserve(entries.size());
    std::erase_if(entries, [&seen](const CatalogEntry& entry) {
        return !seen.insert(entry.bundleID).second;
    });
    return entries;
}

// Localized and case-insensitive; entries whose names compare equal keep their order. Each
// name's collation key is made once, so that the sort compares bytes, not names.
std::vector<CatalogEntry> sortedByName(std::vector<CatalogEntry> entries) {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(entries.size());
    for (const CatalogEntry& entry : entries) {
        keys.push_back(collator.sortKey(QString::fromStdString(entry.name)));
    }
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        return keys[a].compare(keys[b]) < 0;
    });
    std::vector<CatalogEntry> sorted;
    sorted.reserve(entries.size());
    for (const std::size_t index : order) {
        sorted.push_back(std::move(entries[index]));
    }
    return sorted;
}

// The catalog sorted last, with what it was made from.
struct SortedCatalog {
    QString localeName;
    std::vector<InstalledApplication> installed;
    std::vector<CatalogEntry> entries;
};

std::mutex& sortedCatalogMutex() {
    static std::mutex mutex;
    return mutex;
}

SortedCatalog& sortedCatalog() {
    static SortedCatalog catalog;
    return catalog;
}

std::string fileNameWithoutExtension(const InstalledApplication& application) {
    if (application.location.empty()) {
        return application.bundleID;
    }
    return std::filesystem::path(application.location).stem().string();
}

}  // namespace

std::vector<CatalogEntry> runningApps(Workspace& workspace) {
    std::vector<CatalogEntry> entries;
    for (const AppInstance& instance : workspace.runningApplications()) {
        if (instance.activationPolicy != ActivationPolicy::regular || !instance.bundleID) {
            continue;
        }
        entries.push_back(
            {*instance.bundleID, instance.localizedName.value_or(*instance.bundleID)});
    }
    return sortedByName(withoutDuplicates(std::move(entries)));
}

std::vector<CatalogEntry> catalogOf(const std::vector<InstalledApplication>& installed) {
    std::vector<CatalogEntry> entries;
    entries.reserve(installed.size());
    for (const InstalledApplication& application : installed) {
        const std::string name =
            application.name.empty() ? fileNameWithoutExtension(application) : application.name;
        entries.push_back({application.bundleID, name});
    }
    return sortedByName(withoutDuplicates(std::move(entries)));
}

std::vector<CatalogEntry> installedApps(Workspace& workspace) {
    std::vector<InstalledApplication> installed = workspace.installedApplications();
    const QString localeName = QLocale().name();
    const std::lock_guard lock(sortedCatalogMutex());
    SortedCatalog& last = sortedCatalog();
    if (last.localeName != localeName || last.installed != installed) {
        last.entries = catalogOf(installed);
        last.installed = std::move(installed);
        last.localeName = localeName;
    }
    return last.entries;
}

std::optional<QIcon> icon(Workspace& workspace, const std::string& bundleID) {
    const auto application = workspace.locateApplication(bundleID);
    if (!application || application->icon.empty()) {
        return std::nullopt;
    }
    const QString name = QString::fromStdString(application->icon);
    if (std::filesystem::path(application->icon).is_absolute()) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(application->icon, error)) {
            return std::nullopt;
        }
        return QIcon(name);
    }
    if (!QIcon::hasThemeIcon(name)) {
        return std::nullopt;
    }
    return QIcon::fromTheme(name);
}

}  // namespace velvane::AppCatalog
