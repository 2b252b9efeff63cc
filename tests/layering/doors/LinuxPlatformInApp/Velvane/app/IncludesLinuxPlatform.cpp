// The composition root may build the Linux implementations.
#include "platform/linux/LinuxPlatform.h"
