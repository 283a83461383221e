// zeldrive view FILE: opens the viewer on a file and runs until it is closed, so that the viewer
// can be driven and looked at as the program shows it.
#include "Verbs.h"

#include "core/PathText.h"

#include "viewer/ViewerWindow.h"

#include <QApplication>

namespace zel::drive {

int viewVerb(const Arguments& arguments, const core::Settings& settings)
{
    core::Settings copy = settings;
    viewer::ViewerOptions options;
    if (!viewer::openViewerWindow(core::pathText(arguments[0]), copy, options, nullptr))
        return 1;
    return QApplication::exec();
}

} // namespace zel::drive
