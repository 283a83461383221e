#include "convert/OptionalReaders.h"

#include "base/SafeFile.h"
#include "convert/Loader.h"
#include "core/formats/ReaderFamilies.h"
#include "readers/CameraRaw.h"
#include "readers/ChildReaders.h"
#include "readers/EmbeddedPictures.h"

#include <algorithm>
#include <mutex>

namespace zel::convert {

namespace {

// The pictures that a container, cache or preview file carries, one frame each.
Result<Picture> readEmbedded(const std::filesystem::path& path, const LoadOptions& options)
{
    auto data = readFile(path, uint64_t{1} << 30);
    if (!data)
        return fail(data.error());
    const auto found = readers::findEmbeddedPictures(asBytes(*data));
    if (found.empty())
        return fail("the file holds no picture that can be shown");
    const int count = static_cast<int>(found.size());
    const int first = options.allFrames ? std::max(options.frame, 0) : options.frame;
    if (first < 0 || first >= count)
        return fail("the file has no picture " + std::to_string(options.frame + 1));
    int last = first + 1;
    if (options.allFrames)
        last = options.frameCount > 0 ? std::min(count, first + options.frameCount) : count;
    Picture picture;
    picture.frameCount = count;
    picture.reader = "embedded pictures";
    for (int index = first; index < last; ++index) {
        const readers::EmbeddedPicture& one = found[size_t(index)];
        magick::ReadOptions read{.coder = std::string(one.coder)};
        auto image = magick::Image::read(asBytes(*data).subspan(one.offset, one.size), read);
        if (!image)
            return fail(image.error());
        if (picture.image.empty())
            picture.image = std::move(*image);
        else
            picture.image.appendFrames(std::move(*image));
    }
    return picture;
}

} // namespace

void useCameraSettings(const core::CameraOptions& cameras)
{
    readers::useRawDevelopment(
        readers::rawDevelopment(cameras.white_balance != 0, cameras.camera_white_balance != 0,
            cameras.red, cameras.blue, cameras.brightness, cameras.gamma));
}

void registerOptionalReaders()
{
    static std::once_flag once;
    std::call_once(once, [] {
        registerReader({"LibRaw",
            [](const Candidate& file) { return readers::isCameraRawExtension(file.extension); },
            [](const std::filesystem::path& path, const LoadOptions& options) -> Result<Picture> {
                if (options.frame > 0 && !options.allFrames)
                    return fail("the picture has no frame " + std::to_string(options.frame + 1));
                return pictureFromRaster(
                    readers::readCameraRaw(path, readers::currentRawDevelopment()), "LibRaw");
            }});
        registerReader({"outside program",
            [](const Candidate& file) { return readers::childRoute(file.extension) != nullptr; },
            [](const std::filesystem::path& path, const LoadOptions& options) -> Result<Picture> {
                const readers::ChildRoute* route = readers::childRoute(lowerExtension(path));
                if (route == nullptr)
                    return fail("no outside program reads this file");
                if (options.frame > 0 && !options.allFrames)
                    return fail("the picture has no frame " + std::to_string(options.frame + 1));
                auto image = readers::readThroughChild(path, *route);
                if (!image)
                    return fail(image.error());
                Picture picture;
                picture.image = std::move(*image);
                picture.reader = std::string(route->tool.empty() ? "FFmpeg" : route->tool);
                return picture;
            }});
        registerReader({"embedded pictures",
                           [](const Candidate& file) {
                               return core::readsFile(core::ReaderFamily::Misc, file.path);
                           },
                           readEmbedded},
            ReaderPlace::AfterBuiltIn);
    });
}

} // namespace zel::convert
