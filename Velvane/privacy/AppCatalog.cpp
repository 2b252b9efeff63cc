#include "Velvane/privacy/AppCatalog.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <set>

namespace velvane::AppCatalog {

namespace {

std::vector<CatalogEntry> withoutDuplicates(std::vector<CatalogEntry> entries) {
    std::set<std::string> seen;
    std::erase_if(entries, [&seen](const CatalogEntry& entry) {
        return !seen.insert(entry.bundleID).second;
    });
    return entries;
}

// Localized and case-insensitive; entries whose names compare equal keep their order.
std::vector<CatalogEntry> sortedByName(std::vector<CatalogEntry> entries) {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(),
                     [&collator](const CatalogEntry& a, const CatalogEntry& b) {
                         return collator.compare(QString::fromStdString(a.name),
                                                 QString::fromStdString(b.name)) < 0;
                     });
    return entries;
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

std::vector<CatalogEntry> installedApps(Workspace& workspace) {
    std::vector<CatalogEntry> entries;
    for (const InstalledApplication& application : workspace.installedApplications()) {
        const std::string name =
            application.name.empty() ? fileNameWithoutExtension(application) : application.name;
        entries.push_back({application.bundleID, name});
    }
    return sortedByName(withoutDuplicates(std::move(entries)));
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
