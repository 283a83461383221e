#include "imaging/ecw/Ecw.h"

#include "base/ChildProcess.h"
#include "base/OptionalModule.h"
#include "base/SafeFile.h"

#include <cstdint>

namespace {

using zel::fail;
using zel::OptionalModule;
using zel::optionalModuleNotice;

constexpr const char* compressorProgram = "ecw_compress_free";
constexpr const char* ecwLibrary = "libNCSEcw.so";

struct EcwLibrary
{
    int (*init)();
    void (*shutdown)();
    int (*open)(const char*, void**);
    int (*info)(void*, uint32_t*, uint32_t*, uint32_t*);
    int (*setView)(void*, uint32_t, const uint32_t*, uint32_t, uint32_t, uint32_t, uint32_t,
        uint32_t, uint32_t);
    int (*readLine)(void*, uint8_t*);
    int (*close)(void*);
};

zel::Result<EcwLibrary> bind(const OptionalModule& module)
{
    EcwLibrary library{};
    bool found = true;
    auto take = [&](auto& slot, const char* name) { found = module.bind(slot, name) && found; };
    take(library.init, "NCSecwInit");
    take(library.shutdown, "NCSecwShutdown");
    take(library.open, "NCScbmOpenFileView");
    take(library.info, "NCScbmGetViewFileInfo");
    take(library.setView, "NCScbmSetFileView");
    take(library.readLine, "NCScbmReadViewLineRGB");
    take(library.close, "NCScbmCloseFileView");
    if (!found)
        return fail("the ECW library lacks an entry");
    return library;
}

zel::Result<zel::Raster> readView(const EcwLibrary& library, void* view)
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bands = 0;
    if (library.info(view, &width, &height, &bands) != 0)
        return fail("the ECW file's size cannot be read");
    auto picture = zel::Raster::create(width, height, zel::PixelKind::Rgb8);
    if (!picture)
        return picture;
    const uint32_t bandList[3] = {0, 1, 2};
    // The extent names the last pixel, so the view covers every pixel of the file.
    if (width == 0 || height == 0
        || library.setView(
               view, bands < 3 ? 1 : 3, bandList, 0, 0, width - 1, height - 1, width, height)
            != 0)
        return fail("the ECW file's view cannot be set");
    for (uint32_t y = 0; y < height; ++y)
        if (library.readLine(view, picture->row(static_cast<int>(y)).data()) != 0)
            return fail("the ECW file's line " + std::to_string(y) + " cannot be read");
    return picture;
}

} // namespace

extern "C" {

zel::Status xxxtoECW(const std::filesystem::path& source, const std::filesystem::path& target,
    int ratio, zel::ecw::EcwQuality quality, zel::ecw::EcwKind kind)
{
    const std::filesystem::path program = zel::findProgram(compressorProgram);
    if (program.empty())
        return fail(optionalModuleNotice(target.string(), "Zecw", compressorProgram));
    static const char* qualities[] = {"fast", "best", "internet"};
    static const char* kinds[] = {"-rgb", "-g", "-multi"};
    const int q = static_cast<int>(quality);
    const int k = static_cast<int>(kind);
    if (q < 0 || q > 2 || k < 0 || k > 2)
        return fail("unknown ECW compression options");
    std::error_code error;
    std::filesystem::remove(target, error);
    const auto ran = zel::runChildChecked({program.string(),
        {source.string(), "-o", target.string(), "-c", std::to_string(ratio), "-e", qualities[q],
            "-nowait", kinds[k]}});
    if (!ran)
        return fail(ran.error());
    if (!std::filesystem::is_regular_file(target, error))
        return fail(std::string(compressorProgram) + " wrote no " + target.string());
    return zel::ok();
}

zel::Result<zel::Raster> ECWtoRGB(const std::filesystem::path& path)
{
    const auto module = OptionalModule::load(ecwLibrary, "Zecw");
    if (!module)
        return fail(optionalModuleNotice(path.string(), "Zecw", ecwLibrary));
    const auto library = bind(*module);
    if (!library)
        return fail(library.error());
    if (library->init() != 0)
        return fail("the ECW library cannot start");
    void* view = nullptr;
    zel::Result<zel::Raster> picture = fail("the ECW library cannot open " + path.string());
    if (library->open(path.c_str(), &view) == 0 && view) {
        picture = readView(*library, view);
        library->close(view);
    }
    library->shutdown();
    return picture;
}

zel::Result<zel::Raster> xxx2ecw(const std::filesystem::path& source)
{
    auto folder = zel::WorkFolder::create();
    if (!folder)
        return fail(folder.error());
    const auto compressed = folder->file("picture.ecw");
    if (auto written
        = xxxtoECW(source, compressed, 20, zel::ecw::EcwQuality::Fast, zel::ecw::EcwKind::Colour);
        !written)
        return fail(written.error());
    return ECWtoRGB(compressed);
}

} // extern "C"
