// RouteCode: the reader or writer family of a file. One numbering serves sources and targets;
// the numbers are stored in the file list's rows and compared by the conversion engine.
#pragma once

#include <cstdint>
#include <string_view>

namespace zel::core {

enum class Route : std::int32_t
{
    NotConvertible = -1, // no rule, or the file cannot be read or fails its content test
    UnreadableRaw = 0, // a ".raw" outside the audio category that cannot be read
    ImageLibrary = 1, // read or written through ImageMagick; films frame by frame
    Gbm = 2, // the GBM family of bitmaps
    ImageConverter = 3, // our own converters of uncommon pictures, through a portable anymap
    RleWriters = 4, // Wavefront RLA and Utah RLE, written from a PPM intermediate
    Hdf = 5,
    Misc = 6, // the reader of many uncommon pictures; also every file without extension
    AviToMpeg = 7,
    SoundLibrary = 8,
    WholeFilm = 9, // the whole film is converted at once
    Text = 11,
    Mp3Encoder = 13,
    DxfWriter = 15,
    Wma = 16,
    SoundIntoAvi = 18,
    OggVorbis = 19,
    MpegFrames = 20, // an MPEG film whose frames are decoded one by one
    MpegLayer2 = 21,
    Ac3 = 22,
    Devil = 23,
    MediaStreams = 24, // the sound of any media file; as a target, FFmpeg's encoders
    GameAudio = 25,
    MrSid = 26,
    DjVu = 27,
    GisRaster = 28,
    SoundFile = 29,
    Pax = 30,
    QuickTimeFilm = 31,
    Bifs = 32,
    Jpm = 33,
    Musepack = 34,
    Amr = 35,
    Flash = 36,
    MonkeysAudio = 37,
    TtaWavPack = 38,
    Mwgfx = 39,
    Mp4Audio = 40,
    Flac = 41,
    CadDrawing = 42,
    Bmf = 43,
    Fif = 44,
    Ecw = 45,
    OpenExr = 46,
    Pwc = 47,
    Speex = 48,
    Midi = 49,
    NoRule = 255, // a target extension without a writer
    ByRule = INT32_MIN, // in the extension table: decided by a content, category or target rule
};

} // namespace zel::core
