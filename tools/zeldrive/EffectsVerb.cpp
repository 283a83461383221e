// zeldrive effects FILE FOLDER: one PNG for each effect of the catalogue, computed on FILE with
// every slider at the middle of its range, as the chooser's Apply would compute it.
#include "Verbs.h"

#include "base/SafeFile.h"
#include "effects/catalogue/Catalogue.h"
#include "magick/effects/MagickEffects.h"

#include <QByteArray>
#include <QColorSpace>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace zel::drive {

namespace {

// The number comes first, so up to 999 files sort in catalogue order, and names stay distinct even
// where the replacement below makes two alike. Index 0, category "A B", no group and name "C/D"
// give "001_A_B-C_D.png".
std::string fileNameOf(size_t index, const effects::EffectRow& row)
{
    // Room for the 20 digits of the largest 64-bit size_t and the final zero; %03zu pads but never
    // cuts.
    char number[24];
    std::snprintf(number, sizeof number, "%03zu", index + 1);
    std::string name = std::string(number) + " " + std::string(row.category);
    if (!row.group.empty())
        name += "-" + std::string(row.group);
    name += "-" + std::string(row.name);
    for (char& c : name)
        if (c == '/' || c == '>' || c == ' ' || c == '(' || c == ')')
            c = '_';
    return name + ".png";
}

// The length is passed on, so a zero byte inside a profile does not end it.
Bytes bytesOf(const QByteArray& data)
{
    return Bytes(reinterpret_cast<const std::byte*>(data.data()), size_t(data.size()));
}

} // namespace

int effectsVerb(const Arguments& arguments, const core::Settings&)
{
    auto picture = magick::Image::readFile(arguments[0]);
    if (!picture) {
        std::fprintf(stderr, "%s\n", picture.message().c_str());
        return 1;
    }
    const std::filesystem::path folder = arguments[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Made once for all effects; when it fails, they get a null overlay and the run goes on.
    auto overlay = magick::effects::flop(*picture);
    const QByteArray srgb = QColorSpace(QColorSpace::SRgb).iccProfile();
    const QByteArray target = QColorSpace(QColorSpace::ProPhotoRgb).iccProfile();
    int failures = 0;
    const auto rows = effects::effectCatalogue();
    for (size_t i = 0; i < rows.size(); ++i) {
        const effects::EffectRow& row = rows[i];
        effects::EffectValues values = effects::valuesAt(row, 0.5, picture->width());
        // These fixed choices must follow valuesAt, whose result would replace them; they are the
        // same for each effect.
        values.colourB = Rgba{255, 255, 255, 255};
        values.colour1 = Rgba{200, 30, 60, 255};
        values.colour2 = Rgba{250, 240, 200, 255};
        values.channel = 9;
        values.steps = 2;
        values.overlay = overlay ? &*overlay : nullptr;
        values.sourceProfile = bytesOf(srgb);
        values.targetProfile = bytesOf(target);
        // The clock covers the effect alone, not the PNG encoding; the cast drops fractions, so
        // 1.9 ms prints as 1.
        const auto started = std::chrono::steady_clock::now();
        auto result = row.run(*picture, values);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        const std::string name = fileNameOf(i, row);
        // A failed effect becomes a failed Status, so one check below reports both kinds of
        // failure and the loop goes on to the next effect.
        Status written = result ? result->writeFile(folder / name, {.coder = "PNG", .depth = 8})
                                : Status(fail(result.error()));
        std::printf("%s\t%lld ms\n", name.c_str(), static_cast<long long>(took.count()));
        if (!written) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), written.message().c_str());
            ++failures;
        }
    }
    std::printf("%zu effects, %d failed\n", rows.size(), failures);
    return failures == 0 ? 0 : 1;
}

} // namespace zel::drive
