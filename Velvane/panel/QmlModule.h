#pragma once

#include <QQmlEngine>

// The QML module "Velvane", as every window that shows its views needs it.
namespace velvane::QmlModule {

// Makes the module's views loadable in `engine` and gives them the symbol and brand images.
void prepareEngine(QQmlEngine& engine);

// Gives `engine` this provider under `id`, replacing an earlier one; the engine owns it.
void replaceProvider(QQmlEngine& engine, const char* id, QQmlImageProviderBase* provider);

}  // namespace velvane::QmlModule
