// A stand-in for the JPM module: it checks that its input is a TIFF and writes a "document" of
// the argument text it was given followed by that TIFF, for the test to take apart.
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern "C" __attribute__((visibility("default"))) int jpm_compress(const char* text)
{
    std::vector<std::string> fields;
    std::stringstream all(text);
    for (std::string field; std::getline(all, field, '|');)
        fields.push_back(field);
    std::string input;
    std::string output;
    for (size_t index = 0; index + 1 < fields.size(); ++index) {
        if (fields[index] == "-i")
            input = fields[index + 1];
        if (fields[index] == "-o")
            output = fields[index + 1];
    }
    std::ifstream in(input, std::ios::binary);
    const std::string tiff{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (output.empty() || tiff.substr(0, 2) != "II")
        return 1;
    std::ofstream out(output, std::ios::binary);
    out << text << '\n' << tiff;
    return out ? 0 : 1;
}
