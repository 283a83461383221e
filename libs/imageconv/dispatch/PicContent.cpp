/*
 * Tests signatures in a fixed order and falls back to JPNtoPPM when none is found.
 */
#include "imageconv/dispatch/Dispatch.h"

#include "base/ByteReader.h"
#include "imageconv/frame/Converters.h"

namespace zel::imageconv {

const Converter& picReaderFor(Bytes head, PicTarget target)
{
    const std::string_view text = asText(head);
    const auto startsWith = [text](std::string_view signature) {
        // substr stops at the end of the text, so a head shorter than the signature compares
        // unequal instead of failing.
        return text.substr(0, signature.size()) == signature;
    };
    if (startsWith("\x53\x80\xF6\x34"))
        return SOFTIMAGEtoPPM;
    if (text.find("PNTGMPNT") != std::string_view::npos)
        return netpbm::macptopbm;
    if (target == PicTarget::View && startsWith(std::string_view("PIC\xDC\x30\x30", 6)))
        return PSIONtoPBM;
    if (startsWith("\x34\x12"))
        return PICTORtoPPM;
    return JPNtoPPM;
}

} // namespace zel::imageconv
