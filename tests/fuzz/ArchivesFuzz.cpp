// Archives: the CAB, LHA, ACE and ARJ extractors, chosen by the input's extension line, taking
// every entry of the archive into the scratch folder.
#include "FuzzInput.h"

#include "archive/ace/Ace.h"
#include "archive/arj/Arj.h"
#include "archive/cab/Cab.h"
#include "archive/lha/Lha.h"

#include <filesystem>

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto input = fuzz::splitNamed(data, size);
    if (!input)
        return 0;
    const auto everything = [](const std::string&) { return true; };
    const std::string& extension = input->extension;
    const std::filesystem::path archive = fuzz::writeScratch("archive" + extension, input->file);
    const std::filesystem::path out = fuzz::scratchFolder() / "out";
    std::filesystem::create_directory(out);
    if (extension == ".cab")
        (void)archive::extractCab(archive, out, everything);
    else if (extension == ".lzh")
        (void)archive::extractLzh(archive, out, everything);
    else if (extension == ".ace")
        (void)archive::unACE_extract(archive, out);
    else if (extension == ".arj")
        (void)archive::unARJ_extract(archive, out);
    fuzz::clearScratch();
    return 0;
}
