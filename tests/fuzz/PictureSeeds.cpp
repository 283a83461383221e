// Writes the first inputs of the pictures target: a small picture in every format of Zgraphc's
// table that has both a writer and a reader, and for the readers alone a small PPM file, each file
// behind its extension line, into the folder named on the command line.
#include "imageconv/Formats.h"

#include <filesystem>
#include <fstream>
#include <iostream>

using namespace zel;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: fuzz_picture_seeds FOLDER\n";
        return 2;
    }
    Raster picture = Raster::create(13, 7, PixelKind::Rgb8).value();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, Rgba{uint8_t(x * 19), uint8_t(y * 36), uint8_t((x ^ y) * 30)});
    std::string ppm = "P6\n13 7\n255\n";
    ppm.append(reinterpret_cast<const char*>(picture.samples().data()), picture.samples().size());
    int written = 0;
    for (const imageconv::Format& format : imageconv::formats()) {
        if (!format.read)
            continue;
        const Result<ByteBuffer> bytes
            = format.write ? format.write(picture) : Result<ByteBuffer>(toBuffer(ppm));
        if (!bytes)
            continue;
        std::ofstream out(std::filesystem::path(argv[1]) / ("seed" + std::string(format.extension)),
            std::ios::binary);
        out << format.extension << '\n';
        out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
        ++written;
    }
    std::cout << written << " seeds\n";
    return 0;
}
