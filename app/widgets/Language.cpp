/*
 * Makes Chinese the default locale and loads Qt's own translations for it; if they cannot be
 * loaded, Qt's texts stay as they are and no failure is reported.
 */
#include "widgets/Language.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zel::widgets {

void installChineseTranslations(QApplication& application)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(translator);
}

} // namespace zel::widgets
