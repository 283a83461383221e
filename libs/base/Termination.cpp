/*
 * Hands a termination signal from its handler to a detached thread through a pipe, since deleting
 * folders takes a lock and memory, which a handler must not do. The thread removes the listed
 * folders, then ends the process by the same signal. Listing, unlisting and removal share one
 * mutex.
 */
#include "base/Termination.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <thread>
#include <unistd.h>

namespace zel {

namespace {

struct ListedFolders
{
    std::mutex lock;
    std::set<std::filesystem::path> folders;
};

// Made once and never destroyed: a folder may go after static destructors have run.
ListedFolders& listed()
{
    static auto* folders = new ListedFolders;
    return *folders;
}

// A signal handler may only write to a descriptor; the watching thread reads the other end.
int signalPipe[2] = {-1, -1};

extern "C" void onTermination(int signal)
{
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &number, 1);
}

} // namespace

void listWorkFolder(const std::filesystem::path& folder)
{
    auto& list = listed();
    const std::lock_guard guard(list.lock);
    list.folders.insert(folder);
}

void unlistWorkFolder(const std::filesystem::path& folder)
{
    auto& list = listed();
    const std::lock_guard guard(list.lock);
    list.folders.erase(folder);
}

void removeListedWorkFolders()
{
    auto& list = listed();
    const std::lock_guard guard(list.lock);
    // The lock is held throughout, so an unlisting thread waits; a folder that fails to go does
    // not stop the others.
    for (const auto& folder : list.folders) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    list.folders.clear();
}

void removeWorkFoldersOnTermination()
{
    // A second call finds the pipe open and returns, which leaves one watching thread. The pipe
    // must exist before the handlers that write to it.
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC) != 0)
        return;
    std::thread([] {
        unsigned char number = 0;
        while (::read(signalPipe[0], &number, 1) != 1)
            if (errno != EINTR)
                return;
        removeListedWorkFolders();
        // Without the default action restored first, the repeated signal would only reach the
        // handler again.
        std::signal(number, SIG_DFL);
        ::kill(::getpid(), number);
    }).detach();
    struct sigaction action
    {
    };
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void failWritesPastTheSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace zel
