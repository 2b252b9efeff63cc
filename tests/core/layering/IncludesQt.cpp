// Compiled with exactly the core's settings; the build must stop at this include.
#include <QObject>

#include "core/Localizer.h"
