#include "imaging/pwc/Pwc.h"

#include "base/ByteReader.h"
#include "base/ChildProcess.h"
#include "base/OptionalModule.h"
#include "base/SafeFile.h"

extern "C" zel::Result<zel::pwc::PwcBitmap> pwc2bmp(const std::filesystem::path& source)
{
    using zel::fail;
    constexpr const char* decoder = "pwcdecode";
    const std::filesystem::path program = zel::findProgram(decoder);
    if (program.empty())
        return fail(zel::optionalModuleNotice(source.string(), "Zpwc", decoder));
    auto folder = zel::WorkFolder::create();
    if (!folder)
        return fail(folder.error());
    const auto bmp = folder->file("picture.bmp");
    const auto ran = zel::runChild({program.string(), {source.string(), bmp.string()}});
    if (!ran)
        return fail(ran.error());
    auto bytes = zel::readFile(bmp);
    if (!bytes)
        return fail(std::string(decoder) + " made no picture of " + source.string());
    zel::ByteReader in(zel::asBytes(*bytes));
    if (!in.expect("BM"))
        return fail(std::string(decoder) + " made no BMP of " + source.string());
    in.seek(18);
    const int width = in.s32le();
    const int height = in.s32le();
    if (!in.ok())
        return fail(std::string(decoder) + " made a damaged BMP of " + source.string());
    return zel::pwc::PwcBitmap{std::move(*bytes), width, height < 0 ? -height : height};
}
