/*
 * Keeps one shared RunOptions in a function-local static, returned by reference.
 */
#include "options/RunOptions.h"

namespace zel::options {

RunOptions& runOptions()
{
    static RunOptions options;
    return options;
}

} // namespace zel::options
