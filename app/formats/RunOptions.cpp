/*
 * Holds one options object for the whole run, created at the first call and shared by reference.
 */
#include "formats/RunOptions.h"

namespace zel::formats {

RunOptions& runOptions()
{
    static RunOptions options;
    return options;
}

} // namespace zel::formats
