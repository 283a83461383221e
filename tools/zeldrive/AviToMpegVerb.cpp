// zeldrive avi2mpeg SOURCE TARGET [SWITCH...]: an AVI film made into MPEG by our own encoder,
// with the MPEG_AVI settings' switches, or with the switches given.
#include "Verbs.h"

#include "convert/VideoRoute.h"
#include "video/zavi/Zavi.h"

#include <cstdio>

namespace zel::drive {

int aviToMpegVerb(const Arguments& arguments, const core::Settings& settings)
{
    std::vector<std::string> switches = convert::mpegSwitches(settings.mpegAvi);
    if (arguments.size() > 2)
        switches.assign(1, "Zelmorand");
    switches.insert(switches.end(), arguments.begin() + 2, arguments.end());
    zavi::MpegProgress progress;
    progress.status = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    const auto written = zavi::AVItoMPEG(arguments[0], arguments[1], switches, progress);
    if (!written) {
        std::fprintf(stderr, "%s\n", written.message().c_str());
        return 1;
    }
    std::printf("%s\n", written->c_str());
    return 0;
}

} // namespace zel::drive
