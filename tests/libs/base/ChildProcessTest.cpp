#include "base/ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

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

// A reader that crashes on a broken file costs that file, and leaves no core file in the folder.
TEST(ChildProcess, ChildrenMayWriteNoCoreFile)
{
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &limit), 0);
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &limit), 0);
    EXPECT_EQ(asText(asBytes(runChildChecked({"sh", {"-c", "ulimit -c"}}).value())), "0\n");
}

// A reader child has the address space that its request gives, and no more.
TEST(ChildProcess, ChildrenKeepToTheirMemoryLimit)
{
    ChildRequest limited{"sh", {"-c", "ulimit -v"}};
    limited.memoryLimit = uint64_t{1} << 30;
    EXPECT_EQ(asText(asBytes(runChildChecked(limited).value())), "1048576\n");
    ChildRequest greedy{"python3", {"-c", "bytearray(2 << 30)"}};
    greedy.memoryLimit = uint64_t{1} << 30;
    EXPECT_FALSE(runChildChecked(greedy));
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
