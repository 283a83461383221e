// Options of the LAME MP3 encoder and where its program lies. The "plug\LAME" group of the
// settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct LameOptions
{
    static constexpr std::string_view key = "plug\\LAME";
    static std::span<const Field<LameOptions>> fields();

    int algorithm = 0;
    int average_bit_encoding = 0;
    int bitrate = 0;
    int copyright = 0;
    int disable_ath = 0;
    int disable_reservoir = 0;
    int disable_short_blocks = 0;
    int disable_temporal = 0;
    int downmix = 0;
    int error_protection = 0;
    int fast_mode = 0;
    int full_bandwidth = 0;
    int high_quality = 0;
    int joint = 0;
    int lower_ath = 0;
    int lowpass = 0;
    int max_vbr = 0;
    int non_original = 0;
    int preset = 0;
    int short_blocks = 0;
    std::string path;
};

} // namespace zel::core
