/*
 * After loading, clears extract_all when both page numbers are 0.
 */
#include "core/settings/FromMpegOptions.h"

namespace zel::core {

void FromMpegOptions::repair()
{
    if (from_page == 0 && to_page == 0)
        extract_all = 0;
}

} // namespace zel::core
