// Pages judged in headless Chromium: a plan of clicks and expectations played by
// browser_judge.py through ChromeDriver. The plan fails on any script error or failed load.
#pragma once

#include <filesystem>
#include <string>

namespace zel::test {

// True when Chromium and ChromeDriver are installed; tests that need them are skipped otherwise.
bool haveBrowser();

// The file:// address of a page, every byte of its path that is not plain written as %XX.
std::string fileAddress(const std::filesystem::path& page);

// Plays `stepsJson` (a JSON array of steps) on `page`; empty when all held, else what failed.
// A screenshot of the end goes to `screenshot` when it is not empty.
std::string playInBrowser(const std::filesystem::path& page, const std::string& stepsJson,
    const std::filesystem::path& screenshot = {});

// `text` written as a JSON string.
std::string jsonText(const std::string& text);

} // namespace zel::test
