#include "convert/Capabilities.h"
#include "convert/OptionalReaders.h"
#include "convert/WriterTable.h"
#include "core/formats/TargetTables.h"
#include "core/formats/Writers.h"
#include "imageconv/Formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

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
             Case{".mp3", Reading::Reads, "our MPEG audio decoder, else FFmpeg, else libsox", true},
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

namespace zel::convert {

// Every writer of Zgraphc's format table is offered by a row of the picture targets, of its
// extension or under its writer id ("imageconv" and the extension), but for the few listed; and
// every row that names a writer of that library finds it registered.
TEST(Capabilities, EveryWriterOfOurLibraryHasATargetRowAndTheReverse)
{
    const std::set<std::string_view> withoutRow{".bin", ".lff", ".mir", ".tap"};
    const auto rows = core::targetRows(core::Category::Images);
    for (const imageconv::Format& format : imageconv::formats()) {
        if (!format.write || withoutRow.contains(format.extension))
            continue;
        const std::string id = "imageconv" + std::string(format.extension);
        EXPECT_TRUE(std::ranges::any_of(rows, [&](const core::TargetRow& row) {
            return row.extension == format.extension || row.writer.name == id;
        })) << format.extension;
    }
    core::WriterRegistry writers;
    addWriterIds(writers);
    for (const core::TargetRow& row : rows) {
        if (row.writer.kind == core::WriterKind::Own && row.writer.name.starts_with("imageconv.")) {
            EXPECT_TRUE(writers.has(row.writer.name)) << row.writer.name;
        }
    }
}

} // namespace zel::convert
