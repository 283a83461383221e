#include "base/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace zel {

TEST(ChildProcess, ArgumentsAreNeverAShellLine)
{
    const auto output = runChildChecked({"printf", {"%s|", "a b", "$(id)", "; rm -rf /"}});
    ASSERT_TRUE(output) << output.message();
    EXPECT_EQ(asText(asBytes(*output)), "a b|$(id)|; rm -rf /|");
}

TEST(ChildProcess, GivesInputAndReportsFailures)
{
    ChildRequest request{"tr", {"a-z", "A-Z"}};
    request.input = toBuffer("zelmorand");
    EXPECT_EQ(asText(asBytes(runChildChecked(request).value())), "ZELMORAND");

    const auto failed = runChildChecked({"sh", {"-c", "echo broken >&2; exit 3"}});
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.message().find("broken"), std::string::npos);

    EXPECT_FALSE(runChild({"no-such-program-here", {}}));
}

// A program that seeks in its output (over reserved bytes) needs a real file: through a pipe the
// seek does nothing and the output comes out short.
TEST(ChildProcess, OutputGoesIntoAFileWhereTheChildCanSeek)
{
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("zel-child-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ChildRequest request{
        "sh", {"-c", "printf head; dd if=/dev/zero bs=1 count=1 seek=99 status=none"}};
    request.outputFile = folder / "written";
    const auto outcome = runChild(request);
    ASSERT_TRUE(outcome) << outcome.message();
    EXPECT_TRUE(outcome->succeeded()) << outcome->errors;
    EXPECT_TRUE(outcome->output.empty());
    // Four bytes, 99 passed over, one written: 104.
    EXPECT_EQ(std::filesystem::file_size(request.outputFile), 104u);
    std::filesystem::remove_all(folder);
}

// A reader that crashes on a broken file costs that file, and leaves no core file in the folder.
TEST(ChildProcess, ChildrenMayWriteNoCoreFile)
{
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &limit), 0);
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &limit), 0);
    EXPECT_EQ(asText(asBytes(runChildChecked({"sh", {"-c", "ulimit -c"}}).value())), "0\n");
}

TEST(ChildProcess, TimeLimitAndStopEndTheChild)
{
    ChildRequest slow{"sleep", {"30"}};
    slow.timeLimit = std::chrono::milliseconds(200);
    const auto timed = runChild(slow);
    ASSERT_TRUE(timed);
    EXPECT_TRUE(timed->timedOut);

    ChildRequest stopped{"sleep", {"30"}};
    stopped.stopRequested = [] { return true; };
    EXPECT_TRUE(runChild(stopped)->stopped);
}

} // namespace zel

namespace zel {

TEST(ChildProcess, AChildThatStopsReadingEarlyDoesNotEndTheCaller)
{
    ChildRequest request{"head", {"-c", "3"}};
    request.input = ByteBuffer(8 << 20, std::byte{'x'});
    const auto output = runChildChecked(request);
    ASSERT_TRUE(output) << output.message();
    EXPECT_EQ(asText(asBytes(*output)), "xxx");
}

} // namespace zel
