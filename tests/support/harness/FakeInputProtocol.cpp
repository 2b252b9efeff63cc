// The fake input protocol's interface definitions, as wayland-scanner writes them in C, built
// as C++: the client header first gives them external linkage.
#include "fake-input-client-protocol.h"
#include "fake-input-protocol.c"
