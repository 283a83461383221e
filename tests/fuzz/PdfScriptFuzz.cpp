// The PDF command script, compiled by both of its readers. An input is the script, optionally
// followed by a zero byte and a picture file, which lies in the script's folder as "p.jpg" and
// "p.gif" so that the script's own JPEG and GIF readers are tried on it.
#include "FuzzInput.h"

#include "documents/pdf/PdfScript.h"

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t zero = input.find('\0');
    const std::string_view script = input.substr(0, zero);
    if (zero != std::string_view::npos) {
        const Bytes picture = asBytes(input.substr(zero + 1));
        fuzz::writeScratch("p.jpg", picture);
        fuzz::writeScratch("p.gif", picture);
    }
    pdf::ScriptOptions options;
    options.folder = fuzz::scratchFolder();
    (void)pdf::compileScript(script, options);
    options.dialect = pdf::Dialect::Album;
    (void)pdf::compileScript(script, options);
    fuzz::clearScratch();
    return 0;
}
