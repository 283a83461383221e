// The words a window shows for an error: a Chinese sentence for each kind of fault, followed by
// what a library or the system said, as it stands.
#pragma once

#include "base/Result.h"

#include <QString>

namespace zel::widgets {

// The Chinese sentence of the kind, then the detail on a line of its own; an error of no kind
// keeps its message.
QString reasonText(const Error& error);

// What failed, as the window says it ("无法保存 a.png。"), then the reason on the lines below.
QString failureText(const QString& sentence, const Error& error);

} // namespace zel::widgets
