#include "publish/share/Sharing.h"

#include "base/SafeFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace zel;

// xdg-email, as the desktop runs it, hands a mailto address with the attachments in their order
// to the mail program; a stand-in program records it.
// Where no mail program takes the message, xdg-email says so and exits with an error: the mail
// fails with its words, not in silence.
TEST(Mail, NoMailProgramIsAFailureInXdgEmailsWords)
{
    test::ScratchFolder folder;
    ::unsetenv("BROWSER");
    ::unsetenv("XDG_CURRENT_DESKTOP");
    ::unsetenv("DISPLAY");
    const auto file = folder.write("a.png", std::string("a"));
    const Status sent = publish::mailFiles({file});
    ASSERT_FALSE(sent);
    EXPECT_NE(sent.message().find("no method available"), std::string::npos) << sent.message();
}

TEST(Mail, XdgEmailGetsTheSubjectAndEveryAttachmentInOrder)
{
    test::ScratchFolder folder;
    const auto record = folder / "mailto.txt";
    const auto program
        = folder.write("mailer.sh", "#!/bin/sh\nprintf '%s' \"$1\" > '" + record.string() + "'\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    ::setenv("BROWSER", (program.string() + " %s").c_str(), 1);
    ::unsetenv("XDG_CURRENT_DESKTOP");
    ::unsetenv("DISPLAY");
    const auto second = folder.write("b 照片.jpg", std::string("b"));
    const auto first = folder.write("a.png", std::string("a"));
    // A name that is no UTF-8 reaches the mail program as its bytes, escaped.
    const auto foreign = folder.write("bad\xff\xfe.png", std::string("c"));
    ASSERT_TRUE(publish::mailFiles({second, first, foreign}));
    for (int wait = 0; wait < 100 && !std::filesystem::exists(record); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto sent = readFile(record);
    ASSERT_TRUE(sent);
    const std::string address(asText(asBytes(*sent)));
    EXPECT_TRUE(address.starts_with("mailto:?subject=%E6%9D%A5%E8%87%AA%20Zelmorand")) << address;
    const size_t b
        = address.find("attach=" + folder.path().string() + "/b%20%E7%85%A7%E7%89%87.jpg");
    const size_t a = address.find("attach=" + folder.path().string() + "/a.png");
    EXPECT_NE(b, std::string::npos) << address;
    EXPECT_NE(a, std::string::npos) << address;
    EXPECT_LT(b, a);
    EXPECT_NE(
        address.find("attach=" + folder.path().string() + "/bad%FF%FE.png"), std::string::npos)
        << address;
}

} // namespace
