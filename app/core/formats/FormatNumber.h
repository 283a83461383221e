// FormatNumber: a file format in the conversion code. One number space serves every category;
// what a number stands for depends on the category (4 is AIFF to the audio conversion and BMP to
// the picture conversion), and several extensions may share one. Only the numbers that code
// compares have names; every other value is written as FormatNumber(n) in the tables.
#pragma once

#include <cstdint>

namespace zel::core {

enum class FormatNumber : std::int32_t
{
    Unknown = -1, // no rule for the extension, or the file fails its content test
    FailedTest = 0, // a content test that could not read the file, for a few extensions
    FailedTest255 = 255, // the same for a few others
    NoExtension = 320,
    ByRule = INT32_MIN, // in the extension table: decided by a content or category rule

    PlainText = 1,
    Aiff = 4,
    Bmp = 4,
    Asf = 7,
    Eps = 17,
    Gif = 24,
    Mp3 = 25,
    Hdf = 33,
    Ico = 36,
    DaletSound = 37,
    Iff = 41,
    Jpeg = 43,
    Lbm = 45,
    Pbm = 49,
    Wav = 55,
    Pdf = 56,
    Pgm = 57,
    Wmv = 57,
    Png = 62,
    Ppm = 63,
    PostScript = 64,
    Targa = 80,
    Tiff = 81,
    Avi = 92,
    Miff = 127,
    Mng = 134,
    PyramidTiff = 177,
    VobFilm = 307,
    CmfFilm = 357,
    Jpeg2000 = 370,
    MpxFilm = 378,
    MpvFilm = 423,
    AfxFilm = 532, // an .afx file that is a RIFF film
    MpqFilm = 534,
    AvvFilm = 639,
    Jpm = 644,
    Mpeg = 157,
    Yuv411 = 89,
    AbekasYuv = 130,
    M2v = 161,
    Mpeg1Video = 189,
    AnimatedCursor = 220,
    Flc = 223,
    Mp2 = 241,
    Interleaf = 327,
    PsfMultiImage = 325,
    PpmInBmp = 570,
    RawPixels = 603,
    CeosSar = 612,
    Ivf = 694,
    Swf = 697,
    WindowsLogo = 156,
    ImageText = 777,
    TextTarget = 191,
};

constexpr int formatNumber(FormatNumber number)
{
    return static_cast<int>(number);
}

} // namespace zel::core
