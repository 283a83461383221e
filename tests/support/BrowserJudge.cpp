/*
 * Writes a JSON plan with the page's address, the screenshot path and the steps, then runs the
 * Python judge on it and turns the outcome into a text. Both strings go through jsonText, while
 * the steps are inserted as they are and must already be valid JSON.
 */
#include "BrowserJudge.h"

#include "base/ChildProcess.h"

#include <cstdio>
#include <fstream>

#include <unistd.h>

#ifndef ZEL_BROWSER_JUDGE
#error "ZEL_BROWSER_JUDGE names browser_judge.py"
#endif

namespace zel::test {

bool haveBrowser()
{
    return !findProgram("chromium").empty() && !findProgram("chromedriver").empty()
        && !findProgram("python3").empty();
}

std::string fileAddress(const std::filesystem::path& page)
{
    std::string address = "file://";
    for (const char c : std::filesystem::absolute(page).string()) {
        // Where char is signed, a byte such as 0xC3 would widen to FFFFFFC3 in the format below;
        // unsigned, it gives %C3. A space gives %20.
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/'
            || c == '-' || c == '.' || c == '_' || c == '~') {
            address += c;
        } else {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", byte);
            address += code;
        }
    }
    return address;
}

std::string jsonText(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", byte);
            out += code;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string playInBrowser(const std::filesystem::path& page, const std::string& stepsJson,
    const std::filesystem::path& screenshot)
{
    // The process id keeps test programs that run side by side from sharing a plan.
    const auto plan = std::filesystem::temp_directory_path()
        / ("zel-plan-" + std::to_string(::getpid()) + ".json");
    {
        // The inner block closes the file, so the whole plan is on disk before the child reads it.
        std::ofstream file(plan, std::ios::binary);
        file << "{\"url\": " << jsonText(fileAddress(page))
             << ", \"screenshot\": " << jsonText(screenshot.string())
             << ", \"steps\": " << stepsJson << "}";
    }
    ChildRequest request;
    request.program = "python3";
    request.arguments = {ZEL_BROWSER_JUDGE, plan.string()};
    request.timeLimit = std::chrono::minutes(2);
    auto outcome = runChild(request);
    // Removed before the outcome is looked at, so that every return below leaves no plan behind.
    std::filesystem::remove(plan);
    if (!outcome)
        return outcome.message();
    const std::string printed(
        reinterpret_cast<const char*>(outcome->output.data()), outcome->output.size());
    if (outcome->succeeded())
        return {};
    return printed + outcome->errors;
}

} // namespace zel::test
