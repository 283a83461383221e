#include "base/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zel {

namespace {

constexpr size_t errorsKept = 64 * 1024;

struct Pipe
{
    int read = -1;
    int write = -1;
    bool open()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return false;
        read = ends[0];
        write = ends[1];
        return true;
    }
    void close()
    {
        if (read >= 0)
            ::close(read);
        if (write >= 0)
            ::close(write);
        read = write = -1;
    }
};

void closeEnd(int& end)
{
    if (end >= 0)
        ::close(end);
    end = -1;
}

[[noreturn]] void becomeChild(const ChildRequest& request, Pipe& input, Pipe& output, Pipe& errors,
    const std::vector<char*>& arguments, const std::vector<char*>& environment, pid_t parent)
{
    endWithParent(parent);
    if (input.read >= 0)
        ::dup2(input.read, STDIN_FILENO);
    else {
        const int nothing = ::open("/dev/null", O_RDONLY);
        ::dup2(nothing, STDIN_FILENO);
    }
    if (request.outputFile.empty()) {
        ::dup2(output.write, STDOUT_FILENO);
    } else {
        const int file = ::open(request.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (file < 0)
            ::_exit(126);
        ::dup2(file, STDOUT_FILENO);
    }
    ::dup2(errors.write, STDERR_FILENO);
    ::setpgid(0, 0);
    noCoreFiles();
    if (request.memoryLimit > 0) {
        const rlimit memory{request.memoryLimit, request.memoryLimit};
        ::setrlimit(RLIMIT_AS, &memory);
    }
    ::signal(SIGPIPE, SIG_DFL); // ignored in the parent, which must not die of a child's early end
    ::signal(SIGXFSZ, SIG_DFL); // ignored in the parent, whose writes fail at the size limit
    if (!request.workingFolder.empty() && ::chdir(request.workingFolder.c_str()) != 0)
        ::_exit(127);
    ::execvpe(arguments[0], arguments.data(), environment.data());
    ::_exit(127);
}

} // namespace

void endWithParent(int parent)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(127);
}

void noCoreFiles()
{
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
}

std::filesystem::path findProgram(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return ::access(name.c_str(), X_OK) == 0 ? std::filesystem::path(name)
                                                 : std::filesystem::path();
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = folders.find(':', start);
        const std::string folder
            = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(folder) / name;
            struct stat info
            {
            };
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)
                && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

Result<ChildOutcome> runChild(const ChildRequest& request)
{
    // A child that stops reading its input early must cost a failed write, not the process.
    static std::once_flag ignorePipes;
    std::call_once(ignorePipes, [] { ::signal(SIGPIPE, SIG_IGN); });
    if (request.program.empty())
        return fail("no program to run");
    std::vector<std::string> words{request.program};
    words.insert(words.end(), request.arguments.begin(), request.arguments.end());
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);

    std::vector<std::string> environmentWords;
    for (char** entry = environ; *entry; ++entry)
        environmentWords.emplace_back(*entry);
    environmentWords.insert(
        environmentWords.end(), request.environment.begin(), request.environment.end());
    std::vector<char*> environment;
    for (std::string& word : environmentWords)
        environment.push_back(word.data());
    environment.push_back(nullptr);

    Pipe input, output, errors;
    if ((request.input && !input.open()) || !output.open() || !errors.open()) {
        input.close();
        output.close();
        errors.close();
        return fail("cannot start " + request.program + ": " + std::strerror(errno));
    }
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        input.close();
        output.close();
        errors.close();
        return fail("cannot start " + request.program + ": " + std::strerror(errno));
    }
    if (child == 0)
        becomeChild(request, input, output, errors, arguments, environment, parent);
    // Both sides set the group, so that a kill right after the start reaches the child.
    ::setpgid(child, child);

    closeEnd(input.read);
    closeEnd(output.write);
    closeEnd(errors.write);
    if (input.write >= 0)
        ::fcntl(input.write, F_SETFL, O_NONBLOCK);

    ChildOutcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + request.timeLimit;
    size_t inputWritten = 0;
    const ByteBuffer noInput;
    const ByteBuffer& given = request.input ? *request.input : noInput;
    if (input.write >= 0 && given.empty())
        closeEnd(input.write);

    while (output.read >= 0 || errors.read >= 0) {
        if (request.stopRequested && request.stopRequested()) {
            outcome.stopped = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            outcome.timedOut = true;
            break;
        }
        pollfd watched[3];
        int count = 0;
        if (output.read >= 0)
            watched[count++] = {output.read, POLLIN, 0};
        if (errors.read >= 0)
            watched[count++] = {errors.read, POLLIN, 0};
        if (input.write >= 0)
            watched[count++] = {input.write, POLLOUT, 0};
        if (::poll(watched, nfds_t(count), 100) < 0 && errno != EINTR)
            break;
        for (int index = 0; index < count; ++index) {
            if (watched[index].revents == 0)
                continue;
            const int descriptor = watched[index].fd;
            if (descriptor == input.write) {
                const ssize_t sent
                    = ::write(descriptor, given.data() + inputWritten, given.size() - inputWritten);
                if (sent > 0)
                    inputWritten += size_t(sent);
                if (sent < 0 && errno != EAGAIN && errno != EINTR)
                    closeEnd(input.write);
                if (inputWritten == given.size())
                    closeEnd(input.write);
                continue;
            }
            std::byte chunk[1 << 16];
            const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (got <= 0) {
                closeEnd(descriptor == output.read ? output.read : errors.read);
                continue;
            }
            if (descriptor == output.read)
                outcome.output.insert(outcome.output.end(), chunk, chunk + got);
            else if (outcome.errors.size() < errorsKept)
                outcome.errors.append(reinterpret_cast<const char*>(chunk), size_t(got));
        }
    }
    if (outcome.stopped || outcome.timedOut) {
        ::kill(-child, SIGKILL);
        ::kill(child, SIGKILL);
    }
    closeEnd(input.write);
    closeEnd(output.read);
    closeEnd(errors.read);

    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    if (outcome.exitCode == 127 && findProgram(request.program).empty())
        return fail("the program " + request.program + " is not installed");
    return outcome;
}

Result<ByteBuffer> runChildChecked(const ChildRequest& request)
{
    auto outcome = runChild(request);
    if (!outcome)
        return fail(outcome.error());
    if (outcome->timedOut)
        return fail(request.program + " took too long and was stopped");
    if (outcome->stopped)
        return fail("stopped");
    if (outcome->signal != 0)
        return fail(request.program + " crashed (signal " + std::to_string(outcome->signal) + ")");
    if (outcome->exitCode != 0) {
        std::string reason = outcome->errors;
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
            reason.pop_back();
        if (const size_t lastLine = reason.rfind('\n'); lastLine != std::string::npos)
            reason = reason.substr(lastLine + 1);
        return fail(request.program + " failed (" + std::to_string(outcome->exitCode) + ")"
            + (reason.empty() ? "" : ": " + reason));
    }
    return std::move(outcome->output);
}

} // namespace zel
