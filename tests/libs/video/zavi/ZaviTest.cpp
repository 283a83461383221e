/*
 * Makes small AVI films with makeAvi, turns them into MPEG or WAV files, and asks ffprobe and
 * ffmpeg what came out, so the converter is not judged by its own reading. A table of films drives
 * the main test, which compares ffprobe's text with the expected text, checks the times of
 * pictures and sound, and for some rows walks the file pack by pack. The other tests cover refused
 * input, sound longer or shorter than the pictures, a stop on request, and sound saved alone.
 * Scratch folders hold the files, so listing a folder shows what a run left behind.
 */
#include "ZaviSupport.h"

#include "base/SafeFile.h"
#include "support/TestSupport.h"
#include "video/zavi/Multiplexer.h"
#include "video/zavi/Zavi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace zel::zavi {

namespace {

// One row holds the source film, the switches and the expected answers. The codec texts are
// compared whole with ffprobe's comma-separated output, so their fields must stay in the order in
// which ffprobe prints them.
struct FilmCase
{
    const char* name;
    int width;
    int height;
    const char* rate;
    int soundRate; // 0: no sound
    int channels;
    const char* sampleFormat;
    std::vector<std::string> switches;
    const char* written; // the file's name
    const char* format; // ffprobe's format_name
    // Size and count may differ from the source: 100 x 60 is expected as 112 x 60, the width
    // raised to a multiple of 16, and the 30 pictures of two seconds at 15 a second as 60.
    const char* video; // codec,width,height,frames
    const char* audio; // codec,rate,channels,bit rate; "" without sound
    int sector; // every pack's length; 0 to leave unchecked
    // In the units of 50 bytes a second that MPEG-1 system streams use: 3528 stands for 176400
    // bytes a second.
    int muxRate; // 0 to leave unchecked
    // Counted at 90 kHz, so 25 pictures a second give 90000 / 25 = 3600.
    int period; // ticks between pictures
};

// Holds no state; the row reaches the test body through GetParam(). The plain TESTs named
// AviToMpeg do not derive from this class.
class AviToMpeg : public testing::TestWithParam<FilmCase>
{
};

std::string formatOf(const std::filesystem::path& file)
{
    const ByteBuffer out = zel::test::judge("ffprobe",
        {"-v", "error", "-show_entries", "format=format_name", "-of", "csv=p=0", file.string()});
    std::string text(reinterpret_cast<const char*>(out.data()), out.size());
    // ffprobe ends its answer with a line break, which would spoil the comparison with the bare
    // name.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// The presentation times of a stream's frames in display order, in 90 kHz ticks.
std::vector<int64_t> timesOf(const std::filesystem::path& file, const std::string& stream)
{
    const ByteBuffer out = zel::test::judge("ffprobe",
        {"-v", "error", "-select_streams", stream, "-show_entries", "frame=pts", "-of", "csv=p=0",
            file.string()});
    std::vector<int64_t> times;
    std::istringstream lines{std::string(reinterpret_cast<const char*>(out.data()), out.size())};
    // A frame without a time is printed as N/A; the test for a leading digit passes over it before
    // stoll could throw.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            times.push_back(std::stoll(line));
    // The caller takes front() and back() for the earliest and the latest time.
    std::sort(times.begin(), times.end());
    return times;
}

} // namespace

TEST_P(AviToMpeg, FfmpegReadsTheFilmWithEveryFrameAndItsSound)
{
    const FilmCase& c = GetParam();
    const zel::test::ScratchFolder folder;
    const auto source = test::makeAvi(folder / "film.avi", c.width, c.height, c.rate, 2.0,
        c.soundRate, c.channels, c.sampleFormat);
    // The first argument stands where a program's name would; the switches follow it.
    std::vector<std::string> arguments{"Zelmorand"};
    arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
    auto written = AVItoMPEG(source, folder / "film.mpeg", arguments);
    ASSERT_TRUE(written) << written.message();
    // The name may differ from the one asked for: film.mpeg is requested for every row, yet the
    // row without sound expects film.mpg. The checks below therefore read *written.
    EXPECT_EQ(written->filename().string(), c.written);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"film.avi", c.written})); // nothing else beside
    EXPECT_EQ(formatOf(*written), c.format);
    EXPECT_EQ(test::probe(*written, "v", "codec_name,width,height,nb_read_frames", true), c.video);
    if (*c.audio) {
        EXPECT_EQ(test::probe(*written, "a", "codec_name,sample_rate,channels,bit_rate"), c.audio);
    }
    if (*c.audio) {
        // Pictures stand on a grid of one period (packets that begin no picture carry no
        // time); the sound starts with them and keeps time.
        const auto video = timesOf(*written, "v");
        const auto sound = timesOf(*written, "a");
        // The average step below divides by size() - 1, so a list of one time must stop the test
        // here.
        ASSERT_GT(video.size(), 2u);
        ASSERT_GT(sound.size(), 2u);
        for (const int64_t time : video)
            EXPECT_EQ((time - video.front()) % c.period, 0);
        EXPECT_LE(video.back() - video.front(), 2 * 90000); // two seconds
        EXPECT_EQ(sound.front(), video.front());
        // A layer 1 frame holds 384 samples and a layer 2 frame 1152, so at 44100 Hz the steps are
        // about 783.67 and 2351.02 ticks.
        const double step
            = 90000.0 * (std::string(c.audio).starts_with("mp1") ? 384 : 1152) / 44100;
        // Times are whole ticks while the step is not, so the average over all gaps is compared
        // instead of single gaps.
        EXPECT_NEAR(double(sound.back() - sound.front()) / double(sound.size() - 1), step, 0.5);
    }
    // Decodes the whole film and throws the result away; the switches make ffmpeg stop at an error
    // instead of carrying on past it.
    zel::test::judge("ffmpeg",
        {"-v", "error", "-err_detect", "explode", "-xerror", "-i", written->string(), "-f", "null",
            "-"});
    if (c.sector) {
        // Pack by pack: every one holds a system header and one packet; only the last packet
        // of each stream may be short.
        const ByteBuffer bytes = readFile(*written).value();
        auto at = [&](size_t index) { return std::to_integer<int>(bytes[index]); };
        int shortPacks = 0;
        int packs = 0;
        size_t place = 0;
        // An MPEG-1 pack header is 12 bytes long and its start code ends in BA. The end code is 4
        // bytes, too few for another header, so the walk stops there.
        while (place + 12 <= bytes.size() && at(place + 3) == 0xBA) {
            // The rate has 22 bits, spread over three bytes with a marker bit at either end. For
            // 2795 the bytes are 0x80, 21 and 215: 21 << 7 is 2688, 215 >> 1 is 107, and together
            // they give 2795.
            const int muxRate
                = (at(place + 9) & 0x7F) << 15 | at(place + 10) << 7 | at(place + 11) >> 1;
            if (c.muxRate) {
                EXPECT_EQ(muxRate, c.muxRate);
            }
            const size_t system = place + 12;
            // The system header and the packet are built alike: a 4-byte start code, a 2-byte
            // length with the high byte first, then that many bytes.
            const size_t packet = system + 6 + size_t(at(system + 4) << 8 | at(system + 5));
            const size_t end = packet + 6 + size_t(at(packet + 4) << 8 | at(packet + 5));
            // A pack longer than the sector counts here too, not just a shorter one.
            shortPacks += int(end - place) != c.sector;
            ++packs;
            place = end;
        }
        EXPECT_GT(packs, 10);
        EXPECT_LE(shortPacks, 2);
        EXPECT_EQ(place + 4, bytes.size()); // then the end code
    }
}

