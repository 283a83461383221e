// Facts of a Windows Media (ASF) file that FFmpeg's reader does not hold against the file: the
// length it states and the data packets, each of one fixed size, that follow its header.
#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdint>

namespace zel::media::module {

// The length in bytes that the file properties state, 0 when the file states none: a file
// shorter than that lost its end, even where its last packet ends cleanly.
uint64_t statedAsfBytes(AVIOContext* bytes);

// The place of the first data packet that does not begin as a packet does, -1 when every packet
// does or the file is no ASF file of fixed packets. FFmpeg's reader skips such a packet with all
// that it held and goes on without an error.
int64_t damagedAsfPacket(AVIOContext* bytes);

} // namespace zel::media::module
