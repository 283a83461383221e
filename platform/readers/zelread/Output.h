// What one reader of zelread gives: the bytes to write, or the reason there are none.
#pragma once

#include <string>

namespace zelread {

struct Output
{
    std::string bytes;
    std::string error;
};

inline Output failure(std::string reason)
{
    return {{}, std::move(reason)};
}

} // namespace zelread