// The last argument names each test after its row; gtest wants such names unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Films, AviToMpeg,
    testing::Values(
        FilmCase{"StereoSound", 176, 144, "25", 44100, 2, "s16", {"-l", "2", "-b", "150"},
            "film.mpeg", "mpeg", "mpeg1video,176,144,50", "mp2,44100,2,128000", 2048, 2795, 3600},
        FilmCase{"MonoEightBitsUpsampled", 160, 120, "15", 22050, 1, "u8", {"-b", "150", "-m", "3"},
            "film.mpeg", "mpeg", "mpeg1video,160,120,60", "mp2,44100,1,128000", 0, 0, 1500},
        FilmCase{"LayerOne", 96, 64, "30", 11025, 2, "s16", {"-l", "1", "-a", "384", "-d"},
            "film.mpeg", "mpeg", "mpeg1video,96,64,60", "mp1,44100,2,384000", 0, 0, 3000},
        FilmCase{"NoSound", 100, 60, "25", 0, 0, "", {"-b", "150"}, "film.mpg", "mpegvideo",
            "mpeg1video,112,60,50", "", 0, 0, 3600},
        FilmCase{"VideoCd", 320, 240, "25", 44100, 2, "s16", {"-v"}, "film.mpeg", "mpeg",
            "mpeg1video,352,288,50", "mp2,44100,2,224000", 2324, 3528, 3600}),
    [](const auto& info) { return std::string(info.param.name); });

