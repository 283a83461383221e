// The program speaks Chinese: Qt's own buttons and dialogs too.
#pragma once

class QApplication;

namespace zel::widgets {

void installChineseTranslations(QApplication& application);

} // namespace zel::widgets
