/*
 * Converts sounds and films through convertSelection and has outside programs (sox, ffmpeg,
 * ffprobe, ImageMagick, exiftool's like) kept apart from our own code judge what was written. The
 * parameterised suites take a row from a table, make a source in a scratch folder, look the target
 * row up by its writer id, convert, and compare codec, length, samples or pitch. Sources are
 * synthesised with a 440 Hz tone or a test picture, so the expected values follow from the numbers
 * given to the generator. Tests of failure also check that the target folder stays empty. The
 * judging helpers come before the tests, and the tables of cases stand beside the suites that run
 * them.
 */
#include "base/ByteReader.h"
#include "base/ChildProcess.h"
#include "base/SafeFile.h"
#include "convert/AudioRoute.h"
#include "convert/OptionsFromSettings.h"
#include "core/formats/TargetTables.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>

namespace zel::convert {

namespace {

// decodeOutput has its judges resample to this rate, so a sample count divided by it is a length
// in seconds. The programs' arguments spell out "44100" themselves and have to change together
// with it.
constexpr int sourceRate = 44100;
// The generators' arguments repeat this as "440", while westwoodTone uses the constant. The pitch
// checks allow 3 % of it, which is 13.2 Hz to either side.
constexpr double toneHz = 440;

// How a row's output is judged: the promised format and how it is decoded.
struct SoundCase
{
    // Includes the dot and is appended to the source's stem: "tone" and ".adx" make the expected
    // target "tone.adx".
    std::string_view extension;
    // The key by which rowOf finds the row in the core's table; it must equal the writer's name
    // there exactly.
    std::string_view writerId;
    std::string_view judgeFormat; // ffprobe's codec name, or libsox's type ("sox:TYPE")
};

// GoogleTest prints a failing test's parameter through this operator, found by its namespace;
// without it the row would appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const SoundCase& row)
{
    // The writer id is enough to tell the rows apart, which the extension is not, as ".snd" occurs
    // twice.
    return out << row.writerId;
}

// clang-format off
const SoundCase soundCases[] = {
    {".adx", "media.adx", "adpcm_adx"},
    {".amr", "media.amr", "amr_nb"},
    {".avi", "media.avi", "pcm_s16le"},
    {".asf", "media.asf", "wmav2"},
    {".mp2", "media.mp2", "mp2"},
    {".mp3", "media.mp3", "mp3"},
    {".mpg", "media.mpg", "mp2"},
    {".ogg", "media.ogg", "vorbis"},
    {".snd", "media.dalet-mp2", "mp2"},
    {".tta", "media.tta", "tta"},
    {".wma", "media.wma", "wmav2"},
    {".wv", "media.wv", "wavpack"},
    {".flac", "sound.flac", "flac"},
    {".wav", "sound.wav", "pcm_s16le"},
    {".8svx", "sound.8svx", "sox:8svx"},
    {".aiff", "sound.aiff", "sox:aiff"},
    {".al", "sound.al", "sox:al"},
    {".au", "sound.au", "sox:au"},
    {".cdr", "sound.cdr", "sox:cdr"},
    {".hcom", "sound.hcom", "sox:hcom"},
    {".maud", "sound.maud", "sox:maud"},
    {".raw", "sound.raw", "sox:s16"},
    {".sb", "sound.sb", "sox:sb"},
    {".sf", "sound.sf", "sox:sf"},
    {".smp", "sound.smp", "sox:smp"},
    {".snd", "sound.snd", "sox:ub"},
    {".sndr", "sound.sndr", "sox:sndr"},
    {".sndt", "sound.sndt", "sox:sndt"},
    {".sw", "sound.sw", "sox:sw"},
    {".txw", "sound.txw", "sox:txw"},
    {".ub", "sound.ub", "sox:ub"},
    {".ul", "sound.ul", "sox:ul"},
    {".uw", "sound.uw", "sox:uw"},
    {".voc", "sound.voc", "sox:voc"},
    {".vox", "sound.vox", "sox:vox"},
    {".wve", "sound.wve", "sox:wve"},
    {".swf", "flash.swf", "mp3"},
};
// clang-format on

// The index of the target row of `category` that the writer `writerId` makes, or -1.
int rowIn(core::Category category, std::string_view writerId)
{
    // The index counts within this category alone, so it only has meaning in a request that
    // carries the same category.
    const auto rows = core::targetRows(category);
    for (size_t index = 0; index < rows.size(); ++index)
        if (rows[index].writer.name == writerId)
            return int(index);
    // Several tests catch this with ASSERT_GE before they convert, so that a writer id missing
    // from the table shows as such and not as a failed conversion.
    return -1;
}

int rowOf(std::string_view writerId)
{
    return rowIn(core::Category::Audio, writerId);
}

// A request of `category` that converts `source` by the row `row` into `folder`, which it makes.
ConversionRequest oneFileRequest(core::Category category, const std::filesystem::path& source,
    int row, const std::filesystem::path& folder)
{
    ConversionRequest request;
    request.category = category;
    request.targetRow = row;
    request.folder = folder;
    // Existing folders are accepted, so a loop can send one request after another to the same
    // target folder.
    std::filesystem::create_directories(folder);
    request.files = {source};
    return request;
}

ConversionRequest soundRequest(
    const std::filesystem::path& source, int row, const std::filesystem::path& folder)
{
    return oneFileRequest(core::Category::Audio, source, row, folder);
}

// Reads the bytes in the machine's own order, which on a little-endian machine is the s16le that
// ffmpeg is asked for. An odd last byte is dropped by the division, so the copy never runs past
// either buffer.
std::vector<int16_t> samplesOf(const ByteBuffer& raw)
{
    std::vector<int16_t> samples(raw.size() / 2);
    // Copied and not cast, because a byte buffer promises no alignment for 16-bit values.
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    return samples;
}

// The output decoded by the judge as mono 16-bit samples at the source's rate.
std::vector<int16_t> decodeOutput(const std::filesystem::path& file, std::string_view format)
{
    // The prefix chooses the judge. With sox the type is forced on the reader, so a file of
    // another format is not recognised by its content and quietly accepted; with ffmpeg the codec
    // name is compared instead.
    if (format.starts_with("sox:")) {
        std::vector<std::string> arguments{"-V1"};
        const std::string type(format.substr(4));
        // sox applies options to the file named after them, so whatever describes the input has to
        // stand before the file's path.
        arguments.insert(arguments.end(), {"-t", type});
        // Plain samples state nothing about themselves, so encoding, width, rate and channels are
        // all given. The list is replaced, not extended, which also takes out the "-t s16" added
        // just above.
        if (type == "s16")
            arguments = {"-V1", "-t", "raw", "-e", "signed", "-b", "16", "-r", "44100", "-c", "1"};
        // These types fix the encoding by their name but store neither rate nor channels; both are
        // those of the source tone.
        if (type == "sb" || type == "ub" || type == "sw" || type == "uw" || type == "al"
            || type == "ul")
            arguments.insert(arguments.end(), {"-r", "44100", "-c", "1"});
        // The rate must be the one the samples were written for. Read as 44100 Hz, a 440 Hz tone
        // stored at 8000 Hz would sound at about 2425 Hz and fail the pitch check.
        if (type == "vox")
            arguments.insert(arguments.end(), {"-r", "8000", "-c", "1"});
        // What follows the input's path describes the output: raw signed 16-bit mono on standard
        // output. The closing "rate 44100" is an effect and brings a file stored at another rate,
        // such as the 8000 Hz one, to the common rate.
        arguments.insert(arguments.end(),
            {file.string(), "-t", "raw", "-e", "signed", "-b", "16", "-c", "1", "-", "rate",
                "44100"});
        return samplesOf(test::judge("sox", arguments));
    }
    // Only the first sound stream is asked for, as some of the targets are containers that could
    // hold other streams.
    const ByteBuffer probed = test::judge("ffprobe",
        {"-v", "error", "-select_streams", "a:0", "-show_entries", "stream=codec_name", "-of",
            "csv=p=0", file.string()});
    // The output ends in a line break, so "mp2,\n" has to shrink to "mp2" before it can be
    // compared.
    std::string codec = test::textOf(probed);
    // Some files add an empty column of side data.
    while (!codec.empty()
        && (std::isspace(static_cast<unsigned char>(codec.back())) || codec.back() == ','))
        codec.pop_back();
    // This must be an EXPECT: GoogleTest's ASSERT macros return without a value and do not compile
    // in a function that returns samples.
    EXPECT_EQ(codec, format);
    // Mixing down to one channel and resampling lets a stereo target, such as the Windows Media
    // ones, be measured against the mono tone.
    return samplesOf(test::judge("ffmpeg",
        {"-v", "error", "-i", file.string(), "-f", "s16le", "-ac", "1", "-ar", "44100", "-"}));
}

// The tone's pitch from its rising crossings, with a margin so that coding noise near zero does
// not count.
double pitchOf(const std::vector<int16_t>& samples)
{
    // Periods between the first and the last crossing, so that silence an encoder adds at the
    // ends does not count.
    int crossings = 0;
    // Sample indices of the first and the last counted crossing; their distance is the time that
    // the counted periods take.
    size_t first = 0;
    size_t last = 0;
    // Set once the wave has gone below -2000 and cleared by the crossing it allows. Ripple around
    // zero, or around +2000 alone, therefore counts once and not several times.
    bool low = false;
    for (size_t index = 0; index < samples.size(); ++index) {
        if (samples[index] < -2000)
            low = true;
        if (low && samples[index] > 2000) {
            // The increment comes after the comparison, so only the very first crossing sets the
            // start.
            if (crossings++ == 0)
                first = index;
            last = index;
            low = false;
        }
    }
    // n crossings enclose n - 1 periods. One second of 440 Hz gives about 439 crossings some 43900
    // samples apart: 438 * 44100 / 43900 is about 440. With fewer than two crossings there is no
    // distance to divide by, and the 0 returned fails the callers' pitch check.
    return crossings < 2 ? 0 : (crossings - 1) * double(sourceRate) / double(last - first);
}

// The fixture only carries the row type. Each test makes a scratch folder of its own, so rows
// share no files and can run in any order.
class SoundRows : public testing::TestWithParam<SoundCase>
{
};

} // namespace

// Checks go from the outside in: state, target name, leftovers, codec, then samples. The early
// ones are assertions, since the later ones open the file that they vouch for.
TEST_P(SoundRows, TheJudgeReadsThePromisedFormatWithTheSameSound)
{
    const SoundCase& row = GetParam();
    const test::ScratchFolder folder;
    const auto source = folder / "tone.wav";
    // At half volume the peaks are near 16384, far beyond the margin of 2000 in pitchOf and well
    // short of clipping when a lossy coder overshoots.
    test::judge("sox",
        {"-V1", "-n", "-r", "44100", "-b", "16", "-c", "1", source.string(), "synth", "1", "sine",
            "440", "vol", "0.5"});
    ConversionRequest request;
    request.category = core::Category::Audio;
    request.targetRow = rowOf(row.writerId);
    ASSERT_GE(request.targetRow, 0);
    request.folder = folder / "out";
    std::filesystem::create_directory(request.folder);
    request.files = {source};
    DefaultAnswers answers;
    // The one object serves both callback parameters; its defaults have to carry a conversion
    // through without a user.
    const auto outcomes = convertSelection(request, answers, answers);
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
    ASSERT_EQ(outcomes[0].written.size(), 1u);
    const auto target = outcomes[0].written[0];
    EXPECT_EQ(target, request.folder / ("tone" + std::string(row.extension)));
    // Counting the entries also catches a temporary file that the conversion forgot, which the
    // check of the target's name alone would miss.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(request.folder),
                  std::filesystem::directory_iterator()),
        1)
        << "nothing is left beside the target";

    const auto output = decodeOutput(target, row.judgeFormat);
    // Holds for two rows, .wma and .asf. Both have to carry the credit tag, whose name and value
    // are not ASCII, so the check also shows that text reaches the file as UTF-8.
    if (row.judgeFormat == "wmav2") {
        const ByteBuffer tags = test::judge("ffprobe",
            {"-v", "error", "-show_entries", "format_tags=版权", "-of", "csv=p=0",
                target.string()});
        EXPECT_EQ(test::textOf(tags), "由 Zelmorand 制作\n");
    }
    // No rate or channel option is needed: the source was made as 44100 Hz mono, the form that
    // decodeOutput returns.
    const auto expected = samplesOf(
        test::judge("sox", {"-V1", source.string(), "-t", "raw", "-e", "signed", "-b", "16", "-"}));
    if (row.writerId == "sound.voc") {
        // sox's own VOC reader drops the last few samples of any VOC file, its own too.
        ASSERT_LE(output.size(), expected.size());
        // The assertion above keeps this unsigned subtraction from wrapping. It also keeps
        // std::equal, which takes its length from the output, inside the expected samples.
        EXPECT_LE(expected.size() - output.size(), 8u);
        EXPECT_TRUE(std::equal(output.begin(), output.end(), expected.begin()));
    } else if (soundTarget(row.writerId)->lossless) {
        // The target's own lossless flag decides how strict the check is: a row marked so must
        // give back each sample unchanged.
        EXPECT_EQ(output, expected);
    } else {
        // 0.08 s is 3528 samples, room for three MPEG frames of 1152 samples that an encoder may
        // add as delay and padding.
        EXPECT_NEAR(double(output.size()) / sourceRate, 1.0, 0.08);
        EXPECT_NEAR(pitchOf(output), toneHz, toneHz * 0.03);
    }
}

