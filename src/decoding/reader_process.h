#pragma once

#include "decoding/picture_faults.h"
#include "decoding/pixel_rows.h"
#include "decoding/reader_sandbox.h"

#include <cstdint>

// The steps both picture readers take around their decoding: the one that decodes JPEG, PNG
// and GIF itself, and the one it hands every other picture to. Each reader decodes the picture
// file on its standard input and writes the result to its standard output
// (decoded_picture_wire.h). The window starts one for every picture, so a decoder that crashes,
// hangs or swallows memory takes only that process with it, and one that a picture subverts finds
// itself in a sandbox (reader_sandbox.h).

namespace molvara {

// Ends with the window that started it, keeps nothing else of the window's but its standard
// input, output and error, and widens the pipe to the window. False when the window named by
// "--parent PID" is already gone.
bool beginReading(int argc, char** argv);

// Bounds the reader's CPU time and, beside the picture file's mapping, its memory.
void limitReaderResources(std::int64_t mappedBytes);

// "--shown WxH": the largest part of a picture the window can show, in pixels; the rest is not
// sent. Without it (run by hand) the whole picture is.
PixelSize shownArea(int argc, char** argv);

// Shuts the reader in. A reader that cannot answers so, with the reason, and ends.
void shutReaderIn(ReaderConfinement confinement);

// The answers (decoded_picture_wire.h): a refusal, with the size it names if any; or a header,
// the rows' bytes, perhaps in parts, and an end that says whether all of them were decoded.
bool sendRefusal(PictureFault fault, PixelSize size = {}, SandboxFailure sandbox = SandboxFailure::None);
bool sendHeader(PixelSize size, PixelFormat format);
bool sendBytes(const unsigned char* bytes, std::int64_t count);
bool sendEnd(PictureFault fault);
// Header, rows and end at once, for rows decoded whole.
bool sendRows(PixelSize size, PixelFormat format, const unsigned char* rows);

} // namespace molvara
