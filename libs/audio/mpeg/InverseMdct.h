// The inverse MDCTs of layer III's hybrid filter bank, by fast transforms: 18 values of a long
// block into 36 time values, and 6 values of a short window into 12.
#pragma once

namespace zel::mpeg {

// out[i] = sum of in[k] cos(pi / 72 (2i + 1 + 18)(2k + 1)), i < 36, k < 18.
void inverseMdctLong(const float* in, float* out);

// out[i] = sum of in[stride k] cos(pi / 24 (2i + 1 + 6)(2k + 1)), i < 12, k < 6.
void inverseMdctShort(const float* in, int stride, float* out);

} // namespace zel::mpeg
