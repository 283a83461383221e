/*
 * Encodes a sound file as WMA from command-line style arguments. parse() turns the words into a
 * WmaJob, and WAVtoWMA refuses speech and protected output before it opens a file. The source is
 * opened once to learn its rate and channels, and again with a conversion when the encoder needs
 * others. Blocks then pass from reader to writer, which fills the temporary path of an AtomicFile;
 * commit() comes last, so an early return does not put a partial file in place.
 */
#include "audio/wma/Zwma.h"

#include "base/SafeFile.h"
#include "media/Sound.h"

#include <charconv>

namespace zel::audio {

namespace {

constexpr int speechRate = -1;

struct WmaJob
{
    std::string input;
    std::string output;
    int kilobits = 128;
    int channels = 2;
    int rate = 44100; // -1 asks for a speech format
    bool drm = false;
    // Name and value; the type given with -a is checked but not kept.
    std::vector<std::pair<std::string, std::string>> attributes;
};

bool number(const std::string& text, int& value)
{
    // The whole text must be a number that fits an int: "128k" and an empty text are refused. A
    // negative number passes, so the callers check the range.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

Result<WmaJob> parse(const std::vector<std::string>& arguments)
{
    const Failure invalid = fail("invalid arguments");
    WmaJob job;
    for (size_t at = 1; at < arguments.size(); ++at) {
        const std::string& option = arguments[at];
        // Arguments behind this option. Checking it first keeps each ++at below inside the list.
        const size_t left = arguments.size() - at - 1;
        if ((option == "-i" || option == "-o" || option == "-b" || option == "-n" || option == "-s"
                || option == "-t")
            && left < 1)
            return invalid;
        if (option == "-i") {
            job.input = arguments[++at];
        } else if (option == "-o") {
            job.output = arguments[++at];
        } else if (option == "-b") {
            if (!number(arguments[++at], job.kilobits) || job.kilobits <= 0)
                return invalid;
        } else if (option == "-n") {
            if (!number(arguments[++at], job.channels) || job.channels < 1 || job.channels > 2)
                return invalid;
        } else if (option == "-s") {
            // Zero and below are refused, so the speech mark of -1 cannot be typed in as a rate.
            if (!number(arguments[++at], job.rate) || job.rate <= 0)
                return invalid;
        } else if (option == "-t") {
            const std::string& type = arguments[++at];
            if (type != "music" && type != "speech")
                return invalid;
            // "music" changes nothing; a later -s gives a rate again.
            if (type == "speech")
                job.rate = speechRate;
        } else if (option == "-a") {
            // Three words follow: name, type and value, at offsets 1, 2 and 3.
            if (left < 3)
                return invalid;
            const std::string& type = arguments[at + 2];
            if (type != "string" && type != "dword" && type != "binary")
                return invalid;
            // Tested before adding, so the 20th attribute is taken and the 21st refused.
            if (int(job.attributes.size()) == maxWmaAttributes)
                return fail("more than " + std::to_string(maxWmaAttributes) + " attributes");
            job.attributes.emplace_back(arguments[at + 1], arguments[at + 3]);
            at += 3;
        } else if (option == "-drm") {
            job.drm = true;
        } else {
            return invalid;
        }
    }
    if (job.input.empty() || job.output.empty())
        return invalid;
    return job;
}

} // namespace

Status WAVtoWMA(const std::vector<std::string>& arguments, const WmaProgress& progress)
{
    auto job = parse(arguments);
    if (!job)
        return fail(job.error());
    // Neither has an encoder here: say so rather than write something else.
    if (job->rate == speechRate)
        return fail("ERREUR: impossible de setter le format de sortie!");
    if (job->drm)
        return fail("ERREUR: échec Init! (protected output is not written)");
    auto reader = media::SoundReader::open(job->input);
    if (!reader)
        return fail("ERREUR: impossible d'ouvrir le media source!");
    const std::string encoder = "wmav2";
    // The rate is capped at 48000 before the encoder's nearest one is chosen; the writer gets this
    // rate, not the one asked for.
    const int rate = media::SoundWriter::nearestRate(encoder, std::min(job->rate, 48000));
    // The reader must deliver the rate and channels that the writer is created with below.
    if (rate != reader->rate() || job->channels != reader->channels()) {
        reader = media::SoundReader::open(job->input, rate, job->channels);
        if (!reader)
            return fail("ERREUR: impossible de lire le media source!");
    }
    auto file = AtomicFile::create(job->output);
    if (!file)
        return fail(file.error());
    media::SoundEncoding encoding{"asf", encoder, job->kilobits * 1000, job->attributes};
    auto writer = media::SoundWriter::create(file->temporaryPath(), encoding, rate, job->channels);
    if (!writer)
        return fail(writer.error());
    // Progress counts the WAV's own kilobytes.
    const uint64_t total = uint64_t(reader->seconds() * reader->sourceRate())
        * uint64_t(reader->sourceChannels()) * 2 / 1024;
    while (true) {
        auto block = reader->next();
        if (!block)
            return fail(block.error());
        if (block->empty())
            break;
        if (auto written = writer->write(*block); !written)
            return written;
        // Counted in the source's format, even when the reader converts: 10 seconds of 44100 Hz
        // stereo are 441000 * 2 * 2 / 1024 = 1722 KB.
        const uint64_t done = uint64_t(reader->position() * reader->sourceRate())
            * uint64_t(reader->sourceChannels()) * 2 / 1024;
        // The position may run past the stated length, so the count is held at the total.
        if (progress && !progress(std::min(done, total), total))
            return fail("the encoding was stopped");
    }
    // Still at zero after the loop: the source opened but gave no sound.
    if (reader->position() <= 0)
        return fail("ERREUR: impossible de lire le media source!");
    // The encoder has to complete its file before commit() moves it into place.
    if (auto finished = writer->finish(); !finished)
        return finished;
    return file->commit();
}

} // namespace zel::audio
