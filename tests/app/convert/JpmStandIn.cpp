// A stand-in for the JPM module: it checks that its input is a TIFF and writes a "document" of
// the argument text it was given followed by that TIFF, for the test to take apart; and it reads
// documents of its own simpler layout back page by page, noting each call's text in the file
// that JPM_STAND_IN_LOG names.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The module's argument text: words separated by "|".
std::vector<std::string> fieldsOf(const char* text)
{
    std::vector<std::string> fields;
    std::stringstream all(text);
    for (std::string field; std::getline(all, field, '|');)
        fields.push_back(field);
    return fields;
}

// The field after the last `name`, or nothing.
std::string valueAfter(const std::vector<std::string>& fields, const std::string& name)
{
    std::string value;
    for (size_t index = 0; index + 1 < fields.size(); ++index)
        if (fields[index] == name)
            value = fields[index + 1];
    return value;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int jpm_compress(const char* text)
{
    const std::vector<std::string> fields = fieldsOf(text);
    const std::string input = valueAfter(fields, "-i");
    const std::string output = valueAfter(fields, "-o");
    std::ifstream in(input, std::ios::binary);
    const std::string tiff{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (output.empty() || tiff.substr(0, 2) != "II")
        return 1;
    std::ofstream out(output, std::ios::binary);
    out << text << '\n' << tiff;
    return out ? 0 : 1;
}

namespace {

// The stand-in's documents for reading: a first line of any text, then each page as a line with
// its length followed by that many bytes of a one-page TIFF.
std::vector<std::string> standInPages(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> pages;
    for (size_t length = 0; std::getline(in, line) && (length = std::stoul(line)) > 0;) {
        std::string page(length, '\0');
        in.read(page.data(), std::streamsize(length));
        pages.push_back(page);
    }
    return pages;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int jpm_get_infos(const char* path, void* record)
{
    const int pages = int(standInPages(path).size());
    std::copy_n(
        reinterpret_cast<const char*>(&pages), sizeof pages, static_cast<char*>(record) + 20);
    return 0;
}

// Writes the page asked for to the output, and notes the call's text.
extern "C" __attribute__((visibility("default"))) int jpm_decompress(const char* text)
{
    const std::vector<std::string> fields = fieldsOf(text);
    const std::string input = valueAfter(fields, "-i");
    const std::string output = valueAfter(fields, "-o");
    const std::string pageField = valueAfter(fields, "-page");
    const size_t page = pageField.empty() ? 0 : std::stoul(pageField);
    const auto pages = standInPages(input.c_str());
    if (output.empty() || page >= pages.size())
        return 1;
    if (const char* log = std::getenv("JPM_STAND_IN_LOG"))
        std::ofstream(log, std::ios::app) << text << '\n';
    std::ofstream(output, std::ios::binary) << pages[page];
    return 0;
}
