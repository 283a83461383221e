// Zwma: a PCM WAV file encoded as Windows Media Audio (WMA version 2 in an ASF file), with the
// file attributes and output format given as command-line style options:
//   -i WAV  -o WMA  [-b kbit/s] [-n channels] [-s rate] [-t music|speech]
//   [-a name string|dword|binary value] ...
// The first argument is the caller's name and is skipped.
#pragma once

#include "base/Result.h"

#include <functional>
#include <string>
#include <vector>

namespace zel::audio {

// Called with the kilobytes of the WAV's samples done and in all; false stops the encoding.
using WmaProgress = std::function<bool(uint64_t kilobytes, uint64_t total)>;

// At most this many attributes are taken; more are refused.
constexpr int maxWmaAttributes = 20;

// Encodes; nothing is left at the target when the options, the WAV or the encoding fail.
Status WAVtoWMA(const std::vector<std::string>& arguments, const WmaProgress& progress = {});

} // namespace zel::audio
