/*
 * Turns a TextStyle into a QFont at a whole pixel size, after a one-time check that gives Arial a
 * substitute where the system lacks it.
 */
#include "platform/report/page/ReportFont.h"

#include "platform/os/Process.h"

#include <QDir>
#include <QFontDatabase>

#include <cmath>
#include <mutex>

namespace r10::report {

void ReportFont::ensureFonts() {
    static std::once_flag once;
    // Threads that arrive during the first run wait for it; a return inside the lambda still
    // counts as done, so families are looked up once.
    std::call_once(once, [] {
        const QString arial = QStringLiteral("Arial");
        const QString liberation = QStringLiteral("Liberation Sans");
        const QStringList families = QFontDatabase::families();
        if (families.contains(arial, Qt::CaseInsensitive))
            return;
        // The system's (Debian's fonts-liberation2), else the faces that ship beside the module.
        if (!families.contains(liberation, Qt::CaseInsensitive)) {
            const QDir dir(os::moduleFolder() + QStringLiteral("/fonts"));
            const QStringList files = dir.entryList({QStringLiteral("LiberationSans-*.ttf")}, QDir::Files);
            for (const QString& file : files)
                QFontDatabase::addApplicationFont(dir.filePath(file));
        }
        QFont::insertSubstitution(arial, liberation);
    });
}

QFont ReportFont::font(const TextStyle& style) {
    ensureFonts();
    QFont font(style.family);
    // 8 pt gives 512 pixels, 8.3 pt rounds 531.2 to 531. PageRenderer's sizeUnits repeats this
    // formula to key its glyph sets, so change both together.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(style.sizePt * kUnitsPerPt))));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace r10::report
