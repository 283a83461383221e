// The record in which ImageMagick reports a failure, owned for one call, and the message a person
// reads from it. Used only inside this folder: no header of ImageMagick leaves it.
#pragma once

#include "base/Result.h"

#include <magick/MagickCore.h>

#include <array>
#include <cctype>
#include <string>
#include <string_view>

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
    // The memory, the disk cache or a limit of the policy ran out ("cache resources exhausted").
    bool outOfResources() const
    {
        return info->severity == ResourceLimitError || info->severity == ResourceLimitFatalError
            || info->severity == ResourceLimitWarning;
    }
    // Unreadable, or out of memory when that is why.
    ErrorKind readFailure() const
    {
        return outOfResources() ? ErrorKind::OutOfMemory : ErrorKind::Unreadable;
    }

    // What a reader said of pixels it could not read although it gave a picture: an error that
    // left frames behind, or a warning that the data ended or broke off (the rows after it are
    // grey or repeated, not the file's). Readers report to the call or to each frame read, so
    // both are looked at. Empty when the picture was read whole.
    std::string missingPixels(const ::Image* frames) const
    {
        std::string reason = missingPixelsIn(info);
        for (const ::Image* frame = frames; reason.empty() && frame; frame = frame->next)
            reason = missingPixelsIn(&frame->exception);
        return reason;
    }

private:
    static std::string missingPixelsIn(const ExceptionInfo* record)
    {
        if (record->exceptions == nullptr)
            return {};
        auto* list = static_cast<LinkedListInfo*>(record->exceptions);
        ResetLinkedListIterator(list);
        while (auto* each = static_cast<ExceptionInfo*>(GetNextValueInLinkedList(list))) {
            std::string reason = each->reason ? each->reason : "";
            // Without the "`name' @ coder/line" that some readers append.
            reason = reason.substr(0, reason.find(" `"));
            if (each->severity >= ErrorException || saysDataEnded(reason))
                return reason.empty() ? std::string("the picture is damaged") : reason;
        }
        return {};
    }

    static bool saysDataEnded(std::string_view reason)
    {
        // The readers' words for data that ended early or could not be decoded further.
        constexpr std::array phrases{
            "premature end",
            "unexpected end",
            "end-of-file",
            "end of file",
            "insufficient image data",
            "unable to read image data",
            "read error",
            "bad huffman code",
            "instead of rst",
            "corrupt image",
            "truncated",
            // JPEG: the coded pixels gave the whole picture before their segment ended, so they
            // were not decoded as written (only fill bytes of 0xFF may stand before a marker).
            "extraneous bytes before marker",
        };
        std::string lower(reason);
        for (char& letter : lower)
            letter = char(std::tolower(static_cast<unsigned char>(letter)));
        for (std::string_view phrase : phrases)
            if (lower.find(phrase) != std::string::npos)
                return true;
        return false;
    }
};

} // namespace zel::magick
