#pragma once

#include <QQmlEngine>

namespace velvane::VelvaneQmlModule {

// Makes the views of the module "Velvane" loadable in `engine`.
void prepareImports(QQmlEngine& engine);

}  // namespace velvane::VelvaneQmlModule
