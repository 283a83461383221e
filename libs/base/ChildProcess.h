// Child processes: a program and its argument list (never a shell line), with a time limit, a way
// to stop it, and its output captured.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zel {

struct ChildRequest
{
    std::string program; // a name found on PATH, or a path
    std::vector<std::string> arguments; // without the program itself
    std::filesystem::path workingFolder; // empty: the caller's
    std::optional<ByteBuffer> input; // given on standard input; otherwise /dev/null
    // Standard output goes to this file (made or emptied) instead of being collected: a program
    // that seeks in its output needs a real file, where a seek over a pipe does nothing.
    std::filesystem::path outputFile;
    std::chrono::milliseconds timeLimit{std::chrono::minutes(10)};
    std::function<bool()> stopRequested; // polled; true ends the child
    std::vector<std::string> environment; // extra "NAME=value" entries
    uint64_t memoryLimit = 0; // bytes of address space the child may take; 0: no limit
};

// The address space of a child that reads one picture: room for the largest picture accepted
// and its program. A reader that asks for more fails its file instead of filling the machine.
inline constexpr uint64_t pictureReaderMemory = uint64_t{5} << 30;

struct ChildOutcome
{
    int exitCode = -1; // the exit status, or -1 when killed by a signal
    int signal = 0; // the signal that ended it, 0 when it exited
    bool timedOut = false;
    bool stopped = false; // ended because stopRequested said so
    ByteBuffer output; // standard output
    std::string errors; // standard error, at most 64 KiB kept

    bool succeeded() const { return exitCode == 0 && !timedOut && !stopped; }
};

// Runs the child to its end. Fails only when it cannot be started.
Result<ChildOutcome> runChild(const ChildRequest& request);

// Runs it and turns any unsuccessful end into a readable error.
Result<ByteBuffer> runChildChecked(const ChildRequest& request);

// Called in a child right after the fork: a reader that crashes there on a broken file must not
// leave a core file in the user's folder.
void noCoreFiles();
// Called in a child right after the fork, with the process id of the parent taken before it: the
// child is killed when the parent ends, however it ends, and ends at once if the parent is gone
// already. (The signal comes when the forking thread ends, and our children are waited for on
// the thread that started them.)
void endWithParent(int parent);

// The full path of a program found on PATH, or empty.
std::filesystem::path findProgram(const std::string& name);

} // namespace zel
