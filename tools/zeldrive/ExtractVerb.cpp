// zeldrive extract ARCHIVE FOLDER: what the browser does to show an archive as a folder. The
// archive's entries go into FOLDER/<archive's file name>; the files written and the problems met
// are listed, their control bytes written as escapes.
#include "Verbs.h"

#include "archive/ace/Ace.h"
#include "archive/arj/Arj.h"
#include "archive/cab/Cab.h"
#include "archive/lha/Lha.h"
#include "base/SafeFile.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace zel::drive {

namespace {

using Extractor
    = Result<archive::Extraction> (*)(const std::filesystem::path&, const std::filesystem::path&);

struct ArchiveKind
{
    std::string_view extension;
    Extractor extract;
};

const std::array archiveKinds{
    ArchiveKind{".cab", archive::unCAB_extract},
    ArchiveKind{".ims", archive::unCAB_extract},
    ArchiveKind{".lzh", archive::unLZH_extract},
    ArchiveKind{".lha", archive::unLZH_extract},
    ArchiveKind{".ace", archive::unACE_extract},
    ArchiveKind{".arj", archive::unARJ_extract},
};

} // namespace

int extractVerb(const Arguments& arguments, const core::Settings&)
{
    const std::filesystem::path source = arguments[0];
    const std::string extension = lowerExtension(source);
    for (const ArchiveKind& kind : archiveKinds) {
        if (kind.extension != extension)
            continue;
        auto extraction = kind.extract(source, arguments[1]);
        if (!extraction) {
            std::fprintf(stderr, "%s\n", escaped(extraction.message()).c_str());
            return 1;
        }
        for (const auto& file : extraction->files)
            std::printf("%s\n", escaped(file.native()).c_str());
        for (const auto& problem : extraction->problems)
            std::fprintf(stderr, "%s\n", escaped(problem).c_str());
        return extraction->problems.empty() ? 0 : 1;
    }
    std::fprintf(
        stderr, "not an archive that can be extracted: %s\n", escaped(source.native()).c_str());
    return 1;
}

} // namespace zel::drive
