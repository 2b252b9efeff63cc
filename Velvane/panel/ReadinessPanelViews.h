#pragma once

#include <QQmlEngine>
#include <QUrl>

#include "Velvane/panel/ReadinessPanelModel.h"

namespace velvane::ReadinessPanelViews {

// Makes the panel's views loadable in `engine` and gives them the pictures `model` serves.
void prepareEngine(QQmlEngine& engine, ReadinessPanelModel& model);

// The views, each to be given the model as its `viewModel`.
QUrl meetingReadinessView();
QUrl testShareView();

}  // namespace velvane::ReadinessPanelViews
