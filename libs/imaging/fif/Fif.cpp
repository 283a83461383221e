/*
 * Reads a FIF picture into an RGB raster through a decoder library that is loaded at run time. The
 * entry point loads the module, binds its C functions, reads the whole file and owns the decoder
 * object, while a helper runs the decoding steps on it. Those steps depend on their order: the
 * data is set before a size is asked for, and the size is settled before the raster is made. Each
 * failure returns an error and no partial picture.
 */
#include "imaging/fif/Fif.h"

#include "base/OptionalModule.h"
#include "base/SafeFile.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace {

using zel::fail;

constexpr const char* decoderLibrary = "libdeco32.so";

// A lookup by name cannot check a signature, so each pointer type has to match the C entry
// exactly.
struct Decoder
{
    void* (*create)();
    void (*release)(void*);
    int (*isPicture)(const unsigned char*, size_t, int*);
    int (*setData)(void*, const unsigned char*, size_t);
    int (*pictureSize)(void*, int*, int*);
    int (*setOutputSize)(void*, int, int);
    int (*outputSize)(void*, int*, int*);
    int (*decode)(void*, unsigned char*, int, int, int);
};

zel::Result<Decoder> bind(const zel::OptionalModule& module)
{
    Decoder decoder{};
    bool found = true;
    // The call stands before `&& found`, so an entry is still looked up after an earlier one was
    // missing.
    auto take = [&](auto& slot, const char* name) { found = module.bind(slot, name) && found; };
    take(decoder.create, "fifCreateDecoder");
    take(decoder.release, "fifReleaseDecoder");
    take(decoder.isPicture, "fifIsPicture");
    take(decoder.setData, "fifSetData");
    take(decoder.pictureSize, "fifPictureSize");
    take(decoder.setOutputSize, "fifSetOutputSize");
    take(decoder.outputSize, "fifOutputSize");
    take(decoder.decode, "fifDecodeRgb");
    if (!found)
        return fail("the FIF decoder library lacks an entry");
    return decoder;
}

zel::Result<zel::Raster> decode(
    const Decoder& library, void* decoder, const zel::ByteBuffer& data, int wantedSize)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    int isPicture = 0;
    if (library.isPicture(bytes, data.size(), &isPicture) != 0 || !isPicture)
        return fail("not a FIF picture");
    if (library.setData(decoder, bytes, data.size()) != 0)
        return fail("the FIF decoder refuses the picture");
    int width = 0;
    int height = 0;
    if (library.pictureSize(decoder, &width, &height) != 0)
        return fail("the FIF picture's size cannot be read");
    // A wanted size is a square box: 256 asks for 256 x 256 whatever the picture's shape.
    if (wantedSize != -1) {
        width = wantedSize;
        height = wantedSize;
    }
    int offeredWidth = 0;
    int offeredHeight = 0;
    if (library.setOutputSize(decoder, width, height) != 0
        || library.outputSize(decoder, &offeredWidth, &offeredHeight) != 0)
        return fail("the FIF decoder offers no size");
    // The decoder may offer less than was asked. If 256 x 256 is answered with 256 x 192, the
    // smaller height is taken and set again, so that decoder, raster and decode call agree.
    width = std::min(width, offeredWidth);
    height = std::min(height, offeredHeight);
    if (library.setOutputSize(decoder, width, height) != 0)
        return fail("the FIF decoder refuses the size");
    auto picture = zel::Raster::create(width, height, zel::PixelKind::Rgb8);
    if (!picture)
        return picture;
    if (library.decode(decoder, picture->samples().data(), width, height,
            static_cast<int>(picture->rowBytes()))
        != 0)
        return fail("the FIF picture cannot be decoded");
    return picture;
}

} // namespace

extern "C" zel::Result<zel::Raster> read_fif(const std::filesystem::path& path, int wantedSize)
{
    const auto module = zel::OptionalModule::load(decoderLibrary, "Zfif");
    if (!module)
        return fail(zel::optionalModuleNotice(path.string(), "Zfif", decoderLibrary));
    const auto library = bind(*module);
    if (!library)
        return fail(library.error());
    const auto data = zel::readFile(path);
    if (!data || data->empty())
        return fail("cannot read " + path.string());
    // The helper has several early returns, so the decoder is created and released here, around
    // one call. The samples lie in the raster and outlast the release.
    void* decoder = library->create();
    if (!decoder)
        return fail("the FIF decoder cannot start");
    auto picture = decode(*library, decoder, *data, wantedSize);
    library->release(decoder);
    if (!picture)
        return fail(picture.error().message + ": " + path.string());
    return picture;
}
