// Which target rows can be written on this system. A row names an ImageMagick coder, which must
// be one that ImageMagick can write, an outside program, which must be on PATH, or a writer of
// ours, which must be in the registry. The program fills the registry at start from the rooms
// that bring writers.
#pragma once

#include "core/formats/TargetTables.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace zel::core {

class WriterRegistry
{
public:
    // A writer of ours; `ready` says whether what it needs (a program, a library) is present.
    void add(std::string id, std::function<bool()> ready = {});
    bool has(std::string_view id) const;

private:
    std::map<std::string, std::function<bool()>, std::less<>> writers_;
};

bool isAvailable(const TargetRow& row, const WriterRegistry& writers);

} // namespace zel::core