// Test names have to be unique within a suite; the writer ids of the table are.
INSTANTIATE_TEST_SUITE_P(AudioTargets, SoundRows, testing::ValuesIn(soundCases),
    [](const auto& info) { return test::caseName(info.param.writerId); });

// Walks the core's whole table and not a list kept here, so a row added there has to have an
// encoding or fail with its reason before this test passes.
TEST(SoundConversion, EveryOwnAudioRowHasAnEncodingOrAReason)
{
    const test::ScratchFolder folder;
    const auto source = folder / "tone.wav";
    // Short and at a low rate, because it is converted again for each row that is not our own.
    test::judge("sox", {"-V1", "-n", "-r", "8000", source.string(), "synth", "0.5", "sine", "440"});
    const auto rows = core::targetRows(core::Category::Audio);
    for (size_t index = 0; index < rows.size(); ++index) {
        const core::TargetRow& row = rows[index];
        if (row.writer.kind == core::WriterKind::Own) {
            EXPECT_TRUE(soundTarget(row.writer.name)) << row.writer.name;
            // Whether these rows give the right sound is the matter of the parameterised suite
            // above; here it is enough that an encoding exists.
            continue;
        }
        // A row that nothing here encodes fails aloud with its reason and writes nothing.
        auto request = soundRequest(source, int(index), folder / "out");
        // The target folder is shared by the rows and must be empty after each, so a file left by
        // one would be reported from that row on.
        DefaultAnswers answers;
        const auto outcome = convertSelection(request, answers, answers).at(0);
        EXPECT_EQ(outcome.state, FileState::Failed) << row.extension;
        // For a row without an encoder the writer's name field holds the reason itself, and it has
        // to reach the outcome word for word.
        EXPECT_EQ(outcome.reason, row.writer.name);
        EXPECT_TRUE(std::filesystem::is_empty(request.folder));
    }
}

// Covers four ways to have no whole sound: foreign content under a known extension, no content,
// content that ends early, and no file at all.
TEST(SoundConversion, CutOffOrForeignFilesFailAndLeaveNoTarget)
{
    const test::ScratchFolder folder;
    const auto text = folder.write("note.wav", std::string("this is a letter, not a sound"));
    const auto empty = folder.write("empty.ogg", std::string());
    // FLAC states its length in its header; this one stops halfway.
    const auto flac = folder / "whole.flac";
    test::tone(flac, 8000, 1, "4");
    const ByteBuffer bytes = readFile(flac).value();
    // The header stays intact at the front, so opening succeeds and the loss only shows when the
    // samples run out.
    const auto cut = folder.write("cut.flac", asBytes(bytes).first(bytes.size() / 2));
    // The last path is never created: a file that cannot be opened has to become a failed outcome
    // like the others and must not end the run.
    const std::vector<std::filesystem::path> broken{text, empty, cut, folder / "missing.wav"};
    for (const auto& file : broken) {
        auto request = soundRequest(file, rowOf("sound.wav"), folder / "out");
        DefaultAnswers answers;
        const auto outcomes = convertSelection(request, answers, answers);
        // A failure has to come with a reason, as that text is all the outcome offers to explain
        // it.
        EXPECT_EQ(outcomes[0].state, FileState::Failed) << file;
        EXPECT_FALSE(outcomes[0].reason.empty());
        EXPECT_TRUE(std::filesystem::is_empty(request.folder)) << file;
    }
}

// MPEG audio streams are decoded by our own decoder, whose output the conformance references judge
// (ffmpeg's layer III gets the intensity stereo of the low rates wrong); a stream that the end of
// its file cuts inside a frame fails.
TEST(SoundConversion, MpegAudioSoundsAsTheConformanceReferences)
{
    // The first part compares whole streams sample by sample; the second cuts one of them and
    // expects a failure. Both need the sample files.
    const test::ScratchFolder folder;
    for (const char* name : {"l3-test45", "M2L3_compl24", "l2-fl10", "l1-fl4", "l3-he_mode"}) {
        const auto stream = test::sample(std::string("mpeg-audio/") + name + ".mp3");
        const auto reference = test::sample(std::string("mpeg-audio/") + name + ".pcm");
        // Skipping returns from the whole test, so the cut-off check after the loop does not run
        // without the samples either.
        if (stream.empty() || reference.empty())
            GTEST_SKIP() << "the conformance streams are not here";
        auto request = soundRequest(stream, rowOf("sound.wav"), folder / name);
        DefaultAnswers answers;
        const auto outcome = convertSelection(request, answers, answers).at(0);
        ASSERT_EQ(outcome.state, FileState::Converted) << name << ": " << outcome.reason;
        // No rate or channel count is given, so the values are those of the WAV as written,
        // interleaved, like the reference's.
        const auto heard = samplesOf(test::judge(
            "ffmpeg", {"-v", "error", "-i", outcome.written.at(0).string(), "-f", "s16le", "-"}));
        const auto expected = samplesOf(readFile(reference).value());
        // The channel mode of l3-he_mode changes: its reference is judged in the decoder's tests.
        if (std::string_view(name) == "l3-he_mode") {
            // 128 frames of 1152 samples in two channels, 294912 values: the length must hold even
            // though the samples are not compared here.
            EXPECT_EQ(heard.size(), size_t(128 * 1152 * 2));
            continue;
        }
        // The references may be padded: ffmpeg judges the length, to within a frame.
        const ByteBuffer judged
            = test::judge("ffmpeg", {"-v", "quiet", "-i", stream.string(), "-f", "s16le", "-"});
        // Both sides count 16-bit values, not bytes. The allowance of 2304 is one frame of 1152
        // samples in two channels.
        EXPECT_NEAR(double(heard.size()), double(judged.size() / 2), 1152.0 * 2) << name;
        int largest = 0;
        // Only the common part can be compared, as either side may be longer. The 16-bit values
        // are promoted to int before the subtraction, so even opposite extremes do not overflow.
        for (size_t index = 0; index < std::min(heard.size(), expected.size()); ++index)
            largest = std::max(largest, std::abs(heard[index] - expected[index]));
        // Correct decoders may round differently; two steps out of 65536 are allowed for that, at
        // each sample and not on average.
        EXPECT_LE(largest, 2) << name;
    }
    const ByteBuffer whole = readFile(test::sample("mpeg-audio/l3-test45.mp3")).value();
    // The cut has to fall inside a frame: a stream that ends exactly between two frames is simply
    // a shorter whole one, with nothing to report.
    const auto cut = folder.write("cut.mp3", asBytes(whole).first(whole.size() / 2 + 7));
    auto request = soundRequest(cut, rowOf("sound.wav"), folder / "cut");
    DefaultAnswers answers;
    const auto outcome = convertSelection(request, answers, answers).at(0);
    EXPECT_EQ(outcome.state, FileState::Failed);
    // The text is checked too, so that a failure for some other reason, such as an unknown format,
    // does not pass for the detection of the cut.
    EXPECT_NE(outcome.reason.find("cut off"), std::string::npos) << outcome.reason;
    EXPECT_TRUE(std::filesystem::is_empty(request.folder));
}

