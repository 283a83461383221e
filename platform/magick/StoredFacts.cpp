/*
 * Collects the first frame's facts from ImageMagick into a plain struct; whatever cannot be found,
 * or an empty picture, leaves the defaults.
 */
#include "magick/StoredFacts.h"

#include "magick/MagickException.h"

#include <magick/MagickCore.h>

namespace zel::magick {

StoredFacts storedFactsOf(const Image& picture)
{
    StoredFacts facts;
    if (picture.empty())
        return facts;
    ::Image* frame = picture.handle();
    MagickException exception;
    facts.palette = IsPaletteImage(frame, exception.info) == MagickTrue;
    facts.mapEntries = frame->storage_class == PseudoClass ? size_t(frame->colors) : 0;
    if (const char* name = CommandOptionToMnemonic(MagickColorspaceOptions, frame->colorspace))
        facts.colourSpace = name;
    if (const char* name = CommandOptionToMnemonic(MagickCompressOptions, frame->compression))
        facts.compression = name;
    // The iterator keeps its place on the frame, so it is reset to make the next name the first
    // one, whatever walked the profiles before.
    ResetImageProfileIterator(frame);
    if (const char* name = GetNextImageProfile(frame))
        if (const StringInfo* profile = GetImageProfile(frame, name))
            facts.firstProfileBytes = GetStringInfoLength(profile);
    return facts;
}

} // namespace zel::magick
