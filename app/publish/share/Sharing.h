// Sending files: as attachments of a new mail in the desktop's mail program, to the FTP server of
// the settings, and fetching a picture from an address.
#pragma once

#include "base/Result.h"
#include "net/Transfer.h"
#include "publish/share/LongWork.h"

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

class QWidget;

namespace zel::publish {

namespace fs = std::filesystem;

// The arguments of xdg-email for a mail with these attachments, in this order.
std::vector<std::string> mailArguments(const std::vector<fs::path>& files);

// Opens the mail program's new message with the files attached; an error, in xdg-email's own
// words, when it cannot start or no mail program takes the message.
Status mailFiles(const std::vector<fs::path>& files);

struct UploadOutcome
{
    std::vector<fs::path> sent;
    std::vector<Error> failures; // one for each file that was not sent
};

// Uploads the files in order; a failed file does not stop the others, a stop does.
UploadOutcome uploadFiles(
    const net::FtpLogin& login, const std::vector<fs::path>& files, WorkProgress& progress);

// Uploads with a progress window and tells the user what failed.
void runFtpUpload(QWidget* owner, const net::FtpLogin& login, const std::vector<fs::path>& files);

// The download dialog ("下载"): asks for an address and downloads it into `folder`; the file,
// or empty when cancelled or failed.
fs::path runDownloadDialog(QWidget* owner, const fs::path& folder);

} // namespace zel::publish