namespace {

// A file made by ffmpeg and then damaged inside its streams, past its headers.
struct DamagedCase
{
    // Names the damage, not the row: several rows share one and differ in their target.
    std::string_view name;
    std::string_view extension;
    std::vector<std::string> making; // ffmpeg's arguments before the output file
    // Changes the bytes of the whole file in place and may shorten them. An ASSERT inside only
    // leaves the damage function; the failure is recorded, but the test that called it goes on.
    std::function<void(ByteBuffer&)> damage;
    core::Category category;
    // Looked up within the row's category, as sounds and films have tables of their own.
    std::string_view writerId;
};

// Both parts are printed because the damage alone does not identify a row.
std::ostream& operator<<(std::ostream& out, const DamagedCase& row)
{
    return out << row.name << " to " << row.writerId;
}

// The table of damaged cases copies these lists while the program starts. Objects of one source
// file are initialised from top to bottom, so the lists have to stay above the table.
const std::vector<std::string> filmWithSound{"-f", "lavfi", "-i", "testsrc=s=96x64:r=25:d=2", "-f",
    "lavfi", "-i", "sine=f=440:d=2", "-c:v", "mjpeg", "-c:a", "pcm_s16le", "-shortest"};
const std::vector<std::string> tone{"-f", "lavfi", "-i", "sine=f=440:d=3"};

// The index entry of an AVI's fourth block of sound states 2 MiB more than the block holds: the
// reader takes pictures and what follows as sound.
void overstateSoundBlock(ByteBuffer& film)
{
    // A view into the buffer, not a copy: it stays valid only because the damage overwrites a byte
    // and never changes the buffer's size.
    const std::string_view text = asText(asBytes(film));
    // The index follows the film's data, so the search runs from the end, where the same four
    // letters inside a picture are not met first. The 8 bytes skipped are the name and the length
    // of the chunk.
    size_t entry = text.rfind("idx1") + 8;
    // An entry has 16 bytes: name, flags, position and length, four each. "01wb" is sound of the
    // second stream. The break leaves `entry` on the fourth such entry; without four of them it
    // ends past the last whole entry.
    for (int found = 0; entry + 16 <= film.size(); entry += 16)
        if (text.substr(entry, 4) == "01wb" && ++found == 4)
            break;
    // Tells the two ways out of the loop apart: it only holds when the fourth entry was found.
    ASSERT_LE(entry + 16, film.size());
    // The length is little-endian in bytes 12 to 15 of the entry, so byte 14 counts in units of
    // 65536: 0x20 * 65536 is 2097152, the 2 MiB.
    film[entry + 14] = std::byte{0x20};
}

// Half of the file, an even count of bytes: the 16-bit samples left are whole, and the reader
// meets the end inside the block that states all three seconds.
void cutInHalf(ByteBuffer& file)
{
    // Dividing by four first makes the result even: 1006 bytes become 502, where a plain half
    // would be 503 and split a sample.
    file.resize(file.size() / 4 * 2);
}

// The data packet in the middle of an ASF file, whose packets have the one size that the file
// properties state, is filled with `value`: the reader skips it with the pictures and sound it
// held.
void fillMiddlePacket(ByteBuffer& film, std::byte value)
{
    // The headers are searched for by pattern because their place depends on what precedes them.
    // Neither pattern contains a zero byte, which would end the literal early and shorten the
    // search.
    const std::string_view text = asText(asBytes(film));
    const size_t properties = text.find("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11");
    const size_t data = text.find("\x36\x26\xB2\x75\x8E\x66\xCF\x11");
    ASSERT_NE(properties, std::string_view::npos);
    ASSERT_NE(data, std::string_view::npos);
    ByteReader in(asBytes(film));
    // The packet size is a little-endian 32-bit field 92 bytes into the file properties.
    in.skip(properties + 92);
    const size_t packetSize = in.u32le();
    // The packet count stands 40 bytes into the data object. It has 64 bits, of which the low 32
    // are enough for a film of two seconds.
    ByteReader count(asBytes(film).subspan(data + 40));
    // The packets start 50 bytes into the data object, after the count and two more bytes. The
    // count is halved before it is multiplied, so the result lies on a packet's border: of 9
    // packets, the one with index 4 is hit.
    const size_t middle = data + 50 + size_t(count.u32le()) / 2 * packetSize;
    // Checked before the fill, which would otherwise write past the buffer if a field had been
    // misread.
    ASSERT_LE(middle + packetSize, film.size());
    std::fill_n(film.begin() + long(middle), packetSize, value);
}

// This and the next function bind the fill value, since a row's damage takes nothing but the
// buffer.
void zeroMiddlePacket(ByteBuffer& film)
{
    fillMiddlePacket(film, std::byte{0x00});
}

void setMiddlePacket(ByteBuffer& film)
{
    fillMiddlePacket(film, std::byte{0xFF});
}

// Both codecs are the Windows Media ones, so that picture and sound share the packets of the ASF
// file and a lost packet can cost either.
const std::vector<std::string> windowsMediaFilm{"-f", "lavfi", "-i", "testsrc=s=96x64:r=25:d=2",
    "-f", "lavfi", "-i", "sine=f=440:d=2", "-c:v", "wmv2", "-c:a", "wmav2", "-shortest"};

// clang-format off
// One byte of the first page of sound, an Ogg stream's third after the two of its headers, is
// changed: its checksum fails, and the readers drop a second of the three without a word.
void breakAPage(ByteBuffer& sound)
{
    const std::string_view text = asText(asBytes(sound));
    // Starting each search one byte further on skips the page at offset 0, so two searches end on
    // the third page. The loop stops at npos, because npos + 1 would wrap to 0 and start over.
    size_t page = 0;
    for (int count = 0; count < 2 && page != std::string_view::npos; ++count)
        page = text.find("OggS", page + 1);
    ASSERT_NE(page, std::string_view::npos);
    // A page header has 27 bytes, and the last of them counts the length bytes that follow; the
    // body begins after those.
    const size_t body = page + 27 + size_t(sound[page + 26]);
    ASSERT_LT(body + 8, sound.size());
    // Inverting a byte changes it whatever its value was, which writing a fixed value would not
    // guarantee.
    sound[body + 8] ^= std::byte{0xFF};
}

const DamagedCase damagedCases[] = {
    {"sound block past its end", ".avi", filmWithSound, overstateSoundBlock, core::Category::Audio, "sound.wav"},
    {"sound block past its end", ".avi", filmWithSound, overstateSoundBlock, core::Category::Video, "video.avi"},
    {"cut inside its one block", ".voc", tone, cutInHalf, core::Category::Audio, "sound.wav"},
    {"a page that fails its checksum", ".ogg", tone, breakAPage, core::Category::Audio, "sound.wav"},
    {"a page that fails its checksum", ".ogg", tone, breakAPage, core::Category::Audio, "media.mp3"},
    {"a data packet of zeros", ".asf", windowsMediaFilm, zeroMiddlePacket, core::Category::Video, "video.avi"},
    {"a data packet of zeros", ".asf", windowsMediaFilm, zeroMiddlePacket, core::Category::Audio, "sound.wav"},
    {"a data packet of ones", ".asf", windowsMediaFilm, setMiddlePacket, core::Category::Video, "video.mpg"},
    {"cut in half", ".asf", windowsMediaFilm, cutInHalf, core::Category::Audio, "sound.wav"},
};
// clang-format on

class DamagedStreams : public testing::TestWithParam<DamagedCase>
{
};

} // namespace

// ffmpeg's own reader, told to stop at errors, refuses each of these, names the damage or loses
// frames; a conversion that deletes its sources fails on them and keeps them.
TEST_P(DamagedStreams, FailAndAreKeptWhenSourcesAreDeleted)
{
    // First shows with an outside reader that the damage is real, then converts. Without the first
    // step a damage function that missed its mark would make the second meaningless.
    const DamagedCase& row = GetParam();
    const test::ScratchFolder folder;
    const auto whole = folder / ("whole" + std::string(row.extension));
    std::vector<std::string> making{"-v", "error"};
    making.insert(making.end(), row.making.begin(), row.making.end());
    making.push_back(whole.string());
    test::judge("ffmpeg", making);
    // The damage is done to a copy in memory and written under another name, because the whole
    // file is still needed for comparing frame counts.
    ByteBuffer bytes = readFile(whole).value();
    row.damage(bytes);
    const auto damaged = folder.write("damaged" + std::string(row.extension), asBytes(bytes));
    // -xerror ends ffmpeg at the first error and the null output decodes everything without
    // keeping it. The result is inspected by hand, as failure is an expected ending here.
    const auto judged = runChild(
        {"ffmpeg", {"-v", "error", "-xerror", "-i", damaged.string(), "-f", "null", "-"}});
    ASSERT_TRUE(judged);
    // The ASF reader drops a damaged packet quietly: ffmpeg then decodes fewer frames than it
    // does of the whole file.
    const auto frames = [](const std::filesystem::path& file) {
        // framecrc writes a line for each frame. Its few header lines are counted as well, but
        // alike for both files, so the comparison holds.
        const std::string lines = test::textOf(
            test::judge("ffmpeg", {"-v", "quiet", "-i", file.string(), "-f", "framecrc", "-"}));
        return std::count(lines.begin(), lines.end(), '\n');
    };
    // Any of the three signs is enough. They are tried from cheap to dear: both files are decoded
    // again only when ffmpeg neither failed nor complained.
    EXPECT_TRUE(!judged->succeeded() || !judged->errors.empty() || frames(damaged) < frames(whole))
        << judged->errors;
    auto request
        = oneFileRequest(row.category, damaged, rowIn(row.category, row.writerId), folder / "out");
    // This is the setting under test: a loss that went unnoticed would here cost the user the only
    // copy.
    request.deleteAfter = true;
    DefaultAnswers answers;
    const auto outcome = convertSelection(request, answers, answers).at(0);
    EXPECT_EQ(outcome.state, FileState::Failed);
    EXPECT_FALSE(outcome.reason.empty());
    // The source must survive on the failure path, and no partial target may be left in its place.
    EXPECT_TRUE(std::filesystem::exists(damaged));
    EXPECT_TRUE(std::filesystem::is_empty(request.folder));
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, DamagedStreams, testing::ValuesIn(damagedCases), [](const auto& info) {
        // The index at the end keeps the names unique even if two rows should share damage,
        // extension and writer.
        return test::caseName(std::string(info.param.name) + " " + std::string(info.param.extension)
                   + " " + std::string(info.param.writerId))
            + "_" + std::to_string(info.index);
    });

