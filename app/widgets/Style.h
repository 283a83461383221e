// The look that every window of the program shares, on top of the desktop's own style.
#pragma once

class QApplication;

namespace zel::widgets {

// The program's icon on every window. Buttons that only say "..." (choose a file, a colour or a
// font beside the field they fill) are drawn as small as their text, not at the width of a dialog's
// OK button.
void installStyle(QApplication& application);

} // namespace zel::widgets
