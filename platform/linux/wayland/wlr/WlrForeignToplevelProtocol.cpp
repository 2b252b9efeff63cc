// The protocol's interface descriptions as wayland-scanner writes them. The header comes first:
// it declares the interfaces with C linkage, which their definitions then keep.
#include <wlr-foreign-toplevel-management-unstable-v1-client-protocol.h>
#include <wlr-foreign-toplevel-management-unstable-v1-protocol.c>
