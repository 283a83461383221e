#include "convert/JpmReader.h"

#include "base/OptionalModule.h"
#include "base/SafeFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

namespace zel::convert {

namespace {

// The layers of a page by `extract_layer`, in the words the module takes.
std::string layerWord(int layer)
{
    switch (layer) {
    case 0:
        return "全部";
    case 1:
        return "图像";
    case 2:
        return "文本";
    default:
        return "文本+图像";
    }
}

// The "-scale" field: a number such as "0.5"; anything else (which could add a field of its
// own to the module's text) is the page's own scale.
std::string scaleWord(const std::string& scale)
{
    const bool number = !scale.empty() && scale.size() <= 5
        && std::ranges::all_of(scale, [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    return number ? scale : "1.0";
}

} // namespace

Result<Picture> readJpm(const fs::path& path, const LoadOptions& options,
    const core::JpmOptions& jpm, const std::string& library)
{
    using GetInfos = int(const char*, void*);
    using Decompress = int(const char*);
    auto module = OptionalModule::load(library, "Zjpm");
    if (!module)
        return fail(optionalModuleNotice(path.string(), "Zjpm", library));
    auto infos = module->entry<GetInfos>("jpm_get_infos");
    if (!infos)
        return fail(infos.error());
    auto decompress = module->entry<Decompress>("jpm_decompress");
    if (!decompress)
        return fail(decompress.error());
    // The module reads a copy and writes its pages in a folder of ours, so that no name of the
    // user's reaches its argument text, whose fields "|" parts.
    auto work = WorkFolder::create({}, "zel-jpm");
    if (!work)
        return fail(work.error());
    const auto document = work->file("document.jpm");
    std::error_code error;
    fs::copy_file(path, document, error);
    if (error)
        return fail(path.string() + ": " + error.message());
    static std::mutex oneAtATime;
    const std::lock_guard guard(oneAtATime);
    // A record of 36 bytes whose int at byte 20 is the number of pages.
    std::array<unsigned char, 36> record{};
    (*infos)(document.c_str(), record.data());
    int pages = 0;
    std::memcpy(&pages, record.data() + 20, sizeof pages);
    if (pages <= 0)
        return fail(path.string() + ": the JPM document has no pages");
    const bool thumbnail = options.widthHint > 0 || options.heightHint > 0;
    const std::string scale = thumbnail ? "1.0" : scaleWord(jpm.extract_scale);
    const std::string layers = thumbnail ? layerWord(0) : layerWord(jpm.extract_layer);
    // Every page, or the one page that the settings choose.
    int first = 0;
    int count = 1;
    Picture picture{{}, 1, "Zjpm"};
    if (!thumbnail && jpm.extract_all_pages != 0) {
        picture.frameCount = pages;
        first = options.frame;
        if (options.allFrames)
            count = options.frameCount > 0 ? std::min(options.frameCount, pages - first)
                                           : pages - first;
    } else if (!thumbnail) {
        if (options.frame > 0 && !options.allFrames)
            return fail(path.string() + ": the JPM reading settings choose one page");
        first = jpm.extract_this_page;
    }
    if (first < 0 || first >= pages)
        return fail(path.string() + ": the JPM document has no page " + std::to_string(first + 1));
    for (int page = first; page < first + count; ++page) {
        const auto output = work->file("page" + std::to_string(page) + ".tif");
        const std::string call = "Zelmorand|-decompress|-scale|" + scale + "|-page|"
            + std::to_string(page) + "|-layers|" + layers + "|-i|" + document.string() + "|-o|"
            + output.string();
        (*decompress)(call.c_str());
        auto bytes = readFile(output);
        if (!bytes)
            return fail(path.string() + ": the optional module Zjpm decoded no page "
                + std::to_string(page + 1));
        auto image = magick::Image::read(asBytes(*bytes), {.coder = "TIFF"});
        if (!image)
            return fail(image.error());
        picture.addFrames(std::move(*image));
    }
    return picture;
}

} // namespace zel::convert
