/*
 * Copies decoded blocks from a SoundReader to a WavWriter until an empty block marks the end of
 * the sound. A failure or a stop returns before finish(), so an incomplete WAV is not put in
 * place.
 */
#include "audio/stream/Zstream.h"

#include "audio/wav/WavWriter.h"
#include "media/Sound.h"

namespace zel::audio {

Status STREAMtoWAV(const std::filesystem::path& source, const std::filesystem::path& target,
    const StreamProgress& progress)
{
    auto reader = media::SoundReader::open(source);
    if (!reader)
        return fail(reader.error());
    // The header's sizes are those of the samples written, filled in by finish().
    auto writer = WavWriter::create(target, reader->channels(), reader->rate());
    if (!writer)
        return fail(writer.error());
    const int total = int(reader->seconds());
    int shown = -1;
    while (true) {
        auto block = reader->next();
        if (!block)
            return fail(block.error());
        if (block->empty())
            break;
        if (auto written = writer->write(*block); !written)
            return written;
        const int done = int(reader->position());
        // Reported once for each new whole second, not for each block; -1 at the start lets second
        // 0 through.
        if (progress && done != shown) {
            shown = done;
            if (!progress(done, total))
                return fail("the copy was stopped");
        }
    }
    // Checked before finish(), which would otherwise commit a WAV of nothing but its header.
    if (writer->dataBytes() == 0)
        return fail("the file holds no sound");
    return writer->finish();
}

} // namespace zel::audio
