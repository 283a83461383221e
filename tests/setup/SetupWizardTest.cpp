#include "wizard/SetupWizard.h"

#include "support/MessageBoxes.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace zel::setup {
namespace {

// A tree without its list of files cannot be installed: the wizard says so in Chinese, with the
// system's words below, and its last page does not call the installation complete.
TEST(SetupWizard, AFailedInstallationIsSaidInChineseAndNotCalledComplete)
{
    test::ScratchFolder folder;
    folder.write("tree/bin/Zelmorand", std::string("#!/bin/sh\n"));
    SetupWizard wizard(folder / "tree");
    test::BoxAnswers answers;
    wizard.runInstallation();
    ASSERT_EQ(answers.texts.size(), 1);
    const QString said = answers.texts.front();
    EXPECT_TRUE(said.section(QLatin1Char('\n'), 0, 0)
                    .contains(QRegularExpression(QStringLiteral("\\p{Han}"))))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("manifest.txt"))) << said.toStdString();
    const auto* finished = wizard.page(SetupWizard::Finish)->findChild<QLabel*>();
    ASSERT_NE(finished, nullptr);
    EXPECT_TRUE(finished->text().contains(QStringLiteral("没有完成")))
        << finished->text().toStdString();
}

} // namespace
} // namespace zel::setup
