/*
 * Builds the codec list by walking FFmpeg's registered codecs and merging them by format name.
 * Several implementations can fall into one entry, for example a decoder h264 and an encoder
 * libx264 under "h264", and the two flags collect what they can do together.
 */
#include "media/ModuleParts.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <map>

namespace zel::media::module {

namespace {

CodecKind kindOf(AVMediaType type)
{
    switch (type) {
    case AVMEDIA_TYPE_VIDEO:
        return CodecKind::Video;
    case AVMEDIA_TYPE_AUDIO:
        return CodecKind::Audio;
    case AVMEDIA_TYPE_SUBTITLE:
        return CodecKind::Subtitle;
    default:
        return CodecKind::Other;
    }
}

} // namespace

std::vector<CodecEntry> installedCodecs()
{
    std::map<std::string, CodecEntry> byName;
    // FFmpeg keeps its place in this pointer, which must start as null.
    void* position = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&position)) {
        // Decoders and encoders of one format share the descriptor's name.
        const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec->id);
        const std::string name = descriptor != nullptr ? descriptor->name : codec->name;
        CodecEntry& entry = byName[name];
        entry.name = name;
        // The first description that is not empty stays; later codecs of the same name only add
        // their flags.
        if (entry.description.empty())
            entry.description = descriptor != nullptr && descriptor->long_name != nullptr
                ? descriptor->long_name
                : (codec->long_name != nullptr ? codec->long_name : "");
        entry.kind = kindOf(codec->type);
        if (av_codec_is_decoder(codec) != 0)
            entry.decodes = true;
        if (av_codec_is_encoder(codec) != 0)
            entry.encodes = true;
    }
    std::vector<CodecEntry> codecs;
    for (auto& [name, entry] : byName)
        codecs.push_back(std::move(entry));
    return codecs;
}

} // namespace zel::media::module
