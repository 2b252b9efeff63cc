#pragma once

namespace velvane::PipeWireFrameCopies {

// Makes every PipeWire camera source that GStreamer builds in this process hand out copies of
// its frames instead of frames in PipeWire's own memory.
//
// Qt Multimedia (6.4) takes a camera out of its pipeline while the preview and photo branches
// behind it still hold frames, and PipeWire's GStreamer source (0.3.65) unmaps its memory when
// it stops; a branch that then converts or encodes a held frame reads unmapped memory and the
// process crashes inside videoconvert or jpegenc. Copies live in ordinary memory, so stopping
// the camera cannot take them away. Safe to call more than once, from the GUI thread.
void install();

}  // namespace velvane::PipeWireFrameCopies
