// The words a window shows for an error: a Chinese sentence for each kind of fault, followed by
// what a library or the system said, as it stands.
#pragma once

#include "base/Result.h"

#include <QString>

namespace zel::widgets {

// The Chinese sentence of the kind, then the detail on a line of its own; an error of no kind
// keeps its message.
QString reasonText(const Error& error);

} // namespace zel::widgets
