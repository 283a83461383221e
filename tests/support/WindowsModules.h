// Windows program files for the tests of the resource readers, made by MinGW's resource compiler
// and linker from a resource script.
#pragma once

#include <filesystem>
#include <string>

namespace zel::test {

// True when MinGW's binutils are installed.
bool haveWindowsTools();

// Compiles `script` (a resource script whose file names are relative to `folder`) and links it
// into a library without code, `folder`/`name`; 64-bit or 32-bit. Empty on failure.
std::filesystem::path buildWindowsModule(const std::filesystem::path& folder,
    const std::string& name, const std::string& script, bool wide = true);

} // namespace zel::test
