// zeldrive readers: the picture loader's table, one row a line in the order that rows are tried:
// the row's name and, for a row of one format, its extension.
#include "Verbs.h"

#include "convert/Loader.h"

#include <cstdio>

namespace zel::drive {

int readersVerb(const Arguments&, const core::Settings&)
{
    for (const convert::ReaderListing& row : convert::readerTable())
        std::printf("%s\t%s\n", row.name.c_str(), row.extension.c_str());
    return 0;
}

} // namespace zel::drive
