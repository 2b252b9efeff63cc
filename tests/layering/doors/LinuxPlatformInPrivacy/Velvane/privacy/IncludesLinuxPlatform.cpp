// Reaches an implementation past the platform interfaces.
#include "platform/linux/x11/X11Workspace.h"
