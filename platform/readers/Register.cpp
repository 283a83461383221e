/*
 * Registers one reader that hands files to outside programs, chosen by extension through
 * childRoute; the once_flag makes repeated calls harmless. The first lambda only says whether a
 * route exists, and the second gets just the path, so it looks the route up again before running
 * the child.
 */
#include "readers/Register.h"

#include "base/SafeFile.h"
#include "convert/Loader.h"
#include "readers/ChildReaders.h"

#include <mutex>

namespace zel::readers {

void registerOptionalReaders()
{
    static std::once_flag once;
    std::call_once(once, [] {
        convert::registerReader({"outside program",
            [](const convert::Candidate& file) { return childRoute(file.extension) != nullptr; },
            [](const std::filesystem::path& path,
                const convert::LoadOptions& options) -> Result<convert::Picture> {
                const ChildRoute* route = childRoute(lowerExtension(path));
                if (route == nullptr)
                    return fail("no outside program reads this file");
                // Frames count from 0, so only frame 0 exists here; asking for frame 2 reports
                // that there is no frame 3.
                if (options.frame > 0 && !options.allFrames)
                    return fail("the picture has no frame " + std::to_string(options.frame + 1));
                auto image = readThroughChild(path, *route);
                if (!image)
                    return fail(image.error());
                convert::Picture picture;
                picture.image = std::move(*image);
                picture.reader = std::string(route->tool.empty() ? "FFmpeg" : route->tool);
                return picture;
            }});
    });
}

} // namespace zel::readers
