// The maker-note modules: where each maker puts its note's IFD, which tables name its entries,
// and how some entries are formatted, expanded or allowed to supersede a standard property.
#pragma once

#include "imaging/exif/ExifReader.h"

#include <string_view>
#include <vector>

namespace zel::exif {

// The module chosen by a `Make` text (compared lower-cased over each prefix), or -1.
int makerIndex(std::string_view make);

// The IFDs of a maker note of `size` bytes whose `MakerNote` value (an offset) is read in
// `context`; empty when the maker has no module or the note's layout is unknown.
std::vector<IfdNode> readMakerNote(
    int maker, uint32_t value, uint32_t size, const IfdContext& context);

// Formats one property of the note's first IFD; may insert children behind it.
void formatMakerProperty(ExifParseResult& result, ExifProperty& property);

} // namespace zel::exif
