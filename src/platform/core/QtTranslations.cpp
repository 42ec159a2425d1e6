/*
 * Loads the Qt base translation on construction and takes it off on destruction, but only if
 * installing it succeeded and the application still exists.
 */
#include "platform/core/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace r10 {

QtTranslations::QtTranslations() {
    if (QCoreApplication::instance() &&
        m_translator.load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        m_installed = QCoreApplication::installTranslator(&m_translator);
}

QtTranslations::~QtTranslations() {
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::removeTranslator(&m_translator);
}

} // namespace r10
