// Transfers through libcurl, in the program's own process: FTP uploads of files and downloads of
// an address into a folder. Passwords go to libcurl directly, never into an address or a command
// line. Every transfer reports its progress and stops when asked.
#pragma once

#include "base/Result.h"

#include <filesystem>
#include <functional>
#include <string>

namespace zel::net {

namespace fs = std::filesystem;

// Bytes done of a total (0 when unknown); returns false to stop the transfer.
using TransferProgress = std::function<bool(long long done, long long total)>;

struct FtpLogin
{
    std::string server; // a host, or a host and a folder: "ftp.example.org/pictures"
    int port = 21;
    std::string user;
    std::string password;
    std::string account;
};

// Stores `file` on the server under its own name.
Status uploadFtp(const FtpLogin& login, const fs::path& file, const TransferProgress& progress);

// The file name that a download of `address` is saved under: the last part of its path, decoded
// and kept to one name; "download" when the address names no file.
std::string downloadName(const std::string& address);

// Downloads `address` (http, https or ftp) into `folder` under downloadName; the file is put in
// place only when the whole resource arrived. Error statuses, short bodies and dropped
// connections fail.
Result<fs::path> download(
    const std::string& address, const fs::path& folder, const TransferProgress& progress);

} // namespace zel::net
