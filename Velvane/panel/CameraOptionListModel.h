#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

#include <QtQml/qqmlregistration.h>

#include "Velvane/devices/camera/CameraListEntry.h"
#include "Velvane/panel/SettingsModel.h"

namespace velvane {

// The camera picker of the Permissions tab: the default option (value "") and then the cameras
// that were available when the list was last read, in their order. A row's roles are value and
// name. The stored choice is shown; when it names a camera that is not in the list, the picker
// shows no option and the choice stays stored until the user picks another.
class CameraOptionListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings window makes the camera picker's list.")
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum class Role { value = Qt::UserRole + 1, name };

    using Cameras = std::function<std::vector<CameraListEntry>()>;

    CameraOptionListModel(SettingsModel& settings, Cameras availableCameras,
                          QObject* parent = nullptr);

    // Takes the cameras available now.
    Q_INVOKABLE void reload();
    // Stores the option's camera, or none for the default option.
    Q_INVOKABLE void choose(int row);

    // The row of the stored choice; -1 when it is a camera not in the list.
    int currentIndex() const;
    int count() const { return static_cast<int>(cameras_.size()) + 1; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void currentIndexChanged();
    void countChanged();

  private:
    SettingsModel& settings_;
    Cameras availableCameras_;
    std::vector<CameraListEntry> cameras_;
};

}  // namespace velvane
