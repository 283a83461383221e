// The folder tree's roots: the browse location names a folder of the desktop, and the tree shows
// real folders below it, read lazily, without hidden folders.
#pragma once

#include <QString>
#include <QStringList>

namespace zel::browser {

// The rows of the browse-location box, in the order of the stored value `browse_type`.
QStringList browseLocationNames();
// The folder of a browse location; "/" for the first row and for one that does not exist here.
QString browseRootFolder(int location);

} // namespace zel::browser
