// Profile files: a text parsed in both ways of keeping line breaks, written out again and parsed
// once more; the second reading must give the same text.
#include "base/ProfileFile.h"

#include <cstdlib>

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto lineBreaks :
        {ProfileFile::LineBreaks::Escaped, ProfileFile::LineBreaks::Flattened}) {
        const ProfileFile profile = ProfileFile::parse(text, lineBreaks);
        for (const std::string& section : profile.sections())
            for (const std::string& name : profile.names(section))
                (void)profile.integer(section, name);
        const std::string written = profile.text();
        if (ProfileFile::parse(written, lineBreaks).text() != written)
            std::abort();
    }
    return 0;
}
