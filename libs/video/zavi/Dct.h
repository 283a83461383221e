// The 8x8 transforms of the video encoder: the forward DCT in 16-bit integers (the default) or in
// double precision, and the separable integer inverse DCT that the reconstruction shares with
// every decoder, accurate to the limits of IEEE 1180.
#pragma once

#include <cstdint>

namespace zel::zavi {

using Block = int16_t[64]; // row by row

void forwardDctInteger(int16_t* block);
void forwardDctFloat(int16_t* block);
// Input coefficients within -2048..2047; output limited to -256..255.
void inverseDct(int16_t* block);

} // namespace zel::zavi
