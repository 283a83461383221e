/*
 * Compares file extensions with the dispatchers' tests and cuts the extension out of a path,
 * ignoring the case of ASCII letters only.
 */
#include "imageconv/dispatch/Extension.h"

#include <algorithm>

namespace zel::imageconv {

namespace {

char lower(char letter)
{
    return letter >= 'A' && letter <= 'Z' ? char(letter - 'A' + 'a') : letter;
}

} // namespace

bool ExtensionTest::matches(std::string_view extension) const
{
    // The dot counts, so ".gl" has three characters and ".gli" is refused.
    if (threeLettersExactly && extension.size() != 3)
        return false;
    for (size_t index = 0; index < size_t(length); ++index) {
        // Past its end each side reads as a zero character. With length 4, ".gb" therefore refuses
        // ".gbr", while ".fit" accepts ".fits", whose fifth character is not compared.
        const char ours = index < extension.size() ? lower(extension[index]) : '\0';
        const char theirs = index < text.size() ? lower(text[index]) : '\0';
        if (ours != theirs)
            return false;
        if (ours == '\0')
            return true;
    }
    return true;
}

bool anyMatches(const ExtensionTests& tests, std::string_view extension)
{
    return std::any_of(tests.begin(), tests.end(),
        [extension](const ExtensionTest& test) { return test.matches(extension); });
}

std::string extensionOf(std::string_view path)
{
    // Cutting the folders off first keeps a dot in a folder name from counting.
    const size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

} // namespace zel::imageconv
