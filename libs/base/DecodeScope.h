// DecodeScope: the rules that hold while one file's bytes are decoded on this thread, so that no
// reader has to remember them. Raster::create refuses a picture that the bytes could not fill even
// at the densest coding that the reader states, before its memory is taken; and every read that
// a ByteReader or BitReader could not give from the data is counted, so that a picture decoded
// past the end of its file (the rows filled with zeros) is known to be damaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

class DecodeScope
{
public:
    // `bytes` of a file whose coding packs at most `pixelsPerByte` pixels into one byte.
    DecodeScope(size_t bytes, double pixelsPerByte);
    ~DecodeScope();
    DecodeScope(const DecodeScope&) = delete;
    DecodeScope& operator=(const DecodeScope&) = delete;

    // Why the picture decoded in this scope is not whole, or "": a read ran past the end of the
    // data, or the reader said so itself.
    std::string damage() const;

    // For the bounded readers: a read did not fit.
    static void noteOverrun();
    // For a reader that finds its data ends before the picture does without reading past it.
    static void noteDamage(std::string reason);
    // The failure of a damaged picture, and whether a message is one: the file's header was
    // read, and another reader would only make up the rest.
    static std::string damaged(std::string_view why);
    static bool isDamaged(std::string_view message);
    // False for a picture of `width` x `height`, larger than a million pixels, that the innermost
    // scope's bytes cannot fill; `bytes` is then set to their number.
    static bool claimFits(int64_t width, int64_t height, size_t* bytes);

private:
    size_t bytes_;
    double pixelsPerByte_;
    int64_t overruns_ = 0;
    std::string reason_;
    DecodeScope* outer_;
};

} // namespace zel
