/*
 * Turns a page model into JSON text, assembled by hand so that keys keep the order in which they
 * are added, where QJsonObject would sort them. One routine, dump(), produces the text for both
 * public entry points, which differ in the sink they pass: one appends to a byte array, the other
 * writes to an output file. For each page it builds the elements' objects first, then wraps them
 * in the page's object and hands that to the sink as a single piece. Page separators depend on the
 * pieces reaching the sink in order.
 */
#include "platform/report/export/JsonExporter.h"

#include "platform/report/export/OutputFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

namespace r10::report {

namespace {

// Builds one JSON object with its keys in the order they are added.
class ObjectWriter {
public:
    // Adds one member; the first call opens the brace, later ones put a comma before theirs.
    // Neither key nor json is escaped or checked, so json must already be valid JSON, such as the
    // output of quoted(), rounded() or another writer's text().
    ObjectWriter& raw(const char* key, const QByteArray& json) {
        m_text += (m_text.isEmpty() ? "{" : ",");
        m_text += '"';
        m_text += key;
        m_text += "\":";
        m_text += json;
        return *this;
    }
    ObjectWriter& string(const char* key, const QString& value) { return raw(key, quoted(value)); }
    ObjectWriter& number(const char* key, qreal value) { return raw(key, rounded(value)); }
    ObjectWriter& boolean(const char* key, bool value) { return raw(key, value ? "true" : "false"); }
    // An unset colour keeps its key with the value null. HexRgb gives "#rrggbb", so the alpha
    // channel is not in the dump.
    ObjectWriter& color(const char* key, const std::optional<QColor>& value) {
        return raw(key, value ? quoted(value->name(QColor::HexRgb)) : QByteArray("null"));
    }
    // Closes a copy and leaves m_text open; a writer without members gives "{}".
    QByteArray text() const { return (m_text.isEmpty() ? QByteArray("{") : m_text) + '}'; }

    static QByteArray quoted(const QString& value) {
        // QJsonDocument escapes quotes, backslashes and control characters; strip its array brackets.
        const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        return array.mid(1, array.size() - 2);
    }

    static QByteArray rounded(qreal value) {
        // JSON has no NaN or infinity; a reader would refuse the whole file for one.
        if (!std::isfinite(value))
            return "null";
        // A tiny negative such as -0.0004 rounds to negative zero, which the comparison below
        // replaces with plain 0.0 so that no "-0" appears.
        const qreal thousandths = std::round(value * 1000.0) / 1000.0;
        QByteArray text = QByteArray::number(thousandths == 0.0 ? 0.0 : thousandths, 'f', 3);
        // There are always three decimals here, so the loop stops at the point at the latest and
        // never eats zeros of the whole part: 210 goes from "210.000" to "210." to "210", and 12.5
        // from "12.500" to "12.5".
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
        return text;
    }

private:
    QByteArray m_text;
};

// Looks at the horizontal flags only; anything neither right nor centred, justified text included,
// is reported as "left".
const char* alignName(Qt::Alignment alignment) {
    if (alignment & Qt::AlignRight)
        return "right";
    if (alignment & Qt::AlignHCenter)
        return "center";
    return "left";
}

QByteArray elementJson(const Element& element) {
    // Indexed by the variant's active alternative: the names must stand in the order of Element's
    // types, and a new type needs its name here or the lookup runs past the array.
    static const char* const kinds[] = {"text", "box", "line", "image"};
    const QRectF rect = elementRectMm(element);
    ObjectWriter json;
    json.string("kind", QLatin1String(kinds[element.index()]))
        .string("object", elementObject(element))
        .string("band", elementBand(element))
        .number("x", rect.x())
        .number("y", rect.y())
        .number("w", rect.width())
        .number("h", rect.height());
    // Keys that depend on the kind follow the common ones. An image adds none, so its pixels do
    // not show in the dump.
    if (const auto* text = std::get_if<TextElement>(&element)) {
        const QByteArray font = ObjectWriter()
                                    .number("size", text->style.sizePt)
                                    .boolean("bold", text->style.bold)
                                    .boolean("italic", text->style.italic)
                                    .text();
        json.string("text", text->text)
            .raw("font", font)
            .color("color", text->style.color)
            .string("align", QLatin1String(alignName(text->style.alignment)));
    } else if (const auto* box = std::get_if<BoxElement>(&element)) {
        json.color("fill", box->fill).color("stroke", box->stroke);
    } else if (const auto* line = std::get_if<LineElement>(&element)) {
        json.color("stroke", line->color);
    }
    return json.text();
}

} // namespace

void JsonExporter::dump(const Document& document, const std::function<void(const QByteArray&)>& sink,
                        const ExportProgress& progress) {
    const int count = document.pageCount();
    sink("{\"pages\":[");
    for (int index = 0; index < count; ++index) {
        const Page page = document.page(index);
        QByteArray elements;
        for (const Element& element : page.elements)
            elements += (elements.isEmpty() ? "\n    " : ",\n    ") + elementJson(element);
        const QByteArray pageJson =
            ObjectWriter()
                .number("number", page.number)
                .number("width_mm", page.sizeMm.width())
                .number("height_mm", page.sizeMm.height())
                .raw("elements", "[" + elements + (elements.isEmpty() ? "]" : "\n  ]"))
                .text();
        // The separator goes before each page but the first, so no comma is left hanging before
        // the closing bracket.
        sink((index == 0 ? "\n  " : ",\n  ") + pageJson);
        // Called after the sink has taken the page; a sink that throws ends the dump without
        // reporting it.
        if (progress)
            progress(index + 1, count);
    }
    sink(count == 0 ? "]}\n" : "\n]}\n");
}

QByteArray JsonExporter::toJson(const Document& document) {
    QByteArray json;
    const auto toBytes = [&json](const QByteArray& piece) { json += piece; };
    dump(document, toBytes, {});
    return json;
}

void JsonExporter::write(const Document& document, const QString& filePath, const ExportProgress& progress) {
    OutputFile file(filePath);
    const auto toFile = [&file](const QByteArray& piece) { file.write(piece); };
    // An exception from a write or from progress leaves before commit(), so the target is not
    // replaced by a partial dump.
    dump(document, toFile, progress);
    file.commit();
}

} // namespace r10::report
