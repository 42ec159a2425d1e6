#pragma once

#include "platform/report/definition/EventHandler.h"
#include "platform/report/definition/ValuePtr.h"
#include "platform/report/page/BoxElement.h"
#include "platform/report/page/TextStyle.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace r10::report {

class DataPipeline;
struct Report;

enum class ObjectKind {
    Label,          // fixed text: caption
    DataText,       // one field of the current row of its report's pipeline: field, displayFormat
    DataSum,        // sum of field over the detail rows its report has printed so far
    SystemVariable, // variable: print date, page number, page N of M
    Box,            // rectangle: fill, stroke
    Line,           // orientation, lineColor, lineWidthMm
    Image,          // picture
    Region,         // container of children that stretches with them; optional fill and stroke
    Subreport,      // child report printed in full each time its band prints
};

enum class SystemVariableKind {
    PrintDate,         // the generation's date, by displayFormat ("dd/mm/yyyy" when empty)
    PrintDateTime,     // the generation's date and time ("dd/mm/yyyy hh:nn:ss" when empty)
    PageNumber,        // "1"
    PageNumberOfCount, // "Página 1 de 3", the count resolved after the last page
};

enum class LineOrientation {
    Horizontal, // along the top edge of the rectangle
    Vertical,   // along the left edge of the rectangle
};

// A printable object of a band: one type for every kind, as event handlers find objects by name
// and change their properties (caption, visible, fill, style.color) while the report is produced.
// Fields that do not apply to the kind are ignored.
//
// rectMm is Left, Top, Width, Height in mm from the band's top-left corner; objects inside a
// region are measured from the band too. Objects draw in the order of their band's list.
struct PrintObject {
    QString name;
    ObjectKind kind = ObjectKind::Label;
    QRectF rectMm;
    bool visible = true;
    // Print event: runs for every printing of the object, before it takes its value, so a handler
    // reading the current row or changing the object sees the row being printed.
    EventHandler onPrint;

    // Texts (label, data text, data sum, system variable).
    TextStyle style;
    QString caption;
    QString field; // pipeline field (data text, data sum)
    // Data text and data sum: the pipeline they read instead of their report's (not owned; must
    // outlive every fill), so that a heading inside a subreport shows the row of the report around it.
    DataPipeline* dataPipeline = nullptr;
    QString displayFormat; // e.g. "#,0.00;-#,0.00", "0", "dd/mm/yyyy"; empty: plain form
    bool blankWhenZero = false;
    bool wordWrap = false; // breaks the text at the width; the height grows with the lines
    bool autoSize = false; // the width follows the text, the aligned edge staying in place
    SystemVariableKind variable = SystemVariableKind::PrintDate;

    // Box and region. The defaults are a box's: white fill, thin black outline.
    std::optional<QColor> fill = QColor(Qt::white);
    std::optional<QColor> stroke = QColor(Qt::black);
    // Box or line: the height follows the band's actual height, keeping the design gap to its bottom.
    bool stretchWithBand = false;

    // Line.
    LineOrientation orientation = LineOrientation::Horizontal;
    QColor lineColor = Qt::black;
    qreal lineWidthMm = kThinLineMm;

    // Image: the picture, fitted into the rectangle keeping its aspect ratio, centred.
    QImage picture;

    // Region.
    std::vector<PrintObject> children;

    // Subreport: its own copy in every copy of the object.
    ValuePtr<Report> childReport;
    // When the whole child does not fit in the space left on the page, it starts on the next one.
    bool keepTogether = false;
    // Name of an earlier subreport of the same band: this one starts shiftGapMm below the point
    // where that one actually ends, instead of at its own Top.
    QString shiftRelativeTo;
    qreal shiftGapMm = 0.0;

    // Defaulted where Report is complete.
    PrintObject();
    ~PrintObject();
    PrintObject(const PrintObject&);
    PrintObject& operator=(const PrintObject&);
    PrintObject(PrintObject&&) noexcept;
    PrintObject& operator=(PrintObject&&) noexcept;

    // Builders for the common kinds; rectangles in mm from the band's top-left corner.
    static PrintObject label(const QString& name, const QString& caption, const QRectF& rectMm,
                             const TextStyle& style = {});
    static PrintObject dataText(const QString& name, const QString& field, const QRectF& rectMm,
                                const TextStyle& style = {});
    static PrintObject dataSum(const QString& name, const QString& field, const QRectF& rectMm,
                               const TextStyle& style = {});
    static PrintObject systemVariable(const QString& name, SystemVariableKind variable, const QRectF& rectMm,
                                      const TextStyle& style = {});
    static PrintObject box(const QString& name, const QRectF& rectMm);
    static PrintObject line(const QString& name, LineOrientation orientation, const QRectF& rectMm);
    static PrintObject image(const QString& name, const QRectF& rectMm);
    static PrintObject region(const QString& name, const QRectF& rectMm, std::vector<PrintObject> children);
    static PrintObject subreport(const QString& name, const QRectF& rectMm, Report child);
};

} // namespace r10::report
