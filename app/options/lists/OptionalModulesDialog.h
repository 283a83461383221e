// The optional readers and outside programs: ticked when this system has them, with the Debian
// package that brings each one that is missing.
#pragma once

#include "core/settings/OptionalModules.h"

#include <QDialog>

namespace zel::options {

class OptionalModulesDialog : public QDialog
{
    Q_OBJECT
public:
    OptionalModulesDialog(const core::OptionalModules& modules, QWidget* parent);
};

} // namespace zel::options
