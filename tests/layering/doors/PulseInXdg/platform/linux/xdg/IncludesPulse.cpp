// Reaches the sound server from the wrong folder.
#include <pulse/pulseaudio.h>