TEST(SoundConversion, TheMp3AndWavSettingsAreApplied)
{
    const test::ScratchFolder folder;
    const auto source = folder / "tone.wav";
    test::tone(source, 44100, 2, "1");
    int runs = 0;
    std::filesystem::path written;
    // Each call converts into a new numbered folder and points `written` at its result. Whatever
    // reads `written` afterwards, infoFrame included, speaks of the latest run, so the order of
    // calls matters.
    const auto run = [&](std::string_view id, std::string_view extension, auto change) {
        ConversionRequest request;
        request.category = core::Category::Audio;
        request.targetRow = rowOf(id);
        request.folder = folder / std::to_string(++runs);
        std::filesystem::create_directory(request.folder);
        written = request.folder / ("tone" + std::string(extension));
        request.files = {source};
        // Applied to fresh default settings on each run; nothing set for one run carries over to
        // the next.
        change(request.settings);
        DefaultAnswers answers;
        const auto outcome = convertSelection(request, answers, answers).at(0);
        EXPECT_EQ(outcome.state, FileState::Converted) << outcome.reason;
        // ffprobe prints the fields in an order of its own: rate, channels, bit rate. The expected
        // strings below follow that.
        const ByteBuffer out = test::judge("ffprobe",
            {"-v", "error", "-show_entries", "stream=sample_rate,channels,bit_rate", "-of",
                "csv=p=0", written.string()});
        return test::textOf(out);
    };
    // The frame that announces an MP3's length is written unless the settings leave it out.
    const auto infoFrame = [&] {
        const std::string bytes(asText(asBytes(readFile(written).value())));
        // Encoders mark this frame "Info" at a constant bit rate and "Xing" at a variable one;
        // either means that it was written.
        return bytes.find("Info") != std::string::npos || bytes.find("Xing") != std::string::npos;
    };
    EXPECT_EQ(run("media.mp3", ".mp3",
                  [](core::Settings& settings) {
                      // In the MP3 settings this field is the bit rate in kbit/s, whatever its
                      // name says: 64 comes out as 64000 bits a second.
                      settings.mp3.bitsPerSample = 64;
                      settings.mp3.samplesPerSec = 22050;
                      settings.mp3.mono = 1;
                  }),
        "22050,1,64000\n");
    EXPECT_TRUE(infoFrame());
    // Kept as a named function because the run with high quality repeats it: the two files may
    // then differ only through the quality setting.
    const auto bare = [](core::Settings& settings) { settings.mp3.disable_vbr = 1; };
    EXPECT_EQ(run("media.mp3", ".mp3", bare), "44100,2,128000\n");
    EXPECT_FALSE(infoFrame());
    // Read before the next run, which moves `written` on to its own file.
    const ByteBuffer ordinary = readFile(written).value();
    // With care the encoder chooses other bits for the same sound.
    run("media.mp3", ".mp3", [&](core::Settings& settings) {
        // Starts from the same change as the run before and adds one setting, so a difference in
        // the bytes can only come from that one.
        bare(settings);
        settings.mp3.high_quality = 1;
    });
    EXPECT_FALSE(infoFrame());
    // Rate, channels and bit rate are equal in both files, so ffprobe could not show whether the
    // setting arrived; the bytes do.
    EXPECT_NE(readFile(written).value(), ordinary);
    // Two channels of 16 bits at 22050 Hz give 22050 * 2 * 16 = 705600 bits a second; the channels
    // stay those of the source.
    EXPECT_EQ(run("sound.wav", ".wav",
                  [](core::Settings& settings) { settings.wav.samplesPerSec = 22050; }),
        "22050,2,705600\n");
    // One channel at the source's rate gives 44100 * 16, again 705600. Only rate and channel count
    // tell the two results apart.
    EXPECT_EQ(run("sound.wav", ".wav", [](core::Settings& settings) { settings.wav.stereo = 0; }),
        "44100,1,705600\n");
}

// Sounds, like pictures, can keep the source's folders below the target folder.
TEST(SoundConversion, TheSourceTreeIsRebuiltBelowTheTargetFolder)
{
    const test::ScratchFolder folder;
    std::filesystem::create_directories(folder / "music" / "2004");
    const auto source = folder / "music" / "2004" / "tone.wav";
    test::tone(source, 8000, 1, "1");
    ConversionRequest request;
    request.category = core::Category::Audio;
    request.targetRow = rowOf("sound.wav");
    request.folder = folder / "out";
    request.files = {source};
    request.recreatePath = true;
    DefaultAnswers answers;
    const auto outcome = convertSelection(request, answers, answers).at(0);
    ASSERT_EQ(outcome.state, FileState::Converted) << outcome.reason;
    // The whole folder path is rebuilt, not just the part below some common folder: a source in
    // /a/music/2004 lands in out/a/music/2004. relative_path() takes the root off; joining an
    // absolute path would replace the target folder instead.
    const auto expected = request.folder / source.parent_path().relative_path() / "tone.wav";
    ASSERT_EQ(outcome.written, std::vector{expected});
    EXPECT_TRUE(std::filesystem::is_regular_file(expected));
}

// A dictation file is a header of its own followed by a WAV file, whose sound it gives.
TEST(SoundConversion, ADictationFileGivesTheSoundAfterItsHeader)
{
    const test::ScratchFolder folder;
    const auto wav = folder / "inner.wav";
    test::tone(wav, 8000, 1, "2");
    const ByteBuffer inner = readFile(wav).value();
    // The header is 100 equal bytes without meaning, so the conversion can only succeed by getting
    // at the WAV behind them.
    const auto source
        = folder.write("memo.dct", std::string(100, '\x7f') + std::string(asText(asBytes(inner))));
    auto request = soundRequest(source, rowOf("sound.wav"), folder / "out");
    DefaultAnswers answers;
    const auto outcome = convertSelection(request, answers, answers).at(0);
    ASSERT_EQ(outcome.state, FileState::Converted) << outcome.reason;
    const ByteBuffer said = test::judge("ffprobe",
        {"-v", "error", "-show_entries", "stream=sample_rate,channels:format=duration", "-of",
            "csv=p=0", outcome.written.at(0).string()});
    // ffprobe prints the stream's line before the file's, as in "8000,1" and then "2.000000", so
    // the first six characters are rate and channels.
    EXPECT_EQ(std::string(asText(asBytes(said))).substr(0, 6), "8000,1") << asText(asBytes(said));
    EXPECT_NE(std::string(asText(asBytes(said))).find("2.0"), std::string::npos);
}

// Sound files that only the sound library reads, some without a header: each gives its second
// of sound, at its own rate or, stating none, at the usual one of its kind.
TEST(SoundConversion, FilesThatOnlyTheSoundLibraryReadsConvert)
{
    const test::ScratchFolder folder;
    const struct
    {
        std::string_view extension;
        // For kinds without a header these words are not recorded anywhere, so they have to match
        // what the reader assumes for the extension.
        std::vector<std::string> made; // sox's words for the file, before its name
        std::string rate; // of the WAV made of it
    } cases[] = {
        {".smp", {"-r", "22050"}, "22050"},
        {".sndt", {"-r", "11025"}, "11025"},
        {".vox", {"-r", "8000"}, "8000"},
        {".raw", {"-r", "44100", "-e", "signed", "-b", "16"}, "44100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extension));
        const auto source = folder / ("tone" + std::string(c.extension));
        // -n means no input file: the sound comes from the synth effect alone. The channel count
        // and the row's words stand before the path and so describe the file being made.
        std::vector<std::string> words{"-n", "-c", "1"};
        words.insert(words.end(), c.made.begin(), c.made.end());
        words.insert(words.end(), {source.string(), "synth", "1", "sine", "440"});
        test::judge("sox", words);
        auto request
            = soundRequest(source, rowOf("sound.wav"), folder / std::string(c.extension.substr(1)));
        DefaultAnswers answers;
        const auto outcome = convertSelection(request, answers, answers).at(0);
        ASSERT_EQ(outcome.state, FileState::Converted) << outcome.reason;
        const ByteBuffer said = test::judge("ffprobe",
            {"-v", "error", "-show_entries", "stream=sample_rate:format=duration", "-of", "csv=p=0",
                outcome.written.at(0).string()});
        const std::string text(asText(asBytes(said)));
        // The output has two lines, such as "22050" and "1.000000": up to the line break it is the
        // rate, after it the length in seconds.
        EXPECT_EQ(text.substr(0, text.find('\n')), c.rate) << text;
        EXPECT_NEAR(std::stod(text.substr(text.find('\n') + 1)), 1.0, 0.05) << text;
    }
}

// The source is mono at 22050 Hz on purpose: a writer that passed rate and channels through would
// give "22050,1".
TEST(SoundConversion, WindowsMediaSoundIsMusicAt44100HzStereo)
{
    const test::ScratchFolder folder;
    const auto source = folder / "voice.wav";
    test::tone(source, 22050, 1, "1");
    for (const std::string_view id : {"media.wma", "media.asf"}) {
        // Leaving out the six characters of "media." gives the folder names "wma" and "asf".
        auto request = soundRequest(source, rowOf(id), folder / std::string(id.substr(6)));
        DefaultAnswers answers;
        const auto outcome = convertSelection(request, answers, answers).at(0);
        ASSERT_EQ(outcome.state, FileState::Converted) << outcome.reason;
        const ByteBuffer out = test::judge("ffprobe",
            {"-v", "error", "-show_entries", "stream=sample_rate,channels", "-of", "csv=p=0",
                outcome.written.at(0).string()});
        EXPECT_EQ(test::textOf(out), "44100,2\n") << id;
    }
}

// Sources that a plug-in or a program decodes before they are encoded.
struct SourceCase
{
    // A file name whose ending tells makeSource which generator to use; it is also the name of the
    // source in the scratch folder.
    std::string_view name;
    std::string_view targetId;
    std::string_view judgeFormat;
    // Set only where the comparison with ffmpeg's decoding can be exact; the other rows are judged
    // by length and by pitch or loudness.
    bool sameSamples; // the target holds exactly the samples that ffmpeg decodes from the source
};

std::ostream& operator<<(std::ostream& out, const SourceCase& row)
{
    return out << row.name << " to " << row.targetId;
}

// Low byte first, for values up to 0xFFFF. A 32-bit field is written as two calls, the low half
// first.
void put16(ByteBuffer& out, uint32_t value)
{
    out.push_back(std::byte(value & 0xFF));
    out.push_back(std::byte(value >> 8));
}

// One second of a 440 Hz tone in a Westwood AUD file, 8-bit mono chunks stored as they are.
ByteBuffer westwoodTone(int seconds = 1)
{
    // Shadows nothing and differs from sourceRate deliberately: the judges have to resample this
    // tone, and the same resampling is applied to both sides of the comparison.
    constexpr int rate = 22050;
    ByteBuffer file;
    put16(file, rate);
    put16(file, 0);
    put16(file, 0);
    put16(file, rate);
    put16(file, 0);
    file.push_back(std::byte(0));
    file.push_back(std::byte(1));
    for (int at = 0; at < rate * seconds; at += 2205) {
        // A chunk's stored and decoded sizes are equal, as befits data that is not compressed.
        // 2205 samples are a tenth of a second, so each second takes ten chunks. The two values
        // after them form the 32-bit mark 0x0000DEAF.
        put16(file, 2205);
        put16(file, 2205);
        put16(file, 0xDEAF);
        put16(file, 0);
        // The index counts through the file and not from the start of the chunk, so the sine goes
        // on without a jump at chunk borders. With a swing of 90 around 128 the values stay within
        // 38 and 218 and never wrap a byte.
        for (int index = at; index < at + 2205; ++index)
            file.push_back(
                std::byte(128 + int(std::lround(90 * std::sin(index * 2 * M_PI * toneHz / rate)))));
    }
    return file;
}

// One note A4 of one second on the piano.
ByteBuffer midiNote()
{
    const unsigned char bytes[]
        = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, 15, 0,
            0xC0, 0, 0, 0x90, 69, 100, 0x87, 0x40, 0x80, 69, 0, 0, 0xFF, 0x2F, 0};
    // The bytes are a list and not a string literal, so sizeof counts no terminating zero.
    return ByteBuffer(reinterpret_cast<const std::byte*>(bytes),
        reinterpret_cast<const std::byte*>(bytes) + sizeof bytes);
}

