/*
 * Builds a Windows library in two steps, windres from script to object and ld from object to
 * library, with files that share the module's name in the caller's folder. A failed tool is
 * recorded by judge().
 */
#include "WindowsModules.h"

#include "TestSupport.h"

#include <fstream>

namespace zel::test {

bool haveWindowsTools()
{
    return hasProgram("x86_64-w64-mingw32-windres") && hasProgram("i686-w64-mingw32-ld");
}

std::filesystem::path buildWindowsModule(const std::filesystem::path& folder,
    const std::string& name, const std::string& script, bool wide)
{
    const std::string prefix = wide ? "x86_64-w64-mingw32-" : "i686-w64-mingw32-";
    const auto source = folder / (name + ".rc");
    const auto object = folder / (name + ".o");
    const auto module = folder / name;
    // The unnamed stream closes at the end of this statement, so windres finds the script
    // complete.
    std::ofstream(source, std::ios::binary) << script;
    // The host's preprocessor stands in for the cross compiler, which the tests do not need.
    judge(prefix + "windres",
        {"--preprocessor=cpp", "-I", folder.string(), "-i", source.string(), "-O", "coff", "-o",
            object.string()});
    // The entry point is set to 0 because the library holds resources and no code to start.
    judge(prefix + "ld", {"--dll", "-e", "0", "-o", module.string(), object.string()});
    std::error_code error;
    return std::filesystem::exists(module, error) ? module : std::filesystem::path();
}

} // namespace zel::test
