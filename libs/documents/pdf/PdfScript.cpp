/*
 * Runs the script compiler and turns its thrown faults into an error result, and escapes plain
 * text for use inside a script.
 */
#include "documents/pdf/PdfScript.h"

#include "documents/pdf/ScriptCompiler.h"

namespace zel::pdf {

Result<ByteBuffer> compileScript(std::string_view script, const ScriptOptions& options)
{
    if (options.pageWidth <= 0 || options.pageHeight <= 0)
        return fail("the page has no size");
    try {
        script::Compiler compiler(script, options);
        const std::string pdf = compiler.run();
        return toBuffer(pdf);
    } catch (const script::ScriptFault& broken) {
        // Only ScriptFault is caught here; other exceptions pass on to the caller.
        return fail(broken.message);
    }
}

std::string scriptText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Each byte is replaced by itself, so a CR LF pair becomes two blanks.
        if (c == '\r' || c == '\n' || c == '\f')
            c = ' ';
        if (c == '[' || c == ']' || c == '{' || c == '}' || c == '<' || c == '>' || c == '\\'
            || c == '*')
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace zel::pdf