// Chooses the generator by the ending of the name and returns the path of the file made. Names
// ending in none of the known ways fall through to the Speex encoder at the bottom, so a new kind
// of source needs its own branch above it.
std::filesystem::path makeSource(const test::ScratchFolder& folder, std::string_view name)
{
    if (name.ends_with(".aud"))
        return folder.write(std::string(name), westwoodTone());
    if (name.ends_with(".mid"))
        return folder.write(std::string(name), midiNote());
    const auto path = folder / std::string(name);
    // The AVI writer puts empty blocks of sound before the pictures that the H.264 encoder holds
    // back, and counts them in the sound's length.
    if (name.ends_with(".avi")) {
        // Made by ffmpeg with sound and pictures together, so the sound has to be picked out of a
        // film.
        test::judge("ffmpeg",
            {"-v", "error", "-f", "lavfi", "-i", "testsrc=s=96x64:r=25:d=1", "-f", "lavfi", "-i",
                "sine=f=440:d=1", "-c:v", "libx264", "-c:a", "mp2", path.string()});
        return path;
    }
    // At 11025 Hz the encoder's delay and padding, which the header's frames count, are a tenth
    // of a second.
    if (name.ends_with(".mp3")) {
        test::judge("ffmpeg",
            {"-v", "error", "-f", "lavfi", "-i", "sine=f=440:d=1:r=11025", "-c:a", "libmp3lame",
                path.string()});
        return path;
    }
    // The last branch is for speech: Speex works at fixed rates, of which 16000 Hz is one.
    test::judge("ffmpeg",
        {"-v", "error", "-f", "lavfi", "-i", "sine=f=440:d=1:r=16000", "-c:a", "libspeex",
            path.string()});
    return path;
}

// clang-format off
const SourceCase sourceCases[] = {
    {"intro.aud", "sound.wav", "pcm_s16le", true},
    {"intro.aud", "media.ogg", "vorbis", false},
    {"speech.spx", "sound.wav", "pcm_s16le", false},
    {"h264-mp2.avi", "sound.wav", "pcm_s16le", true},
    {"low-rate.mp3", "sound.wav", "pcm_s16le", false},
    {"song.mid", "sound.wav", "pcm_s16le", false},
    {"song.mid", "media.mp3", "mp3", false},
};
// clang-format on

class SourceKinds : public testing::TestWithParam<SourceCase>
{
};

// The sources need a decoding step before the encoder; the test checks that this step loses no
// sound and leaves none of its intermediate files.
TEST_P(SourceKinds, ArePluggedOrRenderedAndKeepTheirSound)
{
    const SourceCase& row = GetParam();
    const test::ScratchFolder folder;
    const auto source = makeSource(folder, row.name);
    auto request = soundRequest(source, rowOf(row.targetId), folder / "out");
    DefaultAnswers answers;
    const auto outcome = convertSelection(request, answers, answers).at(0);
    ASSERT_EQ(outcome.state, FileState::Converted) << outcome.reason;
    ASSERT_EQ(outcome.written.size(), 1u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(request.folder),
                  std::filesystem::directory_iterator()),
        1);
    // The two entries are the source itself and the target folder. A decoded intermediate file
    // kept next to the source would be a third.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                  std::filesystem::directory_iterator()),
        2)
        << "nothing is left beside the source";
    const auto output = decodeOutput(outcome.written[0], row.judgeFormat);
    if (row.sameSamples) {
        // ffmpeg brings both sides to 44100 Hz mono by the same means, so equal samples before the
        // resampling are equal after it.
        EXPECT_EQ(output,
            samplesOf(test::judge("ffmpeg",
                {"-v", "error", "-i", source.string(), "-f", "s16le", "-ac", "1", "-ar", "44100",
                    "-"})));
    } else if (row.name.ends_with(".mid")) {
        // The note, its release and the reverberation's tail.
        EXPECT_GT(double(output.size()) / sourceRate, 0.9);
        // A synthesiser's output has no exact length or samples to compare with, so the check is
        // for a plausible length and, below, for a peak that silence could not reach.
        EXPECT_LT(double(output.size()) / sourceRate, 8.0);
        EXPECT_GT(*std::max_element(output.begin(), output.end()), 300);
    } else {
        EXPECT_NEAR(double(output.size()) / sourceRate, 1.0, 0.08);
        EXPECT_NEAR(pitchOf(output), toneHz, toneHz * 0.03);
    }
}

// The target is part of the name because one source can occur in several rows.
INSTANTIATE_TEST_SUITE_P(
    AudioSources, SourceKinds, testing::ValuesIn(sourceCases), [](const auto& info) {
        return test::caseName(
            std::string(info.param.name) + " to " + std::string(info.param.targetId));
    });

// Checks the command lines first, without running a program, and then that a conversion handed to
// LAME succeeds on a sound and fails cleanly on a letter.
TEST(SoundConversion, TheLameProgramEncodesWithTheOptionsSwitches)
{
    core::LameOptions lame;
    lame.algorithm = 2;
    lame.max_vbr = 320;
    lame.joint = 1;
    lame.bitrate = 128;
    lame.copyright = 1;
    lame.lowpass = 16000;
    // An index into the list of presets and not a value for the command line: 5 becomes "cd"
    // there.
    lame.preset = 5;
    // The vectors are compared in order: the switches come first, then source and target as the
    // last two.
    EXPECT_EQ(lameArguments(lame, "/t/a.wav", "/m/a.mp3"),
        (std::vector<std::string>{"-q", "2", "-B", "320", "-m", "j", "-b", "128", "-c", "--lowpass",
            "16000", "--preset", "cd", "/t/a.wav", "/m/a.mp3"}));
    core::BladeOptions blade;
    // Unlike LAME's bit rate above, which is passed on as it is, this one is an index: 8 becomes
    // "128".
    blade.bitrate = 8;
    blade.crc = 1;
    blade.downmix = 1;
    EXPECT_EQ(bladeArguments(blade, "a.wav", "a.mp3"),
        (std::vector<std::string>{"-br", "128", "-crc", "-mono", "a.wav", "a.mp3"}));

    const test::ScratchFolder folder;
    const auto tone = folder / "tone.wav";
    test::judge("sox",
        {"-V1", "-n", "-r", "44100", "-b", "16", "-c", "2", tone.string(), "synth", "1", "sine",
            "440", "vol", "0.5"});
    const auto letter = folder.write("letter.wav", std::string("not a sound"));
    for (const auto& source : {tone, letter}) {
        auto request = soundRequest(source, rowOf("media.mp3"), folder / "out");
        // Sends the same media.mp3 row to the LAME program, with the switches checked above.
        request.settings.main.plug_use_lame = 1;
        request.settings.lame = lame;
        DefaultAnswers answers;
        const auto outcome = convertSelection(request, answers, answers).at(0);
        if (source == letter) {
            EXPECT_EQ(outcome.state, FileState::Failed);
            // Checked by name, because the folder already holds the MP3 of the tone from the first
            // round and cannot be empty.
            EXPECT_FALSE(std::filesystem::exists(request.folder / "letter.mp3"));
            continue;
        }
        ASSERT_EQ(outcome.state, FileState::Converted) << outcome.reason;
        const auto output = decodeOutput(outcome.written.at(0), "mp3");
        EXPECT_NEAR(double(output.size()) / sourceRate, 1.0, 0.08);
        EXPECT_NEAR(pitchOf(output), toneHz, toneHz * 0.03);
    }
}

