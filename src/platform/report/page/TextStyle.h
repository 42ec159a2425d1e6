#pragma once

#include <QColor>
#include <QString>
#include <Qt>

namespace r10::report {

// How a text is drawn. Shared by the definition (an object's font) and the page model (a placed
// text), so what the layout measured is what every renderer draws.
struct TextStyle {
    // Arial is drawn with Liberation Sans (metric-compatible) where Arial is not installed.
    QString family = QStringLiteral("Arial");
    qreal sizePt = 8.0;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
    // Horizontal alignment within the text's rectangle: Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
    Qt::Alignment alignment = Qt::AlignLeft;

    bool operator==(const TextStyle& other) const {
        return family == other.family && sizePt == other.sizePt && bold == other.bold &&
               italic == other.italic && color == other.color && alignment == other.alignment;
    }
    bool operator!=(const TextStyle& other) const { return !(*this == other); }
};

} // namespace r10::report
