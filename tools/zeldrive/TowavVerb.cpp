// zeldrive towav SOURCE TARGET: an MPEG audio file decoded into a WAV file.
#include "Verbs.h"

#include "audio/mpeg/Zaudio.h"

#include <cstdio>

namespace zel::drive {

int towavVerb(const Arguments& arguments, const core::Settings&)
{
    const Status decoded = mpeg::toWAV({arguments[0], "-p", arguments[1]});
    if (!decoded) {
        std::fprintf(stderr, "%s\n", decoded.message().c_str());
        return 1;
    }
    return 0;
}

} // namespace zel::drive
