/*
 * Keeps the address in one function-local static, empty until set, shared by getter and setter.
 */
#include "base/Version.h"

#include <utility>

namespace zel {

namespace {

std::string& address()
{
    static std::string value;
    return value;
}

} // namespace

const std::string& makerAddress()
{
    return address();
}

void useMakerAddress(std::string value)
{
    address() = std::move(value);
}

} // namespace zel
