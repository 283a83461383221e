/*
 * Runs outside archivers for the tests and turns folder trees into maps and lists that can be
 * compared with one `EXPECT_EQ`.
 */
#include "ArchiveTestSupport.h"

#include "base/ChildProcess.h"
#include "base/SafeFile.h"

#include "support/TestSupport.h"
#include <gtest/gtest.h>

#include <algorithm>

namespace zel::test {

namespace fs = std::filesystem;

// Keys have forward slashes on any platform. Links are left out explicitly, since
// `is_regular_file` follows them. Empty folders leave no trace in the map.
std::map<std::string, ByteBuffer> filesBelow(const fs::path& folder)
{
    std::map<std::string, ByteBuffer> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && !entry.is_symlink())
            files[entry.path().lexically_relative(folder).generic_string()]
                = readFile(entry.path()).value();
    return files;
}

std::map<std::string, ByteBuffer> judgeExtracts(const std::string& program, const fs::path& archive)
{
    ScratchFolder scratch;
    // Any name other than "7zz" runs bsdtar.
    if (program == "7zz")
        judge("7zz", {"x", "-y", "-o" + scratch.path().string(), archive.string()});
    else
        judge("bsdtar", {"-x", "-f", archive.string(), "-C", scratch.path().string()});
    return filesBelow(scratch.path());
}

void gcabPack(const fs::path& cabinet, const fs::path& folder,
    const std::vector<std::string>& names, bool compressed)
{
    ChildRequest request{"gcab", {"-c"}};
    if (compressed)
        request.arguments.push_back("-z");
    request.arguments.push_back(cabinet.string());
    request.arguments.insert(request.arguments.end(), names.begin(), names.end());
    // gcab runs inside `folder`, which lets `names` be relative to it; a relative `cabinet` would
    // be resolved there too.
    request.workingFolder = folder;
    auto outcome = runChildChecked(request);
    // A failure is recorded but does not return from the calling test, which goes on.
    EXPECT_TRUE(outcome) << (outcome ? std::string() : outcome.message());
}

std::vector<std::string> everythingBelow(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).generic_string());
    // Directory iteration has no defined order, so the names are sorted to compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace zel::test
