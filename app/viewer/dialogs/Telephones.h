// The list of telephone screens: "telephones.ini" holds one telephone a line, maker, model, width
// and height separated by tabs. Consecutive lines of one maker (compared without case) form a
// group.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zel::viewer {

struct Telephone
{
    std::string model;
    std::string width; // as written; read as a number only when chosen
    std::string height;
};

struct TelephoneMaker
{
    std::string name;
    std::vector<Telephone> models;
};

// Lines that do not hold four fields are left out.
std::vector<TelephoneMaker> parseTelephones(std::string_view text);
// The leading decimal digits of a size, 0 when there are none.
int sizeOf(std::string_view text);
// Our list of common screens: in the install folder, else beside the program.
std::filesystem::path telephonesFile(const std::string& installPath);

} // namespace zel::viewer