TEST(SoundConversion, StopsInsideALongFileAndLeavesNoTarget)
{
    const test::ScratchFolder folder;
    const auto sound = folder / "long.wav";
    test::tone(sound, 44100, 2, "60");
    // A minute of sound in ten chunks a second, long enough for progress to be reported in many
    // steps before the end.
    const auto game = folder.write("long.aud", westwoodTone(60));
    const auto film = folder / "long.mov";
    test::judge("ffmpeg",
        {"-v", "error", "-f", "lavfi", "-i", "testsrc=s=96x64:r=25:d=20", "-f", "lavfi", "-i",
            "sine=f=440:d=20", "-c:v", "mjpeg", "-c:a", "pcm_s16le", "-shortest", film.string()});
    struct Case
    {
        core::Category category;
        std::string_view writerId;
        // The lengths differ with the cost of the work: a minute for the sounds, twenty seconds
        // for the film.
        std::filesystem::path source;
        bool lame = false;
    };
    const Case cases[] = {
        {core::Category::Audio, "media.mp3", sound},
        {core::Category::Audio, "media.mp3", sound, true},
        {core::Category::Audio, "media.ogg", game},
        {core::Category::Video, "video.mpg", film},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.writerId) + " of " + each.source.filename().string()
            + (each.lame ? " with LAME" : ""));
        // Defined inside the loop, so each case starts with its progress at 0; a value left over
        // from the case before would stop the next one at once.
        struct StopHalfway : DefaultAnswers
        {
            int last = 0;
            // Progress reports are the only clock here: the stop is asked for as soon as a report
            // reaches half, whatever the speed of the machine.
            void percent(int value) override { last = value; }
            bool stopRequested() override { return last >= 50; }
        } answers;
        ConversionRequest request;
        request.category = each.category;
        request.targetRow = rowIn(each.category, each.writerId);
        request.folder = folder / "out";
        std::filesystem::create_directories(request.folder);
        request.files = {each.source};
        request.settings.main.plug_use_lame = each.lame ? 1 : 0;
        const auto outcomes = convertSelection(request, answers, answers);
        // Stopping has a state of its own, different from failure.
        EXPECT_EQ(outcomes[0].state, FileState::Stopped) << outcomes[0].reason;
        // Together the two bounds show that the stop took effect between halfway and the end. A
        // converter that asked only between files would have reported 100 first.
        EXPECT_GE(answers.last, 50);
        EXPECT_LT(answers.last, 100);
        EXPECT_TRUE(std::filesystem::is_empty(request.folder));
    }
    // The four entries are the three sources and the target folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                  std::filesystem::directory_iterator()),
        4)
        << "nothing is left beside the sources";
}

namespace {

struct FilmCase
{
    core::Category category;
    std::string_view writerId;
    // Empty when the target has no picture stream; probe then returns an empty string too, so the
    // same comparison covers both.
    std::string_view codec; // of the picture stream, as ffprobe names it
    std::string_view soundCodec; // "" for a film without sound
    std::string_view settings = ""; // the MPEG encoder's settings changed, as "name=value ..."
    std::string_view extension = ""; // of the target, when it is not the row's
    // Size expected of the target's pictures; the default is that of the source film.
    int width = 96;
    int height = 64;
};

std::ostream& operator<<(std::ostream& out, const FilmCase& row)
{
    return out << row.writerId << " " << row.settings;
}

// clang-format off
const FilmCase filmCases[] = {
    {core::Category::Video, "video.avi", "mpeg4", "mp3"},
    {core::Category::Video, "video.m2v", "mpeg2video", ""},
    {core::Category::Video, "video.mp2", "mpeg2video", "mp2"},
    {core::Category::Video, "video.mpg", "mpeg1video", "mp2"},
    {core::Category::Video, "video.mpg", "mpeg1video", "mp2", "width=160 height=120 system_byterate_parm=300000", "", 160, 120},
    {core::Category::Video, "video.mpg", "mpeg1video", "", "video_only=1"},
    {core::Category::Video, "video.mpg", "", "pcm_s16le", "audio_only=1", ".wav"},
    {core::Category::Video, "flash.swf", "mjpeg", ""},
};
// clang-format on

// Applies "name=value ..." to the MPEG encoder's settings.
void changeMpegSettings(core::MpegAviOptions& options, std::string_view changes)
{
    // The stream needs a string of its own, since a string_view cannot be read from directly.
    std::istringstream words{std::string(changes)};
    std::string word;
    while (words >> word) {
        const auto equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const int value = std::stoi(word.substr(equals + 1));
        // A name that no field has changes nothing, so the rows have to spell the field names
        // exactly. Only whole-number fields can be set: std::get throws for a member of another
        // type.
        for (const auto& field : core::MpegAviOptions::fields())
            if (field.name == name)
                options.*std::get<int core::MpegAviOptions::*>(field.member) = value;
    }
}

// Asks ffprobe about one kind of stream, "v:0" or "a:0", and returns its answer without line
// breaks. A file without such a stream gives an empty string, which the film rows use to state
// that it has none.
std::string probe(const std::filesystem::path& file, const std::string& stream,
    const std::string& entries, bool count = false)
{
    // With `count`, ffprobe decodes the stream to find out how many frames it really holds, which
    // takes longer and is needed only for nb_read_frames.
    std::vector<std::string> arguments{"-v", "error", "-select_streams", stream};
    if (count)
        arguments.push_back("-count_frames");
    arguments.insert(
        arguments.end(), {"-show_entries", "stream=" + entries, "-of", "csv=p=0", file.string()});
    const ByteBuffer out = test::judge("ffprobe", arguments);
    std::string text = test::textOf(out);
    // MPEG-2 streams add an empty column of side data.
    while (!text.empty()
        && (std::isspace(static_cast<unsigned char>(text.back())) || text.back() == ','))
        text.pop_back();
    return text;
}

class FilmRows : public testing::TestWithParam<FilmCase>
{
};

} // namespace

TEST_P(FilmRows, AFilmKeepsItsPicturesAndSound)
{
    const FilmCase& row = GetParam();
    const test::ScratchFolder folder;
    const auto source = folder / "clip.mov";
    // Two seconds at 25 pictures a second with a 440 Hz tone.
    test::judge("ffmpeg",
        {"-v", "error", "-f", "lavfi", "-i", "testsrc=s=96x64:r=25:d=2", "-f", "lavfi", "-i",
            "sine=f=440:d=2", "-c:v", "mjpeg", "-c:a", "pcm_s16le", "-shortest", source.string()});
    ConversionRequest request;
    request.category = row.category;
    request.targetRow = rowIn(row.category, row.writerId);
    ASSERT_GE(request.targetRow, 0);
    request.folder = folder / "out";
    std::filesystem::create_directory(request.folder);
    request.files = {source};
    // The films keep their sound unless a case says otherwise.
    request.settings.mpegAvi.video_only = 0;
    // Applied after the line above, so a row that says "video_only=1" wins over the default set
    // there.
    changeMpegSettings(request.settings.mpegAvi, row.settings);
    DefaultAnswers answers;
    const auto outcomes = convertSelection(request, answers, answers);
    ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
    const auto target = outcomes[0].written.at(0);
    // The extension usually comes from the target table; a row that takes the sound alone names
    // its own, as an MPEG row then writes a .wav.
    const std::string extension(row.extension.empty()
            ? core::targetRows(row.category)[size_t(request.targetRow)].extension
            : row.extension);
    EXPECT_EQ(target, request.folder / ("clip" + extension));
    EXPECT_EQ(probe(target, "v:0", "codec_name"), row.codec);
    if (!row.codec.empty()) {
        EXPECT_EQ(probe(target, "v:0", "width,height"),
            std::to_string(row.width) + "," + std::to_string(row.height));
        // Two seconds at 25 pictures a second; a picture lost or doubled at either end would show.
        EXPECT_EQ(probe(target, "v:0", "nb_read_frames", true), "50");
    }
    EXPECT_EQ(probe(target, "a:0", "codec_name"), row.soundCodec);
    if (row.settings.find("byterate") != std::string_view::npos) {
        // The first pack header states the rate in units of 50 bytes a second.
        const ByteBuffer film = readFile(target).value();
        ASSERT_GT(film.size(), 12u);
        EXPECT_EQ(uint32_t(film[3]), 0xBAu);
        // The rate has 22 bits spread over three bytes, with a marker bit at each end: 7 bits, 8
        // bits, 7 bits. For 300000 bytes a second the value is 6000, stored as 80 2E E1: 0 << 15,
        // 0x2E << 7 = 5888, and 0xE1 >> 1 = 112 add up to it.
        const uint32_t rate
            = (uint32_t(film[9]) & 0x7F) << 15 | uint32_t(film[10]) << 7 | uint32_t(film[11]) >> 1;
        EXPECT_EQ(rate, 300000u / 50);
    }
    if (!row.soundCodec.empty()) {
        EXPECT_EQ(probe(target, "a:0", "codec_name"), row.soundCodec);
        // -vn leaves the pictures out, so a film and a plain .wav are measured the same way.
        const auto sound = samplesOf(test::judge("ffmpeg",
            {"-v", "error", "-i", target.string(), "-vn", "-f", "s16le", "-ac", "1", "-ar", "44100",
                "-"}));
        EXPECT_NEAR(double(sound.size()) / sourceRate, 2.0, 0.1);
        EXPECT_NEAR(pitchOf(sound), toneHz, toneHz * 0.03);
    }
}

INSTANTIATE_TEST_SUITE_P(
    VideoTargets, FilmRows, testing::ValuesIn(filmCases), [](const auto& info) {
        // The index is needed here: the name is built from writer and settings, and the index
        // keeps it unique whatever the settings become once made into a name.
        return test::caseName(
                   std::string(info.param.writerId) + " " + std::string(info.param.settings))
            + "_" + std::to_string(info.index);
    });

TEST(FilmRows, CutOffFilmsFailAndForeignOnesAreSkippedLeavingNoTarget)
{
    const test::ScratchFolder folder;
    const auto whole = folder / "whole.avi";
    test::judge("ffmpeg",
        {"-v", "error", "-f", "lavfi", "-i", "testsrc=s=96x64:r=25:d=2", "-f", "lavfi", "-i",
            "sine=f=440:d=2", "-c:v", "mjpeg", "-c:a", "pcm_s16le", "-shortest", whole.string()});
    const ByteBuffer bytes = readFile(whole).value();
    // An AVI's index comes after its data, so the first half has lost the index as well as
    // pictures and sound.
    const auto cut = folder.write("cut.avi", asBytes(bytes).first(bytes.size() / 2));
    const auto letter = folder.write("letter.mov", std::string("a letter, not a film"));
    // The targets take in both films and single pictures, as a picture writer could leave behind
    // the ones finished before the cut.
    for (const std::string_view extension : {".avi", ".mpg", ".swf", ".jpg"})
        for (const auto& source : {cut, letter}) {
            SCOPED_TRACE(source.filename().string() + " to " + std::string(extension));
            auto request = oneFileRequest(core::Category::Video, source,
                targetRowFor(core::Category::Video, extension), folder / "out");
            DefaultAnswers answers;
            const auto outcome = convertSelection(request, answers, answers).at(0);
            // A cut-off film fails as it is read; a file that is no film is not taken at all.
            EXPECT_EQ(outcome.state, source == cut ? FileState::Failed : FileState::Skipped);
            EXPECT_FALSE(outcome.reason.empty());
            // The eight runs share the folder, so it has to be empty after each of them.
            EXPECT_TRUE(std::filesystem::is_empty(request.folder));
        }
}

