// The fixed tables of MPEG-1 video: the variable-length codes of the macroblock layer and of the
// DCT coefficients, the default intra quantiser matrix and the zigzag scan.
#pragma once

#include <array>
#include <cstdint>

namespace zel::zavi {

struct Vlc
{
    uint32_t code = 0;
    int length = 0;
};

// Macroblock flags, as the macroblock_type codes combine them.
enum MacroblockFlags
{
    MbIntra = 1,
    MbPattern = 2,
    MbBackward = 4,
    MbForward = 8,
    MbQuantiser = 16
};

struct MacroblockTypeCode
{
    int flags;
    Vlc vlc;
};

struct CoefficientCode
{
    int run;
    int level;
    Vlc vlc;
};

extern const std::array<Vlc, 34> addressIncrementCodes; // increments 1 to 33
extern const Vlc addressEscapeCode; // adds 33
extern const std::array<MacroblockTypeCode, 2> macroblockTypeICodes;
extern const std::array<MacroblockTypeCode, 7> macroblockTypePCodes;
extern const std::array<MacroblockTypeCode, 11> macroblockTypeBCodes;
extern const std::array<Vlc, 64> codedBlockPatternCodes; // patterns 1 to 63
extern const std::array<Vlc, 33> motionCodes; // motion_code + 16
extern const std::array<Vlc, 9> dcSizeLuminanceCodes;
extern const std::array<Vlc, 9> dcSizeChrominanceCodes;
extern const std::array<CoefficientCode, 111> coefficientCodes;
extern const Vlc endOfBlockCode;
extern const Vlc coefficientEscapeCode;
extern const std::array<uint8_t, 64> defaultIntraMatrix; // row by row
extern const std::array<uint8_t, 64> zigzagScan;

} // namespace zel::zavi
