/*
 * Runs the "gs" program to draw pages or to count them. renderPages has it write one PNG a page
 * into a work folder, then joins these in page order into one image. pageCount asks for the number
 * directly when the file is a PDF, and otherwise renders everything and counts the frames. Both
 * pass the same full path as the input and as the file that the sandbox may read.
 */
#include "convert/Ghostscript.h"

#include "base/ChildProcess.h"
#include "base/SafeFile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zel::convert {

namespace {

// Ghostscript reads a name that begins with "-" or "@" as an option: hand it a full path.
std::string documentArgument(const std::filesystem::path& document)
{
    return std::filesystem::absolute(document).lexically_normal().string();
}

bool isPdf(const std::filesystem::path& document)
{
    // The marker may stand behind other bytes, so the head is searched. A file that cannot be read
    // counts as no PDF, which leaves pageCount to report the failure from rendering.
    auto head = readFileHead(document, 1024);
    if (!head)
        return false;
    const std::string_view text(reinterpret_cast<const char*>(head->data()), head->size());
    return text.find("%PDF-") != std::string_view::npos;
}

} // namespace

bool looksLikePageDescription(std::string_view head)
{
    // PostScript and the binary EPS form must show their mark at the very start, while a PDF's may
    // come later within the first 1024 bytes.
    return head.starts_with("%!") || head.starts_with("\xc5\xd0\xd3\xc6")
        || head.substr(0, 1024).find("%PDF-") != std::string_view::npos;
}

Result<magick::Image> renderPages(const std::filesystem::path& document, PageRange pages,
    int density, const std::string& password)
{
    auto work = WorkFolder::create({}, "zel-gs");
    if (!work)
        return fail(work.error());
    const std::string input = documentArgument(document);
    ChildRequest request;
    request.program = "gs";
    // An encapsulated file is drawn to its bounding box, not on a whole page around it.
    request.arguments = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNOPROMPT", "-dEPSCrop",
        "-sDEVICE=pngalpha", "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4",
        "-r" + std::to_string(density > 0 ? density : 150), "--permit-file-read=" + input};
    // Pages count from 0 here and from 1 in Ghostscript: first 2 and count 3 ask for pages 3 to 5.
    // With both at zero no limit is passed and all pages are drawn.
    if (pages.first > 0 || pages.count > 0) {
        request.arguments.push_back("-dFirstPage=" + std::to_string(pages.first + 1));
        if (pages.count > 0)
            request.arguments.push_back("-dLastPage=" + std::to_string(pages.first + pages.count));
    }
    if (!password.empty())
        request.arguments.push_back("-sPDFPassword=" + password);
    // The pattern is ours and names files in our own folder only.
    request.arguments.push_back("-sOutputFile=" + work->file("page-%05d.png").string());
    request.arguments.push_back("-f");
    // Arguments take effect in order, so the input comes after all the options that govern it.
    request.arguments.push_back(input);
    auto outcome = runChildChecked(request);
    if (!outcome)
        return fail("Ghostscript cannot render the document: " + outcome.message());

    std::vector<std::filesystem::path> rendered;
    for (const auto& entry : std::filesystem::directory_iterator(work->path()))
        if (entry.path().filename().string().starts_with("page-"))
            rendered.push_back(entry.path());
    // A folder is listed in no fixed order. The five padded digits make the order of names that of
    // pages: page-00002 comes before page-00010.
    std::sort(rendered.begin(), rendered.end());
    // Ghostscript can succeed without drawing anything, as when the range starts behind the last
    // page.
    if (rendered.empty())
        return fail("the document has no page " + std::to_string(pages.first + 1));
    magick::Image all;
    for (const auto& page : rendered) {
        auto image = magick::Image::readFile(page, {.coder = "PNG"});
        if (!image)
            return fail(image.error());
        all.appendFrames(std::move(*image));
    }
    return all;
}

Result<int> pageCount(const std::filesystem::path& document, const std::string& password)
{
    if (!isPdf(document)) {
        // Only the number of frames matters, so 10 dots per inch keep the rendering cheap.
        auto all = renderPages(document, {}, 10, password);
        if (!all)
            return fail(all.error());
        return all->frameCount();
    }
    const std::string input = documentArgument(document);
    ChildRequest request;
    request.program = "gs";
    // "-sInput" defines the path as a PostScript string, so the program below can use it by name
    // and needs no escaping.
    request.arguments = {"-q", "-dNODISPLAY", "-dSAFER", "-dBATCH", "-dNOPAUSE",
        "--permit-file-read=" + input, "-sInput=" + input};
    if (!password.empty())
        request.arguments.push_back("-sPDFPassword=" + password);
    // These come last because what follows "-c" is read as PostScript code; "=" prints the count
    // to the output.
    request.arguments.insert(
        request.arguments.end(), {"-c", "Input (r) file runpdfbegin pdfpagecount = quit"});
    auto output = runChildChecked(request);
    if (!output)
        return fail("Ghostscript cannot count the pages: " + output.message());
    const std::string text(reinterpret_cast<const char*>(output->data()), output->size());
    try {
        // Skips leading white space and stops behind the digits. Text without a number throws and,
        // like a count of zero, ends in the failure below.
        const int count = std::stoi(text);
        if (count > 0)
            return count;
    } catch (...) {
    }
    return fail("the document has no pages");
}

} // namespace zel::convert
