// Reaches the session bus past the platform layer.
#include <QDBusConnection>
