// Reaches the display past the platform layer.
#include <xcb/xcb.h>
