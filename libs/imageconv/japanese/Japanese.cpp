/*
 * Picks one of six in-memory decoders by the path's extension, ignoring case, and only then loads
 * the whole file and runs the decoder on its bytes.
 */
#include "imageconv/japanese/Japanese.h"

#include "base/SafeFile.h"
#include "base/Text.h"
#include "imageconv/dispatch/Extension.h"
#include "imageconv/japanese/Mag.h"

namespace zel::imageconv::japanese {

Result<Raster> readByExtension(const std::filesystem::path& path)
{
    const std::string extension = extensionOf(path.string());
    using Reader = Result<Raster> (*)(Bytes);
    Reader reader = nullptr;
    if (equalsIgnoringCase(extension, ".bet"))
        reader = readBeta;
    else if (equalsIgnoringCase(extension, ".mag"))
        reader = mag::read;
    else if (equalsIgnoringCase(extension, ".mki"))
        reader = readMaki;
    else if (equalsIgnoringCase(extension, ".ml1"))
        reader = readMl1;
    else if (equalsIgnoringCase(extension, ".pi"))
        reader = readPi;
    else if (equalsIgnoringCase(extension, ".pic"))
        reader = readPic;
    // Checked before the file is opened, so an unknown extension fails without any reading.
    if (!reader)
        return fail(path.filename().string() + ": not a Japanese picture extension");
    auto file = readFile(path);
    if (!file)
        return fail(file.error());
    // `file` owns the bytes and has to outlive the decoder's run.
    return reader(asBytes(*file)).context(path.filename().string());
}

} // namespace zel::imageconv::japanese
