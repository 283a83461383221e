// The picture-name filter of the CAB and LHA extractors: which entries are worth taking out of an
// archive for the browser, judged by the name's extension and, for extensions that other kinds of
// files share, by the file's first bytes.
#pragma once

#include "archive/shared/Extraction.h"
#include "base/Bytes.h"

#include <string_view>

namespace zel::archive {

enum class NameVerdict
{
    Known,
    NotKnown,
    // Known only when the file's first bytes say so (knownImageContent).
    NeedsContent
};

NameVerdict isKnownImageName(std::string_view name);

// The content test for a name whose verdict is NeedsContent; `head` holds the file's first bytes
// (at least 80 when the file is that long).
bool knownImageContent(std::string_view name, Bytes head);

// Removes the written files whose names needed their content confirmed and whose content does
// not confirm them.
void dropUnconfirmedPictures(Extraction& extraction);

// How many bytes knownImageContent wants to see.
constexpr size_t knownImageHeadSize = 80;

} // namespace zel::archive
