// The source filters: for each category the list from which the user picks which files of a
// folder are listed. Row 0 stands for every known format of the category; every other row names
// one format by its extension, the first word of its text. Row positions are stored, so the
// order is fixed.
#pragma once

#include "core/formats/Category.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zel::core {

std::span<const std::string_view> sourceFilterRows(Category category);

// The extensions (lower case, without the dot) that a row filters on; empty for row 0 and for
// a row outside the list, which stand for every known format.
std::vector<std::string> filterExtensions(Category category, int row);

// Whether a file with this extension (with its dot) passes the row's filter. In the resources
// category a row keeps the extensions that begin with its word; elsewhere they must be equal.
// Row 0 passes everything: the category's own test then decides.
bool passesSourceFilter(Category category, int row, std::string_view extension);

} // namespace zel::core
