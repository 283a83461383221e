// OptionalModule: a library that is loaded when it is first needed and may be missing. Its
// entries are looked up by name; without the library, or an entry, the caller gets the notice
// that names the module. `loadInterface` opens a module of ours whose one entry gives an
// interface of virtual functions, kept loaded for the rest of the run.
#pragma once

#include "base/Result.h"
#include "base/SafeFile.h"

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <string>

namespace zel {

// The text shown when an optional module, or what it runs, is not installed.
inline std::string optionalModuleNotice(
    const std::string& file, const std::string& module, const std::string& missing)
{
    return file + " cannot be read: the optional module " + module + " needs " + missing
        + ", which is not installed";
}

class OptionalModule
{
public:
    // `library` is a file name (found on the loader's path) or a full path.
    static Result<OptionalModule> load(const std::string& library, const std::string& module)
    {
        void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return fail("the optional module " + module + " is not installed");
        return OptionalModule(handle, module);
    }

    // The interface that the entry `name` of our module `library` gives. The module is looked for
    // in the lib folder beside the program's bin folder, where the build and the installation put
    // it, and then on the loader's path. It is never unloaded, since what the interface made may
    // outlive every handle to it. Callers keep the result in a function's static, so the module
    // is opened once, on first use.
    template <class Interface>
    static Result<Interface*> loadInterface(
        const std::string& library, const std::string& module, const char* name)
    {
        constexpr int mode = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
        void* handle = ::dlopen(besideProgram(library).c_str(), mode);
        if (!handle)
            handle = ::dlopen(library.c_str(), mode);
        if (!handle) {
            const char* why = ::dlerror();
            return fail("the module " + module + " cannot be loaded: " + (why ? why : library));
        }
        const OptionalModule opened(handle, module);
        auto entry = opened.entry<Interface*()>(name);
        if (!entry)
            return fail(entry.error());
        return (*entry)();
    }

    template <class Function> Result<Function*> entry(const char* name) const
    {
        void* symbol = ::dlsym(handle_.get(), name);
        if (!symbol)
            return fail("the optional module " + module_ + " has no entry " + name);
        return reinterpret_cast<Function*>(symbol);
    }

    // Fills `slot` with the entry `name` (null when it is missing); false when it is missing.
    template <class Function> bool bind(Function*& slot, const char* name) const
    {
        auto found = entry<Function>(name);
        slot = found ? *found : nullptr;
        return found.has_value();
    }

private:
    // "<program's folder>/../lib/<library>".
    static std::string besideProgram(const std::string& library)
    {
        const std::filesystem::path folder = programFolder();
        return folder.empty() ? library : (folder.parent_path() / "lib" / library).string();
    }

    struct Close
    {
        void operator()(void* handle) const { ::dlclose(handle); }
    };

    OptionalModule(void* handle, std::string module)
        : handle_(handle, Close{})
        , module_(std::move(module))
    {
    }

    std::shared_ptr<void> handle_;
    std::string module_;
};

} // namespace zel
