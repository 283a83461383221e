// What a request to end the process (TERM, INT, HUP) must not leave behind: the work folders that
// live in the process. They are listed here while they live, so that such a request removes them
// even while a thread is deep inside a library and cannot be asked to stop.
#pragma once

#include <filesystem>

namespace zel {

// WorkFolder lists each folder it makes and takes it off the list when it removes it.
void listWorkFolder(const std::filesystem::path& folder);
void unlistWorkFolder(const std::filesystem::path& folder);

// Removes every listed work folder now, for a run that ends without waiting for its threads.
void removeListedWorkFolders();

// For a program without an exit path of its own: from now on TERM, INT and HUP remove the listed
// work folders, then end the process as the signal would have.
void removeWorkFoldersOnTermination();

// A write past the size limit of the process (RLIMIT_FSIZE) fails with its reason instead of
// ending the process by SIGXFSZ: the file being written is that file's failure, and its part file
// goes as any failed write's does.
void failWritesPastTheSizeLimit();

} // namespace zel