// A raw video stream states the times of its first pictures only: a film made of it holds each
// of its pictures once, as many as ffprobe counts in the stream.
TEST(FilmRows, ARawStreamKeepsItsPictureCount)
{
    const test::ScratchFolder folder;
    for (const std::string_view codec : {"mpeg1video", "mpeg2video"}) {
        SCOPED_TRACE(std::string(codec));
        // The fifth character of the codec's name is its number, giving "mpeg1video.m1v" and
        // "mpeg2video.m2v".
        const auto source
            = folder / (std::string(codec) + ".m" + std::string(codec.substr(4, 1)) + "v");
        // The format named like the codec is the bare stream without a container, which is why
        // later pictures carry no times.
        test::judge("ffmpeg",
            {"-v", "error", "-f", "lavfi", "-i", "testsrc=s=96x64:r=25", "-frames:v", "10", "-c:v",
                std::string(codec), "-f", std::string(codec), source.string()});
        // Fixes the starting point: were the source itself short of a picture, the check of the
        // target would blame the converter.
        ASSERT_EQ(probe(source, "v:0", "nb_read_frames", true), "10");
        auto request = oneFileRequest(core::Category::Video, source,
            targetRowFor(core::Category::Video, ".avi"), folder / std::string(codec));
        DefaultAnswers answers;
        const auto outcome = convertSelection(request, answers, answers).at(0);
        ASSERT_EQ(outcome.state, FileState::Converted) << outcome.reason;
        EXPECT_EQ(probe(outcome.written.at(0), "v:0", "nb_read_frames", true), "10");
    }
}

// An AVI that we write with sound states as many pictures as it holds: the sound encoder's
// lead-in shifts no picture and leaves no empty chunk that readers count as one.
TEST(FilmRows, AnAviWithSoundStatesThePicturesItHolds)
{
    const test::ScratchFolder folder;
    const auto source = folder / "pcm.avi";
    test::judge("ffmpeg",
        {"-v", "error", "-f", "lavfi", "-i", "testsrc=s=96x64:r=25:d=0.4", "-f", "lavfi", "-i",
            "sine=f=440:sample_rate=44100:d=0.4", "-c:v", "mpeg4", "-c:a", "pcm_s16le",
            source.string()});
    // 0.4 seconds at 25 pictures a second are 10 pictures. nb_frames is what the header states,
    // not what was counted.
    ASSERT_EQ(probe(source, "v:0", "nb_frames"), "10");
    auto request = oneFileRequest(
        core::Category::Video, source, targetRowFor(core::Category::Video, ".avi"), folder / "out");
    DefaultAnswers answers;
    const auto outcome = convertSelection(request, answers, answers).at(0);
    ASSERT_EQ(outcome.state, FileState::Converted) << outcome.reason;
    const auto target = outcome.written.at(0);
    // The first of these counts by decoding and the second reads the header; an empty chunk taken
    // for a picture would make them differ.
    EXPECT_EQ(probe(target, "v:0", "nb_read_frames", true), "10");
    EXPECT_EQ(probe(target, "v:0", "nb_frames"), "10");
    // 10 pictures at 25 a second; a shift by the sound encoder's lead-in would lengthen this.
    EXPECT_EQ(probe(target, "v:0", "duration"), "0.400000");
}

// The Flash settings' quality is that of the film's JPEG pictures: a low one gives a smaller file.
TEST(FilmsOfPictures, TheFlashQualityIsThatOfItsPictures)
{
    const test::ScratchFolder folder;
    const auto picture = folder / "board.png";
    // The hard edges of a checkerboard cost many JPEG coefficients, so the quality has a clear
    // effect on the size even of a small picture.
    test::judge(
        test::convertProgram(), {"-size", "96x72", "pattern:checkerboard", picture.string()});
    const auto sizeAt = [&](int quality) {
        // Each quality has a folder of its own, so the second film neither meets nor replaces the
        // first.
        auto request = oneFileRequest(core::Category::Images, picture,
            rowIn(core::Category::Images, "flash.swf"), folder / std::to_string(quality));
        request.settings.swf.compression = quality;
        // The options are derived from the settings as they stand at this call, so the quality has
        // to be set before it.
        request.options = targetOptionsFrom(request.settings, *imageTarget(request.targetRow));
        DefaultAnswers answers;
        const auto outcomes = convertSelection(request, answers, answers);
        EXPECT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
        return std::filesystem::file_size(outcomes[0].written.at(0));
    };
    EXPECT_LT(sizeAt(10), sizeAt(95));
}

