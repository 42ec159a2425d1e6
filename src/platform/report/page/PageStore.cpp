/*
 * Keeps report pages as compact bytes, in memory up to a budget and otherwise in a swap file, and
 * turns them back into Page values on request. append() has PageEncoder write a page, with
 * repeated strings, styles, colours and images replaced by ids into the store's tables; page() has
 * PageDecoder read the fields in the same order and look the ids up. Stored bytes are not
 * rewritten: later changes wait in m_edits and are laid over the page at each read. One mutex
 * guards all of this, and the helpers that take no lock run inside methods that hold it.
 */
#include "platform/report/page/PageStore.h"

#include "platform/core/Error.h"
#include "platform/os/FileSystem.h"
#include "platform/os/SystemError.h"

#include <QDir>

#include <cmath>
#include <cstring>

namespace r10::report {

namespace {

// The bits of a length: -0.0 compares equal to 0.0 but is another value.
quint64 bitsOf(qreal value) {
    quint64 bits = 0;
    // Copying the bytes is the defined way to see a double's bits; reading it through a cast
    // pointer would break the aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// These numbers go into the page bytes and PageDecoder::element() switches on them. A new kind
// needs a write() overload and a case there that reads the same fields in the same order.
enum class Kind : quint8 { Text = 0, Box = 1, Line = 2, Image = 3 };

// Lengths are written as whole micrometres when that gives back the same double, which the
// layout's values in mm mostly do; the double itself follows a marker otherwise.
constexpr qreal kUnitsPerMm = 1000.0;
// Below this limit a double holds whole micrometres exactly (integers are exact up to 2^53, about
// 9e15), and 64 bits have room for the two shifts in length().
constexpr qreal kLargestFixed = 1e15;

// Encodes a single page: m_out is only appended to, so a second encode() on the same object would
// return both pages' bytes. Encoding also adds to the store's tables, so it needs the store's
// lock.
class PageEncoder {
public:
    explicit PageEncoder(PageStore& store)
        : m_store(store) {}

    QByteArray encode(const Page& page) {
        m_out.reserve(static_cast<qsizetype>(page.elements.size()) * 24 + 16);
        signedNumber(page.number);
        length(page.sizeMm.width());
        length(page.sizeMm.height());
        number(page.elements.size());
        for (const Element& element : page.elements)
            std::visit([this](const auto& item) { write(item); }, element);
        return m_out;
    }

private:
    // Seven bits per byte, lowest first, the top bit set while more bytes follow: 300 becomes 0xAC
    // 0x02. Values below 128 take one byte.
    void number(quint64 value) {
        while (value >= 0x80) {
            m_out += char((value & 0x7f) | 0x80);
            value >>= 7;
        }
        m_out += char(value);
    }
    // Folds the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3. Written as a plain
    // unsigned number, -1 would take ten bytes.
    void signedNumber(qint64 value) { number((quint64(value) << 1) ^ quint64(value >> 63)); }
    // The lowest bit of the first number tells the two forms apart: even for micrometres, 1 for a
    // raw double. 12.5 mm is 12500 units, zigzag 25000, written as 50000 in three bytes; the raw
    // form takes nine.
    void length(qreal value) {
        const qreal scaled = value * kUnitsPerMm;
        // NaN and the infinities fail this test and take the raw form, so llround() only gets
        // values that fit its result.
        if (std::abs(scaled) < kLargestFixed) {
            const qint64 units = std::llround(scaled);
            const qreal back = qreal(units) / kUnitsPerMm;
            // 0.1234567 mm comes back as 0.123 and -0.0 as 0.0; both differ in their bits and are
            // written raw.
            if (bitsOf(back) == bitsOf(value)) {
                const quint64 zigzag = (quint64(units) << 1) ^ quint64(units >> 63);
                number(zigzag << 1);
                return;
            }
        }
        number(1);
        char raw[sizeof(qreal)];
        std::memcpy(raw, &value, sizeof raw);
        m_out.append(raw, sizeof raw);
    }
    void rect(const QRectF& rect) {
        length(rect.x());
        length(rect.y());
        length(rect.width());
        length(rect.height());
    }
    // An even code is a table id, an odd one the length of a text that follows in UTF-16. "Total"
    // without an id is written as 11 and then ten bytes.
    void string(const QString& text) {
        const quint32 id = m_store.internString(text);
        if (id != PageStore::kNotInterned) {
            number(quint64(id) << 1);
            return;
        }
        number((quint64(text.size()) << 1) | 1);
        m_out.append(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
    }
    // Ids are shifted by one so that 0 can mean no colour. A line always has a colour and writes
    // its plain id, so the two cannot share a reader.
    void color(const std::optional<QColor>& color) { number(color ? m_store.internColor(*color) + 1 : 0); }
    void names(const QString& object, const QString& band) {
        string(object);
        string(band);
    }

    void write(const TextElement& text) {
        number(quint8(Kind::Text));
        names(text.object, text.band);
        rect(text.rectMm);
        string(text.text);
        number(m_store.internStyle(text.style));
        number(text.lines.size());
        for (const TextLine& line : text.lines) {
            // A text of one line is most texts: its line is not written twice.
            if (line.text == text.text) {
                number(0);
            } else {
                number(1);
                string(line.text);
            }
            length(line.baselineMm.x());
            length(line.baselineMm.y());
        }
    }
    void write(const BoxElement& box) {
        number(quint8(Kind::Box));
        names(box.object, box.band);
        rect(box.rectMm);
        color(box.fill);
        color(box.stroke);
        length(box.strokeWidthMm);
    }
    void write(const LineElement& line) {
        number(quint8(Kind::Line));
        names(line.object, line.band);
        length(line.lineMm.x1());
        length(line.lineMm.y1());
        length(line.lineMm.x2());
        length(line.lineMm.y2());
        number(m_store.internColor(line.color));
        length(line.widthMm);
    }
    void write(const ImageElement& image) {
        number(quint8(Kind::Image));
        names(image.object, image.band);
        rect(image.rectMm);
        number(m_store.internImage(image.image));
    }

    PageStore& m_store;
    QByteArray m_out;
};

// Nothing in the bytes names a field, so each read must match the encoder's order exactly. Reads
// go through need() first, so bytes that end too soon raise an Error instead of running past
// m_end.
class PageDecoder {
public:
    PageDecoder(const PageStore& store, const QByteArray& bytes)
        : m_store(store)
        , m_at(bytes.constData())
        , m_end(bytes.constData() + bytes.size()) {}

    Page decode() {
        Page page;
        page.number = static_cast<int>(signedNumber());
        page.sizeMm.setWidth(length());
        page.sizeMm.setHeight(length());
        const quint64 count = number();
        page.elements.reserve(count);
        for (quint64 i = 0; i < count; ++i)
            page.elements.push_back(element());
        return page;
    }

private:
    [[noreturn]] static void damaged() {
        throw Error(QStringLiteral("As páginas do relatório guardadas na pasta temporária estão danificadas. "
                                   "Gere o relatório de novo."));
    }
    void need(qsizetype bytes) const {
        if (m_end - m_at < bytes)
            damaged();
    }
    quint64 number() {
        quint64 value = 0;
        // Ten bytes, at shifts 0 to 63, are enough for 64 bits. If the tenth still announces
        // another, the encoder did not write it.
        for (int shift = 0; shift < 64; shift += 7) {
            need(1);
            const auto byte = quint8(*m_at++);
            value |= quint64(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                return value;
        }
        damaged();
    }
    qint64 signedNumber() {
        const quint64 zigzag = number();
        return qint64(zigzag >> 1) ^ -qint64(zigzag & 1);
    }
    qreal length() {
        const quint64 code = number();
        if (!(code & 1)) {
            const quint64 zigzag = code >> 1;
            // This is the same division the encoder tested, so the identical double comes back:
            // 50000, 25000, 12500, 12.5. Multiplying by 0.001 instead could differ in the last
            // bit.
            return qreal(qint64(zigzag >> 1) ^ -qint64(zigzag & 1)) / kUnitsPerMm;
        }
        need(sizeof(qreal));
        qreal value = 0;
        std::memcpy(&value, m_at, sizeof value);
        m_at += sizeof value;
        return value;
    }
    QRectF rect() {
        // Read into locals because C++ does not fix the order in which arguments are evaluated;
        // four length() calls inside the constructor could swap the values. The points and line
        // ends below keep to this too.
        const qreal x = length();
        const qreal y = length();
        const qreal w = length();
        const qreal h = length();
        return QRectF(x, y, w, h);
    }
    QString string() {
        const quint64 code = number();
        if (!(code & 1))
            return m_store.string(quint32(code >> 1));
        const auto size = qsizetype(code >> 1);
        need(size * qsizetype(sizeof(char16_t)));
        QString text(size, Qt::Uninitialized);
        std::memcpy(text.data(), m_at, size_t(size) * sizeof(char16_t));
        m_at += size * qsizetype(sizeof(char16_t));
        return text;
    }
    std::optional<QColor> color() {
        const quint64 id = number();
        if (id == 0)
            return std::nullopt;
        return m_store.color(quint32(id - 1));
    }

    Element element() {
        const auto kind = Kind(number());
        QString object = string();
        QString band = string();
        switch (kind) {
        case Kind::Text: {
            TextElement text;
            text.object = std::move(object);
            text.band = std::move(band);
            text.rectMm = rect();
            text.text = string();
            text.style = m_store.style(quint32(number()));
            const quint64 lines = number();
            text.lines.reserve(lines);
            for (quint64 i = 0; i < lines; ++i) {
                TextLine line;
                line.text = number() == 0 ? text.text : string();
                const qreal x = length();
                line.baselineMm = QPointF(x, length());
                text.lines.push_back(std::move(line));
            }
            return text;
        }
        case Kind::Box: {
            BoxElement box;
            box.object = std::move(object);
            box.band = std::move(band);
            box.rectMm = rect();
            box.fill = color();
            box.stroke = color();
            box.strokeWidthMm = length();
            return box;
        }
        case Kind::Line: {
            LineElement line;
            line.object = std::move(object);
            line.band = std::move(band);
            const qreal x1 = length();
            const qreal y1 = length();
            const qreal x2 = length();
            line.lineMm = QLineF(x1, y1, x2, length());
            line.color = m_store.color(quint32(number()));
            line.widthMm = length();
            return line;
        }
        case Kind::Image: {
            ImageElement image;
            image.object = std::move(object);
            image.band = std::move(band);
            image.rectMm = rect();
            image.image = m_store.image(quint32(number()));
            return image;
        }
        }
        // A number outside Kind matches no case and ends here. With no default label, the compiler
        // can warn about a kind that lacks its case.
        damaged();
    }

    const PageStore& m_store;
    const char* m_at;
    const char* m_end;
};

// The index is the id written into page bytes, so values may only be appended: removing or
// reordering them would change pages already encoded. The search is linear and suits small tables
// only.
template <typename T> quint32 internByValue(std::vector<T>& values, const T& value) {
    // Few distinct values (a report has a handful of text styles and colours); the latest ones
    // are the likeliest.
    for (size_t i = values.size(); i-- > 0;) {
        if (values[i] == value)
            return quint32(i);
    }
    values.push_back(value);
    return quint32(values.size() - 1);
}

} // namespace

PageStore::PageStore(const Document::Storage& storage)
    : m_storage(storage) {}

PageStore::~PageStore() = default;

// Once the table is full, known strings still get their id, while new ones return kNotInterned and
// are written out in each page that uses them. m_strings and m_stringIds must grow together.
quint32 PageStore::internString(const QString& text) {
    const auto found = m_stringIds.constFind(text);
    if (found != m_stringIds.constEnd())
        return *found;
    if (m_strings.size() >= kMaxInternedStrings)
        return kNotInterned;
    const auto id = quint32(m_strings.size());
    m_strings.push_back(text);
    m_stringIds.insert(text, id);
    return id;
}

const QString& PageStore::string(quint32 id) const {
    return m_strings.at(id);
}

quint32 PageStore::internStyle(const TextStyle& style) {
    return internByValue(m_styles, style);
}

const TextStyle& PageStore::style(quint32 id) const {
    return m_styles.at(id);
}

quint32 PageStore::internColor(const QColor& color) {
    return internByValue(m_colors, color);
}

const QColor& PageStore::color(quint32 id) const {
    return m_colors.at(id);
}

// Copies of a QImage share a cache key and so one id; equal pictures loaded separately get one
// each. Page bytes hold just the id: the pixels stay in m_images and do not count towards the
// memory budget.
quint32 PageStore::internImage(const QImage& image) {
    const auto found = m_imageIds.constFind(image.cacheKey());
    if (found != m_imageIds.constEnd())
        return *found;
    const auto id = quint32(m_images.size());
    m_images.push_back(image);
    m_imageIds.insert(image.cacheKey(), id);
    return id;
}

const QImage& PageStore::image(quint32 id) const {
    return m_images.at(id);
}

int PageStore::pageCount() const {
    const QMutexLocker lock(&m_mutex);
    return static_cast<int>(m_entries.size());
}

// Takes no lock: the caller must hold m_mutex for as long as it uses the reference, since append()
// may move the entries.
const PageStore::Entry& PageStore::entry(int index) const {
    return m_entries.at(static_cast<size_t>(index));
}

QSizeF PageStore::pageSizeMm(int index) const {
    const QMutexLocker lock(&m_mutex);
    return entry(index).sizeMm;
}

Page PageStore::page(int index) const {
    // Held through the decoding too: the decoder reads tables that append() grows, and reading the
    // swap file moves the position spill() also uses.
    const QMutexLocker lock(&m_mutex);
    const Entry& stored = entry(index);
    // The decoder keeps pointers into the temporary byte array, which lives until the end of this
    // statement. A decoder kept in a variable would need the bytes kept beside it.
    Page page = PageDecoder(*this, bytesOf(stored)).decode();
    const auto edits = m_edits.find(index);
    // Replacements concern stored elements only, as a changed addition was already changed in
    // place. Additions follow the stored elements in the order they came, which keeps the indexes
    // addElement() returned valid.
    if (edits != m_edits.end()) {
        for (const auto& [elementIndex, element] : edits->second.replaced)
            page.elements.at(static_cast<size_t>(elementIndex)) = element;
        page.elements.insert(page.elements.end(), edits->second.added.begin(), edits->second.added.end());
    }
    return page;
}

QByteArray PageStore::bytesOf(const Entry& stored) const {
    // A negative offset marks a page whose bytes are in memory.
    if (stored.swapOffset < 0)
        return stored.bytes;
    // Cleared first, so that an error left by some earlier call is not reported as the cause of
    // this one.
    os::SystemError::clearLast();
    if (!m_swap->seek(stored.swapOffset))
        swapFailed(os::SystemError::last());
    QByteArray bytes = m_swap->read(stored.swapLength);
    if (bytes.size() != stored.swapLength)
        swapFailed(os::SystemError::lastOrIoError());
    return bytes;
}

void PageStore::append(const Page& page) {
    const QMutexLocker lock(&m_mutex);
    Entry stored;
    stored.number = page.number;
    stored.sizeMm = page.sizeMm;
    stored.elementCount = static_cast<int>(page.elements.size());
    QByteArray bytes = PageEncoder(*this).encode(page);
    // The size is known only after encoding, and each page is judged by itself. With the default
    // 8388608 bytes and 8388000 in use, a page of 700 bytes goes to the swap file, yet a later one
    // of 500 still stays in memory.
    if (m_memoryBytes + bytes.size() <= m_storage.memoryBudgetBytes) {
        m_memoryBytes += bytes.size();
        stored.bytes = std::move(bytes);
    } else {
        spill(stored, bytes);
    }
    // Comes last, so that a page whose spill() throws is not counted and the indexes of the others
    // stay right.
    m_entries.push_back(std::move(stored));
}

// Creates the swap file when the first page needs it; if that fails, m_swap stays null and the
// next call tries again. The seek before writing is needed because a read may have moved the
// position since the last write.
void PageStore::spill(Entry& stored, const QByteArray& bytes) {
    if (!m_swap) {
        const QString folder = m_storage.swapFolder.isEmpty() ? QDir::tempPath() : m_storage.swapFolder;
        os::SystemError error;
        m_swap = os::createTemporaryFile(folder, error);
        if (!m_swap)
            swapFailed(error);
    }
    os::SystemError::clearLast();
    // Flushed at once, so that a full disk is reported here and not at a later read.
    if (!m_swap->seek(m_swapSize) || m_swap->write(bytes) != bytes.size() || !m_swap->flush()) {
        // Taken before resize(), which could overwrite the system's last error.
        const os::SystemError code = os::SystemError::lastOrIoError();
        // What did reach the file is not counted: the next page overwrites it.
        m_swap->resize(m_swapSize);
        swapFailed(code);
    }
    stored.swapOffset = m_swapSize;
    stored.swapLength = bytes.size();
    m_swapSize += bytes.size();
}

// Always throws; callers go on to use m_swap or the bytes read as if the step had succeeded. The
// three-argument arg() fills the places in one pass, so a "%2" inside a folder name is left alone.
void PageStore::swapFailed(const os::SystemError& error) const {
    const QString folder =
        QDir::toNativeSeparators(m_storage.swapFolder.isEmpty() ? QDir::tempPath() : m_storage.swapFolder);
    throw Error(QStringLiteral("Não foi possível guardar as páginas do relatório na pasta temporária \"%1\": "
                               "%2. Libere espaço nessa pasta (ou indique outra na variável %3) e gere o "
                               "relatório de novo.")
                    .arg(folder, error.text(), os::temporaryFolderVariable()));
}

// The index continues after the stored elements: on a page stored with 40, the first addition gets
// 40 and the second 41. Additions stay in memory as whole elements, outside the budget, even when
// the page is in the swap file.
int PageStore::addElement(int pageIndex, Element element) {
    const QMutexLocker lock(&m_mutex);
    const Entry& stored = entry(pageIndex);
    Edits& edits = m_edits[pageIndex];
    edits.added.push_back(std::move(element));
    return stored.elementCount + static_cast<int>(edits.added.size()) - 1;
}

void PageStore::replaceElement(int pageIndex, int elementIndex, Element element) {
    const QMutexLocker lock(&m_mutex);
    const Entry& stored = entry(pageIndex);
    Edits& edits = m_edits[pageIndex];
    // With 40 stored elements, index 41 is the second addition, added[1], and is changed where it
    // stands.
    if (elementIndex >= stored.elementCount) {
        edits.added.at(static_cast<size_t>(elementIndex - stored.elementCount)) = std::move(element);
        return;
    }
    // Keeps one replacement per stored element, the latest, so page() need not care about the
    // order in which they came.
    for (auto& [index, replaced] : edits.replaced) {
        if (index == elementIndex) {
            replaced = std::move(element);
            return;
        }
    }
    edits.replaced.emplace_back(elementIndex, std::move(element));
}

} // namespace r10::report
