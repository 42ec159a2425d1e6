#include "platform/core/QtTranslations.h"

#include "platform/os/Process.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace r10 {

QtTranslations::QtTranslations() {
    if (!QCoreApplication::instance())
        return;
    // Qt's own folder (a system-wide Qt), else the one that ships beside the module.
    const QString name = QStringLiteral("qtbase_pt_BR");
    if (m_translator.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        m_translator.load(name, os::moduleFolder() + QStringLiteral("/translations")))
        m_installed = QCoreApplication::installTranslator(&m_translator);
}

QtTranslations::~QtTranslations() {
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::removeTranslator(&m_translator);
}

} // namespace r10
