// ECW, PWC and FIF pictures, read through our optional modules Zecw, Zpwc and Zfif, and ECW
// targets written through Zecw. Each module is opened on first use from the lib folder beside the
// program and runs an outside decoder or compressor that Debian does not ship; without it, or
// without the module, the file fails with the notice that names the file, the module and what is
// missing.
#include "convert/ModuleReaders.h"

#include "base/ChildProcess.h"
#include "base/OptionalModule.h"
#include "base/SafeFile.h"
#include "convert/Loader.h"
#include "imaging/ecw/Ecw.h"
#include "imaging/fif/Fif.h"
#include "imaging/pwc/Pwc.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

namespace zel::convert {

namespace {

struct Module
{
    std::string_view name;
    std::string_view library;
    std::string_view runs; // the outside library or program that the module's reader needs
    bool runsProgram = false;
};

constexpr Module ecwModule{"Zecw", "libZecw.so", "libNCSEcw.so"};
constexpr Module pwcModule{"Zpwc", "libZpwc.so", "pwcdecode", true};
constexpr Module fifModule{"Zfif", "libZfif.so", "libdeco32.so"};

// The module, opened once for the run; a failure is kept too.
const Result<OptionalModule>& opened(const Module& module)
{
    static std::mutex lock;
    static std::map<std::string_view, Result<OptionalModule>> modules;
    const std::lock_guard guard(lock);
    auto found = modules.find(module.name);
    if (found == modules.end()) {
        const fs::path beside = programFolder().parent_path() / "lib" / module.library;
        const std::string library
            = fs::exists(beside) ? beside.string() : std::string(module.library);
        found
            = modules.emplace(module.name, OptionalModule::load(library, std::string(module.name)))
                  .first;
    }
    return found->second;
}

// The entry `name` of the module, or the notice that names what is missing for `file`.
template <class Entry>
Result<Entry*> entryOf(const Module& module, const char* name, const fs::path& file)
{
    const Result<OptionalModule>& loaded = opened(module);
    if (!loaded)
        return fail(optionalModuleNotice(
            file.string(), std::string(module.name), std::string(module.library)));
    return loaded->entry<Entry>(name);
}

bool libraryLoads(std::string_view library)
{
    void* handle = ::dlopen(std::string(library).c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle != nullptr)
        ::dlclose(handle);
    return handle != nullptr;
}

bool isEcwExtension(std::string_view extension)
{
    constexpr std::array extensions{".ecw", ".doq", ".ers", ".fst"};
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

Result<Picture> readEcw(const fs::path& path)
{
    auto read = entryOf<ecw::ToRgbEntry>(ecwModule, "ECWtoRGB", path);
    if (!read)
        return fail(read.error());
    return pictureFromRaster((*read)(path), "Zecw");
}

Result<Picture> readPwc(const fs::path& path)
{
    auto decode = entryOf<pwc::ToBmpEntry>(pwcModule, "pwc2bmp", path);
    if (!decode)
        return fail(decode.error());
    auto bitmap = (*decode)(path);
    if (!bitmap)
        return fail(bitmap.error());
    auto image = magick::Image::read(asBytes(bitmap->bmp), {.coder = "BMP"});
    if (!image)
        return fail(image.error());
    return Picture{std::move(*image), 1, "Zpwc"};
}

Result<Picture> readFif(const fs::path& path)
{
    auto read = entryOf<fif::ReadEntry>(fifModule, "read_fif", path);
    if (!read)
        return fail(read.error());
    return pictureFromRaster((*read)(path, -1), "Zfif");
}

// The modules' files hold one picture each.
template <Result<Picture> (*read)(const fs::path&)>
Result<Picture> onePicture(const fs::path& path, const LoadOptions& options)
{
    if (options.frame > 0 && !options.allFrames)
        return fail("the picture has no frame " + std::to_string(options.frame + 1));
    return read(path);
}

bool ecwCompressorInstalled()
{
    return !findProgram("ecw_compress_free").empty() && opened(ecwModule).has_value();
}

} // namespace

// The frame as a BMP in a work folder, compressed by the module with the ECW settings (ratio,
// speed, kind).
Result<ByteBuffer> writeEcw(const magick::Image& frames, const TargetOptions& options)
{
    auto work = WorkFolder::create({}, "zel-ecw");
    if (!work)
        return fail(work.error());
    const fs::path bmp = work->file("picture.bmp");
    const fs::path target = work->file("picture.ecw");
    auto compress = entryOf<ecw::ToEcwEntry>(ecwModule, "xxxtoECW", target);
    if (!compress)
        return fail(compress.error());
    auto first = frames.frame(0);
    if (!first)
        return fail(first.error());
    auto bytes = first->write({.coder = "BMP3", .depth = 8});
    if (!bytes)
        return fail(bytes.error());
    if (auto written = writeFileAtomically(bmp, asBytes(*bytes)); !written)
        return fail(written.error());
    const core::EcwOptions& ecw = options.ecw;
    const Status compressed = (*compress)(bmp, target, ecw.ratio > 0 ? ecw.ratio : 20,
        ecw::EcwQuality(std::clamp(ecw.speed, 0, 2)), ecw::EcwKind(std::clamp(ecw.type, 0, 2)));
    if (!compressed)
        return fail(compressed.error());
    // The compressor may say it is done and leave no file; the work folder's name is no reason.
    if (!fs::exists(target))
        return fail("ECW 压缩程序没有写出文件。");
    return readFile(target);
}

void registerModuleReaders()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // No other reader here takes these files: a module's refusal is the file's reason.
        const auto ecw = [](const Candidate& file) { return isEcwExtension(file.extension); };
        const auto pwc = [](const Candidate& file) { return file.extension == ".pwc"; };
        const auto fif = [](const Candidate& file) { return file.extension == ".fif"; };
        registerReader({"Zecw", ecw, onePicture<readEcw>, ecw});
        registerReader({"Zpwc", pwc, onePicture<readPwc>, pwc});
        registerReader({"Zfif", fif, onePicture<readFif>, fif});
    });
}

bool ecwWriterReady()
{
    return ecwCompressorInstalled();
}

std::optional<std::string> moduleReaderLacks(std::string_view reader)
{
    for (const Module* module : {&ecwModule, &pwcModule, &fifModule}) {
        if (module->name != reader)
            continue;
        if (!opened(*module))
            return std::string(module->library);
        if (module->runsProgram ? findProgram(std::string(module->runs)).empty()
                                : !libraryLoads(module->runs))
            return std::string(module->runs);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace zel::convert