// Every case must fail with its own reason. The first twelve vary the switches on one good film;
// the last three use no switches and a source that is refused for its sampling rate, channels or
// frame rate.
TEST(AviToMpeg, RefusesSwitchesAndSoundItCannotTakeAndLeavesNothing)
{
    const zel::test::ScratchFolder folder;
    const auto plain = test::makeAvi(folder / "plain.avi", 64, 48, "25", 0.4, 44100, 2);
    const auto high = test::makeAvi(folder / "high.avi", 64, 48, "25", 0.4, 48000, 2);
    const auto surround = test::makeAvi(folder / "surround.avi", 64, 48, "25", 0.4, 44100, 6);
    const auto odd = test::makeAvi(folder / "odd.avi", 64, 48, "24.5", 0.4);
    struct Case
    {
        std::filesystem::path source;
        std::vector<std::string> switches;
        std::string message; // the start of the reason
    };
    // The first two rows give the same pair of switches in both orders: the one that comes second
    // is refused, and the message tells which it was.
    const Case cases[] = {
        {plain, {"-b", "150", "-s", "1200"}, "sys_byte_specd incorrect"},
        {plain, {"-s", "1200", "-b", "150"}, "sys_bit_specd incorrect"},
        {plain, {"-s", "79"}, "system_byterate_parm incorrect"},
        {plain, {"-b", "5001"}, "system_byterate_parm incorrect"},
        {plain, {"-c", "8", "288"}, "crop_horz incorrect"},
        {plain, {"-c", "352", "4096"}, "crop_vert incorrect"},
        {plain, {"-y", "0"}, "vbv_buffer incorrect"},
        {plain, {"-y", "1024"}, "the VBV buffer size cannot be coded"},
        {plain, {"-l", "1", "-a", "48"}, "48 kbit/s is not a bit rate of layer 1"},
        {plain, {"-v", "-n"}, "a VideoCD needs sound"},
        {plain, {"-q"}, "unknown switch -q"},
        {plain, {"-b", "20"}, "the bit rate left for the pictures is too low"},
        {high, {}, "Samples / seconde: 48000"},
        {surround, {}, "Channels: 6"},
        {odd, {}, "Frame rate not correct."},
    };
    for (const Case& each : cases) {
        std::vector<std::string> arguments{"Zelmorand"};
        arguments.insert(arguments.end(), each.switches.begin(), each.switches.end());
        auto written = AVItoMPEG(each.source, folder / "film.mpg", arguments);
        ASSERT_FALSE(written) << each.message;
        // rfind from position 0 can match at the start alone, so this asks whether the message
        // begins with the expected text.
        EXPECT_EQ(written.message().rfind(each.message, 0), 0u) << written.message();
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "film.mpg"));
    // The four source films and nothing else, so a partly written file under another name would be
    // noticed too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                  std::filesystem::directory_iterator()),
        4);
}

// The sound is coded over its own length, whether it outlasts the pictures or ends before them.
TEST(AviToMpeg, TheSoundKeepsItsOwnLength)
{
    struct Case
    {
        double pictures;
        double sound;
    };
    for (const Case c : {Case{2, 5}, Case{5, 1}}) {
        const zel::test::ScratchFolder folder;
        const auto source = test::makeAvi(
            folder / "film.avi", 64, 48, "25", c.pictures, 44100, 2, "s16", c.sound);
        auto written = AVItoMPEG(source, folder / "film.mpeg", {"Zelmorand", "-b", "150"});
        ASSERT_TRUE(written) << written.message();
        // Sound that runs on must not add pictures, nor short sound cut them: 50 and 125 are
        // expected.
        EXPECT_EQ(test::probe(*written, "v", "nb_read_frames", true),
            std::to_string(int(c.pictures * 25)));
        const double heard = double(test::decodeSoundWithFfmpeg(*written, 2).size()) / 2 / 44100;
        EXPECT_GE(heard, c.sound) << c.pictures << " s of pictures";
        // Sound is coded in whole frames, so the last may be filled up. Five seconds are 220500
        // samples, or 191.4 frames of 1152; 192 frames last about 5.016 seconds.
        EXPECT_LE(heard, c.sound + 1152.0 / 44100) << c.pictures << " s of pictures";
    }
}

TEST(AviToMpeg, StopsWhenAskedAndLeavesNoFile)
{
    const zel::test::ScratchFolder folder;
    const auto source = test::makeAvi(folder / "film.avi", 64, 48, "25", 1.0, 44100, 2);
    MpegProgress progress;
    // Returning false asks for the stop. The film has 25 pictures, so this happens in the midst of
    // the work.
    progress.picture = [](int done, int) { return done < 10; };
    EXPECT_FALSE(AVItoMPEG(source, folder / "film.mpg", {"Zelmorand"}, progress));
    EXPECT_FALSE(std::filesystem::exists(folder / "film.mpg"));
}

TEST(AviToWav, SavesOnlyTheSound)
{
    const zel::test::ScratchFolder folder;
    const auto source = test::makeAvi(folder / "film.avi", 64, 48, "25", 1.0, 22050, 2);
    const auto target = folder / "film.wav";
    ASSERT_TRUE(AVItoWAV(source, target));
    EXPECT_EQ(formatOf(target), "wav");
    EXPECT_EQ(test::probe(target, "a", "codec_name,sample_rate,channels"), "pcm_s16le,22050,2");
    // One second of 22050 frames, with two 16-bit samples each, takes 88200 bytes; the header
    // takes the other 46.
    EXPECT_EQ(std::filesystem::file_size(target), 46u + 22050u * 4u);
    EXPECT_EQ(test::probe(target, "v", "codec_name"), "");
    // Without a sound rate makeAvi gives a film with no sound, so there is nothing to save and no
    // file may appear.
    const auto silent = test::makeAvi(folder / "silent.avi", 64, 48, "25", 0.4);
    EXPECT_FALSE(AVItoWAV(silent, folder / "silent.wav"));
    EXPECT_FALSE(std::filesystem::exists(folder / "silent.wav"));
}

} // namespace zel::zavi
