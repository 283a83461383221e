#include "convert/Capabilities.h"
#include "convert/OptionalReaders.h"

#include <gtest/gtest.h>

namespace zel::convert {

namespace {

TEST(Capabilities, SayWhatThisBuildReadsAndWrites)
{
    registerOptionalReaders();
    const std::set<std::string> writable = writableExtensions();
    struct Case
    {
        const char* extension;
        Reading reading;
        const char* reader; // "" for any
        bool written;
    };
    for (const Case& one : {
             Case{".jpg", Reading::Reads, "", true},
             Case{".icns", Reading::Reads, "icon family", false},
             Case{".nitf", Reading::Reads, "GDAL", false},
             Case{".cache", Reading::ThroughPreview, "", false}, // a browser cache: its pictures
             Case{".mp3", Reading::Reads, "FFmpeg, else libsox", true},
             Case{".wmv", Reading::Reads, "FFmpeg", false}, // opened by what it holds
             Case{".mid", Reading::Reads, "timidity", false},
             Case{".aud", Reading::Reads, "game-audio plug-ins", false},
             Case{".mng", Reading::Reads, "", true}, // a picture first; its film side below
             Case{".ape", Reading::Unproved, "", false}, // nothing here makes one to try
             Case{".g721", Reading::No, "", false},
             Case{".8svx", Reading::Reads, "", true},
             Case{".ecw", Reading::No, "", false}, // no codec here
             Case{".nothing-known", Reading::No, "", false},
         }) {
        SCOPED_TRACE(one.extension);
        const FormatSupport support = supportOf(one.extension, writable);
        EXPECT_EQ(support.reading, one.reading) << support.reader;
        if (*one.reader != '\0') {
            EXPECT_EQ(support.reader, one.reader);
        }
        EXPECT_EQ(support.written, one.written);
    }
}

TEST(Capabilities, SayWhoReadsTheFilmSideOfAPicturesExtension)
{
    EXPECT_EQ(mediaSupportOf(".mng")->reader, "the picture loader");
    EXPECT_EQ(mediaSupportOf(".mpg")->reader, "FFmpeg");
    EXPECT_FALSE(mediaSupportOf(".jpg"));
}

} // namespace

} // namespace zel::convert
