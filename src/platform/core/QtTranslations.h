#pragma once

#include <QTranslator>

namespace r10 {

// Qt's own texts in Brazilian Portuguese (print dialog, context menus, standard buttons): while an
// object lives, the translation of Qt's base module is installed on the application. Without an
// application, or without the translation files (in Qt's own folder, from Debian's
// qt6-translations-l10n, or in the folder "translations" beside the module), Qt stays English.
// The object must not outlive the application, and the module removes it before it unloads.
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    bool installed() const { return m_installed; }

private:
    QTranslator m_translator;
    bool m_installed = false;
};

} // namespace r10
