// The network door as the program sees it: names of downloads here, the transfers in the module
// Znet, opened the first time one is asked for.
#include "base/OptionalModule.h"
#include "base/SafeFile.h"
#include "net/NetModule.h"

#include <memory>

namespace zel::net {

namespace {

constexpr const char* moduleLibrary = "libZnet.so";

// The static is set on the first call, and other threads wait for it. A failed load is kept as
// well, so later transfers get the same error without another try.
Result<NetModule*> module()
{
    static const Result<NetModule*> loaded
        = OptionalModule::loadInterface<NetModule>(moduleLibrary, "Znet", netModuleEntry);
    return loaded;
}

} // namespace

Status uploadFtp(const FtpLogin& login, const fs::path& file, const TransferProgress& progress)
{
    // When the module did not load, its error is returned as it is and the lambda does not run.
    return module().and_then(
        [&](NetModule* transfers) { return transfers->uploadFtp(login, file, progress); });
}

// Cuts first and decodes afterwards: "/x/a%20b.png?s=1" becomes "a%20b.png" and then "a b.png".
std::string downloadName(const std::string& address)
{
    std::string path = address;
    // The query goes first, because a slash inside it would otherwise be taken for the last one of
    // the path.
    if (const size_t end = path.find_first_of("?#"); end != std::string::npos)
        path.resize(end);
    // The host is dropped with the scheme, so an address without a path ends as "download" and not
    // as the name of the server.
    if (const size_t scheme = path.find("://"); scheme != std::string::npos) {
        path.erase(0, scheme + 3);
        const size_t slash = path.find('/');
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    // Without a slash, npos + 1 wraps to 0 and the whole text is kept.
    std::string last = path.substr(path.find_last_of('/') + 1);
    std::string name;
    for (size_t at = 0; at < last.size(); ++at) {
        // Both digits must be there, so "50%" and "a%4" stay as written. "%2F" decodes to a slash
        // only after the path was split, which is why the characters are cleaned after this loop.
        if (last[at] == '%' && at + 2 < last.size()) {
            const std::string digits = last.substr(at + 1, 2);
            if (digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
                name += char(std::stoi(digits, nullptr, 16));
                at += 2;
                continue;
            }
        }
        name += last[at];
    }
    // One name in the folder: no folders, no hidden or special names.
    for (char& c : name)
        if (c == '/' || c == '\\' || c == '\0' || uint8_t(c) < 32)
            c = '_';
    while (!name.empty() && (name.front() == '.' || name.front() == ' '))
        name.erase(0, 1);
    // Cuts from the front, since the extension stands at the end.
    if (name.size() > 200)
        name.erase(0, name.size() - 200);
    return name.empty() ? "download" : name;
}

Result<fs::path> download(
    const std::string& address, const fs::path& folder, const TransferProgress& progress)
{
    // Asked for first, so that nothing is created in the folder when the module cannot be loaded.
    auto transfers = module();
    if (!transfers)
        return fail(transfers.error());
    auto target = safeJoin(folder, downloadName(address));
    if (!target)
        return fail(target.error());
    auto file = AtomicFile::create(*target);
    if (!file)
        return fail(file.error());
    std::unique_ptr<FILE, int (*)(FILE*)> out(
        std::fopen(file->temporaryPath().c_str(), "wb"), std::fclose);
    if (!out)
        return fail("cannot write " + target->string());
    if (auto fetched = (*transfers)->fetch(address, out.get(), progress); !fetched)
        return fail("Zelmorand 无法下载\n" + address + "\n" + fetched.message());
    // The last bytes may still be in the buffer, and a full disk may show only when they are
    // flushed; this has to be known before the commit.
    if (std::fflush(out.get()) != 0 || std::ferror(out.get()))
        return fail("cannot write " + target->string());
    // Closes the temporary file before it is put in place.
    out.reset();
    if (auto committed = file->commit(); !committed)
        return fail(committed.error());
    return *target;
}

} // namespace zel::net
