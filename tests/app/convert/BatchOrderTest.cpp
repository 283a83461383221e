// A batch whose files are read and encoded ahead on other cores ends as one converted file after
// file: the same files with the same bytes, the same questions and reports in the same order.
#include "convert/Conversion.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"
#include "magick/Image.h"

#include <gtest/gtest.h>

#include <map>

namespace zel::convert {

namespace {

namespace fs = std::filesystem;

// Answers as a user would and writes down every question and report, with names relative to the
// folder so that two runs in two folders compare.
struct Recorder : Questions, Progress
{
    fs::path folder;
    int stopAtFile = -1; // Escape once this file has started
    bool goOn = true;
    std::map<std::string, ExistsAnswer> answers; // by target name; Replace when absent
    std::vector<std::string> log;
    int started = 0;

    std::string name(const fs::path& path) const
    {
        return path.lexically_relative(folder).string();
    }
    ExistsAnswer targetExists(const fs::path& target, std::string& newName) override
    {
        log.push_back("exists " + name(target));
        const auto answer = answers.find(name(target));
        if (answer == answers.end())
            return ExistsAnswer::Replace;
        newName = "renamed-" + target.stem().string();
        return answer->second;
    }
    bool goOnAfterFailure(const FileOutcome& failed) override
    {
        log.push_back("failed " + name(failed.source));
        return goOn;
    }
    void startFile(int index, int count, const fs::path& source) override
    {
        ++started;
        log.push_back(
            "start " + std::to_string(index) + "/" + std::to_string(count) + " " + name(source));
    }
    void percent(int value) override { log.push_back(std::to_string(value)); }
    bool stopRequested() override { return stopAtFile >= 0 && started > stopAtFile; }
};

struct Case
{
    std::string name;
    std::string target; // extension of the target row
    int stopAtFile = -1;
    bool goOn = true;
    bool deleteAfter = false;
    std::map<std::string, ExistsAnswer> answers;
    bool ask = true; // false: targets are replaced without a question
};

void writePicture(const fs::path& path, int width, int height, const std::string& coder)
{
    auto image = magick::Image::fromRaster(test::testPicture(width, height, PixelKind::Rgb8));
    ASSERT_TRUE(image->writeFile(path, {.coder = coder}));
}

// A selection with a broken file in the middle, targets that exist already, and a source that an
// earlier file of the batch replaces ("c.gif" becomes "c.png", then "c.png" is converted).
std::vector<fs::path> makeSelection(const test::ScratchFolder& folder)
{
    std::vector<fs::path> files;
    for (const auto& [name, width] :
        std::vector<std::pair<std::string, int>>{{"a", 40}, {"b", 64}, {"c", 24}}) {
        writePicture(folder / (name + ".jpg"), width, width / 2, "JPEG");
        files.push_back(folder / (name + ".jpg"));
    }
    folder.write("broken.png", std::string("\x89PNG\r\n\x1a\n and nothing more"));
    files.insert(files.begin() + 1, folder / "broken.png");
    writePicture(folder / "c.gif", 30, 20, "GIF");
    writePicture(folder / "c.png", 50, 10, "PNG");
    files.push_back(folder / "c.gif");
    files.push_back(folder / "c.png");
    for (const char* name : {"d", "e", "f"}) {
        writePicture(folder / (std::string(name) + ".png"), 33, 17, "PNG");
        files.push_back(folder / (std::string(name) + ".png"));
    }
    writePicture(folder / "out" / "b.bmp", 5, 5, "BMP3");
    writePicture(folder / "out" / "e.bmp", 5, 5, "BMP3");
    return files;
}

struct BatchResult
{
    std::vector<std::string> log;
    std::vector<std::string> outcomes;
    std::map<std::string, std::string> files; // every file of the folder, name to bytes
};

BatchResult convert(const Case& given, int workers)
{
    const test::ScratchFolder folder;
    fs::create_directories(folder / "out");
    const std::vector<fs::path> files = makeSelection(folder);
    Recorder recorder;
    recorder.folder = folder.path();
    recorder.stopAtFile = given.stopAtFile;
    recorder.goOn = given.goOn;
    recorder.answers = given.answers;
    const bool beside = given.target == ".png";
    const auto outcomes
        = convertSelection({.targetRow = targetRowFor(Category::Images, given.target),
                               .folder = beside ? fs::path() : folder / "out",
                               .files = files,
                               .askIfExists = given.ask,
                               .deleteAfter = given.deleteAfter,
                               .aheadWorkers = workers},
            recorder, recorder);
    BatchResult result;
    result.log = recorder.log;
    for (const FileOutcome& outcome : outcomes) {
        std::string reason = outcome.reason;
        const std::string prefix = folder.path().string() + "/";
        if (const size_t at = reason.find(prefix); at != std::string::npos)
            reason.erase(at, prefix.size());
        std::string line = recorder.name(outcome.source) + " " + std::to_string(int(outcome.state))
            + " " + reason;
        for (const fs::path& written : outcome.written)
            line += " " + recorder.name(written);
        result.outcomes.push_back(line);
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
        if (entry.is_regular_file())
            result.files[recorder.name(entry.path())]
                = std::string(asText(asBytes(readFile(entry.path()).value())));
    return result;
}

class BatchAhead : public testing::TestWithParam<Case>
{
};

} // namespace

TEST_P(BatchAhead, EndsAsOneFileAfterTheOther)
{
    const BatchResult inOrder = convert(GetParam(), 0);
    const BatchResult ahead = convert(GetParam(), 4);
    EXPECT_EQ(ahead.log, inOrder.log);
    EXPECT_EQ(ahead.outcomes, inOrder.outcomes);
    EXPECT_EQ(ahead.files, inOrder.files);
    // Nothing after the stop point is put in place.
    if (GetParam().stopAtFile >= 0) {
        for (const char* name : {"out/d.bmp", "out/f.bmp"})
            EXPECT_FALSE(ahead.files.contains(name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Selections, BatchAhead,
    testing::Values(Case{.name = "AllToBmp", .target = ".bmp"},
        Case{.name = "QuestionsAnswered",
            .target = ".bmp",
            .answers = {{"out/b.bmp", ExistsAnswer::Skip}, {"out/e.bmp", ExistsAnswer::Rename}}},
        Case{.name = "StopInTheMiddle", .target = ".bmp", .stopAtFile = 3},
        Case{.name = "FailureEndsTheBatch", .target = ".bmp", .goOn = false},
        Case{.name = "StopAtAQuestion",
            .target = ".bmp",
            .answers = {{"out/e.bmp", ExistsAnswer::Stop}}},
        Case{.name = "BesideTheSourcesDeletingThem", .target = ".png", .deleteAfter = true},
        // Files done ahead are written beside their targets by the workers; a stop leaves none.
        Case{.name = "ReplacingWithoutQuestions", .target = ".bmp", .ask = false},
        Case{.name = "StopWithoutQuestions", .target = ".bmp", .stopAtFile = 3, .ask = false},
        Case{.name = "DeletingWithoutQuestions",
            .target = ".png",
            .deleteAfter = true,
            .ask = false}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace zel::convert
