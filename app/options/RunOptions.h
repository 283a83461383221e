// Options that last for the run only: they are asked each time and never saved.
#pragma once

#include <string>

namespace zel::options {

struct RunOptions
{
    int aviAddSound = 0;
    std::string aviSoundFile;
    std::string aviFileName;
    int gifTolerance = 0;
    int pngTolerance = 0;
    int pngFrameDelay = 0;
    // The kind of Windows logo that the next SYS target writes: 76 start-up, 77 wait, 78 shut-down.
    // It lives apart from the target's format number, which naming the target sets again.
    int logoFormat = 76;
    // The password of protected PDF sources.
    std::string pdfPassword;
};

// The run's one set, made at the first use.
RunOptions& runOptions();

} // namespace zel::options
