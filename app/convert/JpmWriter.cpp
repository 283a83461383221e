/*
 * Writes JPM documents through an optional library loaded at run time. The pages are saved as a
 * TIFF, one text of "|"-separated fields tells the library what to do, and the document it leaves
 * is read back. The settings become part of that text in jpmWords.
 */
#include "convert/OutsideWriters.h"

#include "base/OptionalModule.h"
#include "base/SafeFile.h"

#include <mutex>
#include <string>
#include <vector>

namespace zel::convert {

namespace {

constexpr const char* moduleLibrary = "libzjpm.so";

// The module's coding words, each field of the call joined with "|".
std::string jpmWords(const core::JpmOptions& jpm)
{
    // Each word brings its own leading "|", so the result fits between the fixed parts of the
    // call. Quality 75 with fax, a coded background and an uncoded foreground gives
    // "|-quality|75|-bitonal|fax|-back|jp2|-fore|none".
    std::string words = "|-quality|" + std::to_string(jpm.compression);
    static const char* const bitonal[] = {"none", "fax", "jp2"};
    // The range check guards the array; a value outside it leaves the field out.
    if (jpm.bitonal_coder >= 0 && jpm.bitonal_coder <= 2)
        words += std::string("|-bitonal|") + bitonal[jpm.bitonal_coder];
    words += std::string("|-back|") + (jpm.background_coder ? "jp2" : "none");
    // A reduction factor is passed only when its switch is on, whereas the coder fields are always
    // there.
    if (jpm.do_downsampling_background)
        words += "|-bsample|" + std::to_string(jpm.downsampling_background);
    words += std::string("|-fore|") + (jpm.foreground_coder ? "jp2" : "none");
    if (jpm.do_downsampling_foreground)
        words += "|-fsample|" + std::to_string(jpm.downsampling_foreground);
    if (jpm.add_a_preview)
        words += "|-pscale|" + std::to_string(jpm.downsampling_preview);
    if (jpm.add_a_thumbnail)
        words += "|-tscale|" + std::to_string(jpm.downsampling_thumbnail);
    return words;
}

} // namespace

// Tries to load the default library and looks up no entry, so writeJpm can still fail on one that
// lacks "jpm_compress".
bool jpmModuleInstalled()
{
    return OptionalModule::load(moduleLibrary, "Zjpm").has_value();
}

Result<ByteBuffer> writeJpm(
    const magick::Image& pages, const core::JpmOptions& jpm, const std::string& library)
{
    using Compress = int(const char*);
    auto module = OptionalModule::load(library, "Zjpm");
    if (!module)
        return fail("JPM documents cannot be written: the optional module Zjpm needs " + library
            + ", which is not installed");
    auto compress = module->entry<Compress>("jpm_compress");
    if (!compress)
        return fail(compress.error());
    // The module reads a TIFF of the pages and writes the document, both in a folder of ours,
    // so that no name of the user's reaches its argument text.
    auto work = WorkFolder::create({}, "zel-jpm");
    if (!work)
        return fail(work.error());
    const auto input = work->file("pages.tif");
    const auto output = work->file("document.jpm");
    // The module opens this file by its path, so it must be completely written before the call.
    if (auto written = pages.writeFile(input, {.coder = "TIFF", .depth = 8, .compression = "None"});
        !written)
        return fail(written.error());
    const std::string call = "Zelmorand|-compress" + jpmWords(jpm) + "|-i|" + input.string()
        + "|-o|" + output.string();
    {
        static std::mutex oneAtATime;
        const std::lock_guard guard(oneAtATime);
        // Any result but zero is a failure, and the output is then not read.
        if ((*compress)(call.c_str()) != 0)
            return fail("the optional module Zjpm cannot write the document");
    }
    return readFile(output);
}

} // namespace zel::convert
