#include "Velvane/panel/CameraOptionListModel.h"

#include <algorithm>
#include <utility>

namespace velvane {

CameraOptionListModel::CameraOptionListModel(SettingsModel& settings, Cameras availableCameras,
                                             QObject* parent)
    : QAbstractListModel(parent),
      settings_(settings),
      availableCameras_(std::move(availableCameras)) {
    connect(&settings_, &SettingsModel::prefsChanged, this,
            &CameraOptionListModel::currentIndexChanged);
    // The default option's name is in the window's language.
    connect(&settings_, &SettingsModel::prefsChanged, this,
            [this] { emit dataChanged(index(0), index(0), {static_cast<int>(Role::name)}); });
}

void CameraOptionListModel::reload() {
    std::vector<CameraListEntry> cameras =
        availableCameras_ ? availableCameras_() : std::vector<CameraListEntry>{};
    if (cameras == cameras_) {
        return;
    }
    beginResetModel();
    cameras_ = std::move(cameras);
    endResetModel();
    emit countChanged();
    emit currentIndexChanged();
}

void CameraOptionListModel::choose(int row) {
    if (row < 0 || row >= count()) {
        return;
    }
    settings_.setSelectedCameraID(
        row == 0 ? QString()
                 : QString::fromStdString(cameras_[static_cast<std::size_t>(row - 1)].id));
}

int CameraOptionListModel::currentIndex() const {
    const QString selected = settings_.selectedCameraID();
    if (selected.isEmpty()) {
        return 0;
    }
    const auto found = std::find_if(
        cameras_.begin(), cameras_.end(),
        [&](const CameraListEntry& c) { return QString::fromStdString(c.id) == selected; });
    return found == cameras_.end() ? -1 : static_cast<int>(found - cameras_.begin()) + 1;
}

int CameraOptionListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant CameraOptionListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const int row = index.row();
    const bool isDefault = row == 0;
    const CameraListEntry* camera =
        isDefault ? nullptr : &cameras_[static_cast<std::size_t>(row - 1)];
    switch (static_cast<Role>(role)) {
        case Role::value:
            return isDefault ? QString() : QString::fromStdString(camera->id);
        case Role::name:
            return isDefault ? settings_.text(QStringLiteral("defaultOption"))
                             : QString::fromStdString(camera->name);
    }
    return {};
}

QHash<int, QByteArray> CameraOptionListModel::roleNames() const {
    return {{static_cast<int>(Role::value), "value"}, {static_cast<int>(Role::name), "name"}};
}

}  // namespace velvane
