// Small archives written by the tests, for names and damage that no judge can be asked to make:
// each entry is stored as it is.
#pragma once

#include "base/Bytes.h"

#include <string>
#include <vector>

namespace zel::test {

struct StoredEntry
{
    std::string name;
    std::string data;
};

ByteBuffer storedLha(const std::vector<StoredEntry>& entries);
ByteBuffer storedArj(const std::vector<StoredEntry>& entries);
ByteBuffer storedCab(const std::vector<StoredEntry>& entries);
ByteBuffer storedAce(const std::vector<StoredEntry>& entries);

} // namespace zel::test
