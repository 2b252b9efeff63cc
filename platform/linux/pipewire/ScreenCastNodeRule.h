#pragma once

#include <spa/utils/dict.h>

// Which PipeWire nodes produce a screen cast, by their properties. A property whose value is
// empty counts as missing; properties may be missing altogether (null).
//
// A producer is a node whose media.class is "Stream/Output/Video" (a program sending its
// pictures into PipeWire) or "Video/Source" (what the desktop portals publish for a screen cast:
// GNOME's meta-screen-cast-src, KDE's kwin-screencast-*, the wlroots portal's xdpw-stream-*),
// unless its other properties say it is something else:
// - a device.api: the node stands for hardware (v4l2, libcamera), a camera or capture card;
// - media.role "Camera": a camera, also a virtual one, says so;
// - media.role "Movie" or "Music": media playback. Video players draw into a window and send
//   only their sound to PipeWire, as a Stream/Output/Audio, which is no producer anyway; one
//   that sends its pictures into PipeWire too is told apart only by the role it sets, those
//   PipeWire gives playback (pipewire-pulse maps PulseAudio's "video" and "music" to them).
//   Screen casts set no role, or "Screen".
// A video stream without a role (GStreamer's pipewiresink sets none unless told) counts as a
// screen cast: missing a shared screen costs more than hiding the private applications once too
// often.
namespace velvane::ScreenCastNodeRule {

// Whether the media class is one of a producer's. The registry shows a node with only a few of
// its properties (media.class and media.role, not device.api), so this picks the nodes worth
// reading in full.
bool hasProducerClass(const spa_dict* properties);

// Whether all of a node's properties make it a producer.
bool isProducer(const spa_dict* properties);

}  // namespace velvane::ScreenCastNodeRule
