// The module Znet: transfers through libcurl, opened by the door the first time one is asked for.
#include "net/NetModule.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

namespace zel::net {

namespace {

// libcurl wants its global set-up done before a handle is made. The flag lets it run a single
// time, and a second thread that arrives during it waits until it has ended.
void startCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lets Easy free the handle on every way out of a transfer, early failures included; a unique_ptr
// that holds null does not call it.
struct EasyCloser
{
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using Easy = std::unique_ptr<CURL, EasyCloser>;

// What libcurl hands back to reportProgress through a void pointer. It points to the caller's
// function and copies nothing, so both must stay alive until curl_easy_perform returns.
struct Transfer
{
    const TransferProgress* progress;
    bool upload;
};

// libcurl gives the counts of both directions at once, and the upload flag picks the pair that
// moves. A result other than 0 makes curl_easy_perform end with CURLE_ABORTED_BY_CALLBACK, which
// failure() puts into words. A null pointer or an empty function means that nobody listens, and
// the transfer goes on.
int reportProgress(
    void* data, curl_off_t downTotal, curl_off_t downDone, curl_off_t upTotal, curl_off_t upDone)
{
    const auto* transfer = static_cast<const Transfer*>(data);
    if (!transfer->progress || !*transfer->progress)
        return 0;
    const bool goOn = transfer->upload ? (*transfer->progress)(upDone, upTotal)
                                       : (*transfer->progress)(downDone, downTotal);
    return goOn ? 0 : 1;
}

// fwrite counts items while libcurl expects bytes, hence the multiplication. A result below what
// was offered, on a full disk for example, makes libcurl end the transfer with a write error.
size_t writeToFile(char* data, size_t size, size_t count, void* file)
{
    return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

// Gives libcurl the next piece of the file in bytes; 0 tells it that the upload has reached its
// end.
size_t readFromFile(char* data, size_t size, size_t count, void* file)
{
    return std::fread(data, size, count, static_cast<FILE*>(file)) * size;
}

// Sets what uploads and downloads have in common. The handle keeps the address of `transfer`, so
// the caller holds it in a local that lasts through the transfer. The result is empty when libcurl
// gives no handle, and callers test for that before they set more options.
Easy newHandle(Transfer& transfer)
{
    startCurl();
    Easy handle(curl_easy_init());
    if (!handle)
        return handle;
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
    // Progress calls are off by default; without this line reportProgress would not run and a
    // transfer could not be stopped.
    curl_easy_setopt(handle.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle.get(), CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(handle.get(), CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(handle.get(), CURLOPT_CONNECTTIMEOUT, 30L);
    // A connection that carries nothing for a minute is taken as dropped.
    curl_easy_setopt(handle.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(handle.get(), CURLOPT_USERAGENT, "Zelmorand");
    return handle;
}

// Prefers the detail that libcurl wrote for this transfer and takes the general text of the code
// when the buffer is empty. A stop asked for by the caller gets its own words, whatever the buffer
// holds.
std::string failure(CURLcode code, const char* detail)
{
    std::string text = detail && *detail ? detail : curl_easy_strerror(code);
    if (code == CURLE_ABORTED_BY_CALLBACK)
        text = "the transfer was stopped";
    return text;
}

// Escapes a slash too, so a path has to be split into names before it comes here. The text belongs
// to libcurl and goes back through curl_free, which accepts null.
std::string escaped(CURL* handle, const std::string& text)
{
    char* made = curl_easy_escape(handle, text.c_str(), int(text.size()));
    std::string out = made ? made : "";
    curl_free(made);
    return out;
}

// A folder as the server names it, "相册 #2/2024" say, with each of its names escaped and a
// slash at its end: a blank, a "#" or a "%" would otherwise end or change the address.
std::string escapedFolder(CURL* handle, const std::string& folder)
{
    std::string out;
    size_t start = 0;
    while (start < folder.size()) {
        // When no slash is left, find gives npos and min turns it into the end of the text, so the
        // last name is taken whole. "a b/c" becomes "a%20b/" and then "c/"; an empty folder adds
        // nothing.
        const size_t slash = std::min(folder.find('/', start), folder.size());
        out += escaped(handle, folder.substr(start, slash - start)) + "/";
        start = slash + 1;
    }
    return out;
}

Status storeOnFtp(const FtpLogin& login, const fs::path& file, const TransferProgress& progress)
{
    if (login.server.empty())
        return fail("no FTP server is set");
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in)
        return fail("cannot open " + file.string());
    std::error_code error;
    // The form with an error code does not throw; when the size cannot be had, the upload goes on
    // without announcing one.
    const auto size = fs::file_size(file, error);
    Transfer transfer{&progress, true};
    Easy handle = newHandle(transfer);
    if (!handle)
        return fail("the network library cannot be started");
    std::string host = login.server;
    std::string folder;
    if (host.starts_with("ftp://"))
        host.erase(0, 6);
    if (const size_t slash = host.find('/'); slash != std::string::npos) {
        folder = host.substr(slash + 1);
        host.resize(slash);
    }
    const std::string address = "ftp://" + host + ":"
        + std::to_string(login.port > 0 ? login.port : 21) + "/"
        + escapedFolder(handle.get(), folder) + escaped(handle.get(), file.filename().string());
    // Starts as an empty text, so that failure() can tell when libcurl wrote no detail.
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle.get(), CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(handle.get(), CURLOPT_URL, address.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    curl_easy_setopt(handle.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_READFUNCTION, readFromFile);
    curl_easy_setopt(handle.get(), CURLOPT_READDATA, in.get());
    if (!error)
        curl_easy_setopt(handle.get(), CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
    curl_easy_setopt(
        handle.get(), CURLOPT_USERNAME, login.user.empty() ? "anonymous" : login.user.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_PASSWORD, login.password.c_str());
    // libcurl sends this only to a server that asks for an account after the name and password.
    if (!login.account.empty())
        curl_easy_setopt(handle.get(), CURLOPT_FTP_ACCOUNT, login.account.c_str());
    const CURLcode code = curl_easy_perform(handle.get());
    if (code != CURLE_OK)
        return fail(file.filename().string() + ": " + failure(code, detail));
    return ok();
}

// `out` stays the caller's: it is neither flushed nor closed here, and after a failure it may
// already hold part of the resource.
Status fetchInto(const std::string& address, FILE* out, const TransferProgress& progress)
{
    Transfer transfer{&progress, false};
    Easy handle = newHandle(transfer);
    if (!handle)
        return fail("the network library cannot be started");
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle.get(), CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(handle.get(), CURLOPT_URL, address.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_PROTOCOLS_STR, "http,https,ftp,ftps");
    // A redirect may lead to another web address but not over to ftp, although a first address may
    // be ftp.
    curl_easy_setopt(handle.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_MAXREDIRS, 10L);
    // Without this the page that comes with a 404 would be written to `out` and the transfer would
    // count as done.
    curl_easy_setopt(handle.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, out);
    const CURLcode code = curl_easy_perform(handle.get());
    if (code != CURLE_OK)
        return fail(failure(code, detail));
    return ok();
}

// Holds no state: each call makes its own handle, so transfers have only the global set-up in
// common.
class Transfers final : public NetModule
{
public:
    Status uploadFtp(
        const FtpLogin& login, const fs::path& file, const TransferProgress& progress) override
    {
        return storeOnFtp(login, file, progress);
    }
    Status fetch(const std::string& address, FILE* out, const TransferProgress& progress) override
    {
        return fetchInto(address, out, progress);
    }
};

} // namespace

} // namespace zel::net

// C linkage keeps the name as written, so that it can be found under netModuleEntry, and the
// visibility keeps it exported. The object is static and belongs to the module; callers must not
// delete it.
extern "C" __attribute__((visibility("default"))) zel::net::NetModule* zelNetModule()
{
    static zel::net::Transfers transfers;
    return &transfers;
}