// Joins pictures into films by each of the writers, then adds sound, background and captions. The
// parts use the same three pictures, and the last part deletes them, so it has to stay last.
TEST(FilmsOfPictures, EveryPictureStandsForItsTimeInTheFilm)
{
    const test::ScratchFolder folder;
    std::vector<std::filesystem::path> pictures;
    // "lime" is full green, 0,255,0; ImageMagick's "green" is only half as bright and would miss
    // the limit of 200 checked below.
    for (const std::string colour : {"red", "lime", "blue"}) {
        pictures.push_back(folder / (colour + ".png"));
        test::judge(
            test::convertProgram(), {"-size", "64x48", "xc:" + colour, pictures.back().string()});
    }
    struct PictureFilm
    {
        std::string_view id;
        std::string_view codec;
        int width;
        int height;
        int framesEach; // film pictures per picture
        std::function<void(core::Settings&)> change;
    };
    const PictureFilm rows[] = {
        {"video.avi-from-pictures", "rawvideo", 64, 48, 1, [](core::Settings&) {}},
        {"video.avi-from-pictures", "wmv2", 352, 240, 1,
            [](core::Settings& settings) {
                // These three settings together turn the plain film of the row above into a
                // compressed one of a fixed size, 352 by 240.
                settings.avi.encode = 1;
                settings.avi.fit = 2;
                settings.avi.predefined = 3;
            }},
        // An MPEG film shows each picture for the chosen seconds, at least one.
        {"video.mpeg-from-pictures", "mpeg1video", 64, 48, 25, [](core::Settings&) {}},
        {"video.mpeg-from-pictures", "mpeg1video", 64, 48, 50,
            [](core::Settings& settings) { settings.mpeg.nb_seconds = 2; }},
        {"flash.swf", "mjpeg", 64, 48, 1, [](core::Settings&) {}},
        // A Flash film scales its pictures as its settings say: both sides, or one and the
        // other at its scale.
        {"flash.swf", "mjpeg", 96, 72, 1,
            [](core::Settings& settings) {
                // Both sides are given, so neither is worked out from the other: 64 by 48 becomes
                // 96 by 72.
                settings.swf.width = 96;
                settings.swf.height = 72;
                settings.swf.compression = 30;
            }},
        {"flash.swf", "mjpeg", 32, 24, 1,
            [](core::Settings& settings) {
                // -1 leaves the width to follow the height: 64 * 24 / 48 = 32.
                settings.swf.width = -1;
                settings.swf.height = 24;
            }},
    };
    for (const PictureFilm& row : rows) {
        SCOPED_TRACE(std::string(row.id) + " " + std::string(row.codec));
        ConversionRequest request;
        request.category = core::Category::Images;
        request.targetRow = rowIn(core::Category::Images, row.id);
        ASSERT_GE(request.targetRow, 0);
        // The row's index is part of the folder's name because codecs repeat, and each film has
        // the same name, "show".
        request.folder = folder / (std::string(row.codec) + std::to_string(&row - rows));
        std::filesystem::create_directory(request.folder);
        request.files = pictures;
        request.oneTargetFile = true;
        request.oneTargetName = "show";
        row.change(request.settings);
        DefaultAnswers answers;
        const auto outcomes = convertSelection(request, answers, answers);
        ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
        const auto target = outcomes[0].written.at(0);
        EXPECT_EQ(probe(target, "v:0", "codec_name"), row.codec);
        EXPECT_EQ(probe(target, "v:0", "width,height"),
            std::to_string(row.width) + "," + std::to_string(row.height));
        // Three pictures at 50 frames each, for example, make 150.
        EXPECT_EQ(probe(target, "v:0", "nb_read_frames", true), std::to_string(3 * row.framesEach));
        const ByteBuffer flags = test::judge("ffprobe",
            {"-v", "error", "-select_streams", "v:0", "-show_entries", "packet=flags", "-of",
                "csv=p=0", target.string()});
        // ffprobe writes a packet's flags as letters, K first for a key frame. A film that began
        // with any other frame could not be shown from its start.
        EXPECT_EQ(char(flags.at(0)), 'K') << "the first picture is a key frame";
        // Frames are counted from 0, so number framesEach is the first one of the second picture:
        // 25 when each picture lasts 25 frames. The comma is escaped because ffmpeg would
        // otherwise take it for the end of the filter.
        const ByteBuffer middle = test::judge("ffmpeg",
            {"-v", "error", "-i", target.string(), "-vf",
                "select=eq(n\\," + std::to_string(row.framesEach) + ")", "-frames:v", "1", "-f",
                "rawvideo", "-pix_fmt", "rgb24", "-"});
        // Offset of the middle pixel at three bytes each: for 64 by 48 it is (64 * 24 + 32) * 3 =
        // 4704, with red there and green in the next byte.
        const size_t centre = size_t(row.width * (row.height / 2) + row.width / 2) * 3;
        ASSERT_GT(middle.size(), centre + 1);
        EXPECT_GT(int(middle[centre + 1]), 200) << "the second frame is green";
        // Little red next to much green rules out a white or yellow frame, which the green check
        // alone would let pass.
        EXPECT_LT(int(middle[centre]), 60);
    }
    // The AVI's pace comes from its settings, and the sound chosen for it goes along.
    const auto tune = folder / "tune.wav";
    test::judge(
        "sox", {"-n", "-r", "22050", "-c", "1", tune.string(), "synth", "1.5", "sine", "440"});
    // How long the sound of a film lasts, as ffmpeg decodes it.
    const auto secondsHeard = [](const fs::path& film) {
        const ByteBuffer sound = test::judge("ffmpeg",
            {"-v", "error", "-i", film.string(), "-map", "0:a", "-ac", "1", "-ar", "22050", "-f",
                "s16le", "-"});
        // Bytes to seconds: two bytes a sample, one channel, 22050 samples a second, as asked of
        // ffmpeg above.
        return double(sound.size()) / 2 / 22050;
    };
    // A request that joins the pictures into one film of that row and name.
    const auto oneFilm = [&](std::string_view id, std::string name) {
        // The category stays at its default while the row is an index into the Images table, so
        // the two have to agree.
        ConversionRequest joined;
        joined.targetRow = rowIn(core::Category::Images, id);
        // The film goes into the scratch folder itself, beside its pictures.
        joined.folder = folder.path();
        joined.files = pictures;
        joined.oneTargetFile = true;
        joined.oneTargetName = std::move(name);
        return joined;
    };
    ConversionRequest request = oneFilm("video.avi-from-pictures", "with sound");
    request.settings.avi.frames_per_second = 2;
    // Comes after the frame rate and before the sound file: it reads the settings and replaces the
    // options as a whole, which would wipe out a sound set earlier.
    request.options = targetOptionsFrom(request.settings, *imageTarget(request.targetRow));
    request.options.soundFile = tune;
    DefaultAnswers answers;
    const auto outcomes = convertSelection(request, answers, answers);
    ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
    const auto target = outcomes[0].written.at(0);
    EXPECT_EQ(target, folder / "with sound.avi");
    EXPECT_EQ(probe(target, "v:0", "r_frame_rate"), "2/1");
    EXPECT_EQ(probe(target, "a:0", "codec_name"), "pcm_s16le");
    // Three pictures at two a second last 1.5 seconds, exactly as long as the tune.
    EXPECT_NEAR(secondsHeard(target), 1.5, 0.1);

    // An MPEG film of the pictures with a sound under them shares the sound's length out.
    const auto song = folder / "song.wav";
    test::judge(
        "sox", {"-n", "-r", "44100", "-c", "2", song.string(), "synth", "6", "sine", "440"});
    ConversionRequest mpeg = oneFilm("video.mpeg-from-pictures", "song");
    mpeg.settings.mpeg.add_wav = 1;
    mpeg.settings.mpeg.wav_name = song.string();
    // Six seconds of sound over three pictures give two seconds each: 50 frames a picture, 150 in
    // all. Without it a picture would get the default second, 75 frames in all.
    mpeg.settings.mpeg.expand_to_duration = 1;
    const auto made = convertSelection(mpeg, answers, answers);
    ASSERT_EQ(made[0].state, FileState::Converted) << made[0].reason;
    const auto film = made[0].written.at(0);
    EXPECT_EQ(probe(film, "v:0", "nb_read_frames", true), "150") << "two seconds a picture";
    EXPECT_EQ(probe(film, "a:0", "codec_name"), "mp2");
    EXPECT_NEAR(secondsHeard(film), 6.0, 0.2);

    // A smaller picture stands in the middle of the background colour, with its name below.
    const auto small = folder / "100% \\n @small.png";
    // The file name holds a percent sign, a backslash with an n, and an at sign, which text
    // drawing tools tend to read as codes. The name has to be drawn as it stands.
    test::judge(test::convertProgram(), {"-size", "32x24", "xc:lime", small.string()});
    ConversionRequest framed = oneFilm("video.mpeg-from-pictures", "framed");
    // The full-size red picture comes first and gives the film its 64 by 48; the small one, 32 by
    // 24, is then laid on the background.
    framed.files = {pictures.front(), small};
    framed.settings.mpeg.background_color = 0x0000FF; // red, with red in the low byte
    framed.settings.mpeg.add_filename = 1;
    const auto laid = convertSelection(framed, answers, answers);
    ASSERT_EQ(laid[0].state, FileState::Converted) << laid[0].reason;
    // Each picture lasts 25 frames, so frame 30 lies within the second one, clear of the change at
    // 25.
    const ByteBuffer second = test::judge("ffmpeg",
        {"-v", "error", "-i", laid[0].written.at(0).string(), "-vf", "select=eq(n\\,30)",
            "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    // The lambda below indexes without a check, so the frame must be known to be whole.
    ASSERT_EQ(second.size(), size_t(64 * 48 * 3));
    const auto at
        = [&](int x, int y, int channel) { return int(second[size_t(y * 64 + x) * 3 + channel]); };
    // Centred, the small picture covers columns 16 to 47 and rows 12 to 35, so 60,3 is background
    // and 32,24 is inside the picture.
    EXPECT_GT(at(60, 3, 0), 180) << "the background is red";
    EXPECT_LT(at(60, 3, 1), 80);
    EXPECT_GT(at(32, 24, 1), 180) << "the picture stands in the middle";
    EXPECT_LT(at(32, 24, 0), 80);
    int bright = 0;
    // Counts pixels that are bright in all three channels. Neither the red background nor the
    // green picture is, so only the writing can raise the number.
    for (int y = 34; y < 48; ++y)
        for (int x = 0; x < 40; ++x)
            bright += at(x, y, 0) > 200 && at(x, y, 1) > 200 && at(x, y, 2) > 200;
    EXPECT_GT(bright, 5) << "the name is written in the lower left corner";

    // Pictures to MPEG are one slide show also when no one target file is asked for, named
    // after the first picture; asked to, it removes its pictures once it is whole.
    ConversionRequest slides;
    slides.targetRow = rowIn(core::Category::Images, "video.mpeg-from-pictures");
    slides.folder = folder / "slides";
    std::filesystem::create_directory(slides.folder);
    slides.files = pictures;
    // Deletes the three pictures that the requests above all read, so nothing after this may use
    // them.
    slides.deleteAfter = true;
    const auto shown = convertSelection(slides, answers, answers);
    // There is one outcome for each picture although they make a single film; its path is found in
    // the last one.
    ASSERT_EQ(shown.size(), 3u);
    ASSERT_EQ(shown[2].state, FileState::Converted) << shown[2].reason;
    EXPECT_EQ(shown[2].written, std::vector{slides.folder / "red.mpg"});
    // Three pictures at the default of one second, 25 frames each.
    EXPECT_EQ(probe(slides.folder / "red.mpg", "v:0", "nb_read_frames", true), "75");
    for (const auto& picture : pictures)
        EXPECT_FALSE(std::filesystem::exists(picture)) << picture;
}

TEST(FilmsToPictures, EachPictureIsANumberedFileOrAFrameOfOneFile)
{
    const test::ScratchFolder folder;
    const auto film = folder / "clip.avi";
    // Five pictures in all: one second at five a second.
    test::judge("ffmpeg",
        {"-v", "error", "-f", "lavfi", "-i", "testsrc=s=48x32:r=5:d=1", "-c:v", "mpeg4",
            film.string()});
    const auto run = [&](std::string_view extension, bool oneFile = false,
                         const core::FromAviOptions& frames = {}) {
        // The target folder is named after the extension, so calls with different extensions keep
        // their pictures apart.
        auto request = oneFileRequest(core::Category::Video, film,
            targetRowFor(core::Category::Video, extension),
            folder / std::string(extension.substr(1)));
        request.oneTargetFile = oneFile;
        request.settings.fromAvi = frames;
        DefaultAnswers answers;
        return convertSelection(request, answers, answers).at(0);
    };
    const FileOutcome jpegs = run(".jpg");
    ASSERT_EQ(jpegs.state, FileState::Converted) << jpegs.reason;
    ASSERT_EQ(jpegs.written.size(), 5u);
    for (int index = 0; index < 5; ++index) {
        // The number has five digits and starts at 0, from clip00000 to clip00004. Putting the
        // digit after four zeros works because the index stays below ten.
        const auto expected = folder / "jpg" / ("clip0000" + std::to_string(index) + ".jpg");
        EXPECT_EQ(jpegs.written[size_t(index)], expected);
        EXPECT_EQ(test::decodeWithMagick(expected).width(), 48);
    }
    const FileOutcome gif = run(".gif", true);
    ASSERT_EQ(gif.state, FileState::Converted) << gif.reason;
    ASSERT_EQ(gif.written.size(), 1u);
    // identify repeats the format for each frame of the file, so the line breaks count the frames.
    const ByteBuffer frames = test::judge("identify", {"-format", "%s\n", gif.written[0].string()});
    EXPECT_EQ(std::count(frames.begin(), frames.end(), std::byte('\n')), 5);

    // The reading settings choose frames 2 to 3 of an AVI film; "all frames" ignores the range.
    const FileOutcome range = run(".png", false, {.extract_all = 1, .from_page = 2, .to_page = 3});
    // The flag works against its name: 1 makes the range count and 0 takes all frames.
    ASSERT_EQ(range.state, FileState::Converted) << range.reason;
    // The files are numbered by their place in the output, so the film's second frame becomes
    // clip00000.
    EXPECT_EQ(range.written,
        (std::vector{folder / "png" / "clip00000.png", folder / "png" / "clip00001.png"}));
    const FileOutcome all = run(".bmp", false, {.extract_all = 0, .from_page = 2, .to_page = 3});
    ASSERT_EQ(all.written.size(), 5u);
    // The range counts from 1: its first picture is frame 2, which is number 1 among all five. PNG
    // and BMP both keep the pixels exactly, so the two can be compared for equality.
    EXPECT_EQ(test::decodeWithMagick(range.written[0]), test::decodeWithMagick(all.written[1]));
}

// Windows Media films take their frames from the reading settings' own group, not the AVI one.
TEST(FilmsToPictures, WindowsMediaFramesAreChosenByTheirOwnSettings)
{
    const test::ScratchFolder folder;
    const auto film = folder / "clip.wmv";
    test::judge("ffmpeg",
        {"-v", "error", "-f", "lavfi", "-i", "testsrc=s=48x32:r=5:d=1", "-c:v", "wmv2",
            film.string()});
    auto request = oneFileRequest(
        core::Category::Video, film, targetRowFor(core::Category::Video, ".png"), folder / "png");
    // Frames 2 to 4 are three pictures.
    request.settings.fromAsf = {.extract_all = 1, .from_page = 2, .to_page = 4};
    // A different range on purpose: had the AVI group been used, a single picture would come out
    // and not three.
    request.settings.fromAvi = {.extract_all = 1, .from_page = 1, .to_page = 1};
    DefaultAnswers answers;
    const FileOutcome outcome = convertSelection(request, answers, answers).at(0);
    ASSERT_EQ(outcome.state, FileState::Converted) << outcome.reason;
    EXPECT_EQ(outcome.written.size(), 3u);
}

} // namespace zel::convert
