/*
 * Turns a band's design objects into positioned parts, with the texts formatted and measured and
 * the band's height worked out. fillBand() runs the band's event and passes each object to
 * fillObject(), which appends parts to the FilledBand and returns how far the object outgrew its
 * design rectangle; regions recurse into their children. Sums are kept apart from the bands:
 * resetSums() starts them, accumulateSums() adds the pipeline's current values, and textOf() reads
 * them when a DataSum is filled. Page numbers and subreports are left as parts to be completed
 * later.
 */
#include "platform/report/fill/BandFiller.h"

#include "platform/core/Error.h"

#include <algorithm>
#include <functional>

namespace r10::report {

namespace {

// Visits a parent before its children, at any depth. It does not enter the childReport of a
// subreport, so a child's sums are not touched through its parent.
void forEachObject(std::vector<PrintObject>& objects, const std::function<void(PrintObject&)>& visit) {
    for (PrintObject& object : objects) {
        visit(object);
        forEachObject(object.children, visit);
    }
}

void forEachDataSum(Report& report, const std::function<void(PrintObject&)>& visit) {
    for (Band* band : report.bands()) {
        forEachObject(band->objects, [&](PrintObject& object) {
            if (object.kind == ObjectKind::DataSum)
                visit(object);
        });
    }
}

// Names the element after its source object and band. The part starts with no stretching (-1.0)
// and no page variable; callers set these afterwards where they apply.
template <typename T> StaticPart tagged(T element, const PrintObject& object, const Band& band) {
    element.object = object.name;
    element.band = band.name;
    return StaticPart{Element(std::move(element)), -1.0, std::nullopt};
}

QVariant fieldValue(const PrintObject& object, Report& owner) {
    // The object's own pipeline wins over the report's.
    const DataPipeline* pipeline = object.dataPipeline ? object.dataPipeline : owner.pipeline;
    if (!pipeline)
        throw Error(
            QStringLiteral("'%1' lê o campo '%2' num relatório sem pipeline").arg(object.name, object.field));
    return pipeline->value(object.field);
}

bool isPageVariable(const PrintObject& object) {
    return object.kind == ObjectKind::SystemVariable &&
           (object.variable == SystemVariableKind::PageNumber ||
            object.variable == SystemVariableKind::PageNumberOfCount);
}

// The largest rectangle of the image's proportions inside rectMm, centred.
QRectF fitted(const QSizeF& imageSize, const QRectF& rectMm) {
    // A 40 × 20 image in a 30 × 30 mm rectangle becomes 30 × 15, with 7.5 mm free above and below.
    const QSizeF size = imageSize.scaled(rectMm.size(), Qt::KeepAspectRatio);
    return QRectF(rectMm.center().x() - size.width() / 2, rectMm.center().y() - size.height() / 2,
                  size.width(), size.height());
}

} // namespace

BandFiller::BandFiller(TextMeasurer& measurer, const ValueFormatter& formatter, const QDateTime& printTime,
                       QStringList& eventLog)
    : m_measurer(measurer)
    , m_formatter(formatter)
    , m_printTime(printTime)
    , m_eventLog(eventLog) {}

void BandFiller::run(const EventHandler& event) {
    if (!event)
        return;
    // Logged before the call, so the name is recorded even when the callback throws.
    m_eventLog << event.name;
    event.callback();
}

void BandFiller::resetSums(Report& report) {
    // Sums are keyed by the object's address: a report's objects must not be moved or copied
    // elsewhere between resetting, accumulating and filling.
    forEachDataSum(report, [this](PrintObject& object) { m_sums[&object] = 0.0; });
}

// Adds the value the pipeline holds now, so call it once for each row; a second call on the same
// row counts it twice. Null values add nothing: 1.5, null and 2 give 3.5.
void BandFiller::accumulateSums(Report& report) {
    forEachDataSum(report, [&](PrintObject& object) {
        const QVariant value = fieldValue(object, report);
        if (!value.isNull())
            m_sums[&object] += value.toDouble();
    });
}

QString BandFiller::pageText(SystemVariableKind variable, int pageNumber, int pageCount) {
    // A count of 0 means the total is not known yet: page 3 then reads "Página 3 de …".
    if (variable == SystemVariableKind::PageNumberOfCount)
        return pageCount > 0 ? QStringLiteral("Página %1 de %2").arg(pageNumber).arg(pageCount)
                             : QStringLiteral("Página %1 de …").arg(pageNumber);
    return QString::number(pageNumber);
}

std::optional<FilledBand> BandFiller::fillBand(Band& band, Report& owner) {
    run(band.beforePrint);
    // Tested after the event, so that beforePrint can show or hide the band for this occurrence.
    if (!band.visible)
        return std::nullopt;
    FilledBand filled;
    filled.name = band.name;
    filled.newPage = band.newPage;
    filled.omitAtPageTop = band.omitAtPageTop;
    // The band grows by its largest overflow, not by their total: in a dynamic 20 mm band, texts
    // that overflow by 3 and 5 mm give 25 mm. Starting at zero keeps a text that came out shorter
    // from shrinking the band.
    qreal growth = 0.0;
    for (PrintObject& object : band.objects)
        growth = std::max(growth, fillObject(object, owner, band, filled));
    filled.heightMm = band.dynamic ? band.heightMm + growth : band.heightMm;
    return filled;
}

QString BandFiller::textOf(const PrintObject& object, Report& owner) const {
    switch (object.kind) {
    case ObjectKind::Label:
        return object.caption;
    case ObjectKind::DataText:
        return m_formatter.format(fieldValue(object, owner), object.displayFormat, object.blankWhenZero);
    case ObjectKind::DataSum: {
        // A sum that was never reset or added to prints as zero, which blankWhenZero may still
        // blank.
        const auto it = m_sums.find(&object);
        return m_formatter.format(it == m_sums.end() ? 0.0 : it->second, object.displayFormat,
                                  object.blankWhenZero);
    }
    case ObjectKind::SystemVariable:
        if (object.variable == SystemVariableKind::PrintDate)
            return m_formatter.formatDateTime(m_printTime, object.displayFormat.isEmpty()
                                                               ? QStringLiteral("dd/mm/yyyy")
                                                               : object.displayFormat);
        if (object.variable == SystemVariableKind::PrintDateTime)
            return m_formatter.formatDateTime(m_printTime, object.displayFormat.isEmpty()
                                                               ? QStringLiteral("dd/mm/yyyy hh:nn:ss")
                                                               : object.displayFormat);
        // Page numbers are known only once placed; the widest likely text reserves the place.
        return pageText(object.variable, 999, 999);
    default:
        return {};
    }
}

qreal BandFiller::fillText(PrintObject& object, Report& owner, const Band& band, FilledBand& filled) {
    const QString text = textOf(object, owner);
    // An empty text leaves no part and no growth.
    if (text.isEmpty())
        return 0.0;
    TextElement element =
        m_measurer.layout(text, object.style, object.rectMm, object.wordWrap, object.autoSize);
    // Taken before the element is moved from. It is negative when the laid-out text ends above its
    // design bottom; callers take the maximum with zero or more.
    const qreal growth = element.rectMm.bottom() - object.rectMm.bottom();
    StaticPart part = tagged(std::move(element), object, band);
    if (isPageVariable(object)) {
        // Keep the design rectangle: the text is laid out again when the number is known.
        std::get<TextElement>(part.element).rectMm = object.rectMm;
        // Marks the text as a placeholder to be replaced when the page is known. The growth
        // returned is still that of the placeholder.
        part.pageVariable = object.variable;
        part.pageVariableAutoSize = object.autoSize;
    }
    filled.parts.push_back(std::move(part));
    return growth;
}

qreal BandFiller::fillObject(PrintObject& object, Report& owner, const Band& band, FilledBand& filled) {
    // An object hidden by design does not run its event. The second test lets onPrint hide the
    // object it belongs to; a hidden region takes its children with it.
    if (!object.visible)
        return 0.0;
    run(object.onPrint);
    if (!object.visible)
        return 0.0;
    // Measured on the design height, since the final height is known only after all objects are
    // filled. A box ending at 18 mm in a 20 mm band keeps a gap of 2 mm when it stretches.
    const qreal gapToBandBottom = band.heightMm - object.rectMm.bottom();
    switch (object.kind) {
    case ObjectKind::Label:
    case ObjectKind::DataText:
    case ObjectKind::DataSum:
    case ObjectKind::SystemVariable:
        return fillText(object, owner, band, filled);
    case ObjectKind::Box: {
        StaticPart part =
            tagged(BoxElement{object.rectMm, object.fill, object.stroke, kThinLineMm, {}, {}}, object, band);
        if (object.stretchWithBand)
            part.stretchBottomGapMm = gapToBandBottom;
        filled.parts.push_back(std::move(part));
        return 0.0;
    }
    case ObjectKind::Line: {
        const QRectF& r = object.rectMm;
        const QLineF line = object.orientation == LineOrientation::Horizontal
                                ? QLineF(r.topLeft(), r.topRight())
                                : QLineF(r.topLeft(), r.bottomLeft());
        StaticPart part =
            tagged(LineElement{line, object.lineColor, object.lineWidthMm, {}, {}}, object, band);
        // Only a vertical line can follow the band's bottom; a horizontal one ignores
        // stretchWithBand.
        if (object.stretchWithBand && object.orientation == LineOrientation::Vertical)
            part.stretchBottomGapMm = gapToBandBottom;
        filled.parts.push_back(std::move(part));
        return 0.0;
    }
    case ObjectKind::Image:
        if (!object.picture.isNull())
            filled.parts.push_back(
                tagged(ImageElement{fitted(object.picture.size(), object.rectMm), object.picture, {}, {}},
                       object, band));
        return 0.0;
    case ObjectKind::Region: {
        // The region's own box goes first so its children draw over it; it is sized after them.
        const size_t boxIndex = filled.parts.size();
        const bool drawn = object.fill || object.stroke;
        if (drawn)
            filled.parts.push_back(tagged(
                BoxElement{object.rectMm, object.fill, object.stroke, kThinLineMm, {}, {}}, object, band));
        qreal growth = 0.0;
        // Children share the band's coordinates; their rectangles are not offset by the region's.
        // An undrawn region still fills them and passes on their growth.
        for (PrintObject& child : object.children)
            growth = std::max(growth, fillObject(child, owner, band, filled));
        if (drawn)
            std::get<BoxElement>(std::get<StaticPart>(filled.parts[boxIndex]).element)
                .rectMm.setHeight(object.rectMm.height() + growth);
        return growth;
    }
    case ObjectKind::Subreport: {
        if (!object.childReport)
            return 0.0;
        FlowPart part;
        part.object = object.name;
        part.posMm = object.rectMm.topLeft();
        part.keepTogether = object.keepTogether;
        part.gapMm = object.shiftGapMm;
        // The anchor is an index into this band's parts, so the subreport it names must have been
        // filled earlier in the band. Without a match the anchor keeps its default.
        for (size_t i = 0; i < filled.parts.size() && !object.shiftRelativeTo.isEmpty(); ++i) {
            const auto* earlier = std::get_if<FlowPart>(&filled.parts[i]);
            if (earlier && earlier->object == object.shiftRelativeTo)
                part.anchor = static_cast<int>(i);
        }
        part.flow = std::make_shared<FilledFlow>(*this, *object.childReport);
        filled.parts.push_back(std::move(part));
        // The child's height is not part of the band's: no growth is reported for it.
        return 0.0;
    }
    }
    return 0.0;
}

} // namespace r10::report
