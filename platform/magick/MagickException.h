// The record in which ImageMagick reports a failure, owned for one call, and the message a person
// reads from it. Used only inside this folder: no header of ImageMagick leaves it.
#pragma once

#include <magick/MagickCore.h>

#include <string>

namespace zel::magick {

struct MagickException
{
    ExceptionInfo* info = AcquireExceptionInfo();
    MagickException() = default;
    MagickException(const MagickException&) = delete;
    MagickException& operator=(const MagickException&) = delete;
    ~MagickException() { DestroyExceptionInfo(info); }

    // The reason ImageMagick gave, with its description; `fallback` when it gave none.
    std::string message(const std::string& fallback) const
    {
        if (info->severity == UndefinedException)
            return fallback;
        std::string text = info->reason ? info->reason : fallback;
        if (info->description && *info->description)
            text += " (" + std::string(info->description) + ")";
        return text;
    }
    bool failed() const { return info->severity >= ErrorException; }
};

} // namespace zel::magick
