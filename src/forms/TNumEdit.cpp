/*
 * Edits one decimal number as text and shows it with group separators while the field lacks the
 * focus. The line's text is the store: Value() parses it on each call, setValue() rewrites it
 * through fixedText(), and paintEvent() draws formattedText() without touching it. A key goes
 * through typedChar(), filterChar() and fits() before it is inserted, and a refusal beeps.
 * m_entered spans one stay in the field, from the first focus in to a real focus out, where the
 * range is checked and a bad value brings the focus back.
 */
#include "forms/TNumEdit.h"

#include "platform/ui/Handler.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyleOptionFrame>

namespace r10::forms {

namespace {
constexpr char16_t CtrlC = 3;
constexpr char16_t Backspace = 8;
constexpr char16_t Enter = 13;
constexpr char16_t Escape = 27;
constexpr char16_t CtrlV = 22;
constexpr char16_t CtrlX = 24;
// QLineEdit's own inset of the text inside its contents rectangle.
constexpr int LineEditMargin = 2;

QChar decimalSeparator() {
    return QLocale().decimalPoint().at(0);
}

bool isAsciiDigit(QChar ch) {
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

// The character a key press types, as the key filter sees it; null for keys that type nothing
// (arrows, Delete, function keys, Alt combinations).
QChar typedChar(const QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return {};
    // Ctrl with a letter becomes its control code, counted from A as 1: Ctrl+C gives 3, Ctrl+V
    // gives 22.
    const int key = event->key();
    if (modifiers & Qt::ControlModifier)
        return key >= Qt::Key_A && key <= Qt::Key_Z ? QChar(char16_t(key - Qt::Key_A + 1)) : QChar();
    switch (key) {
    case Qt::Key_Backspace:
        return QChar(Backspace);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(Enter);
    case Qt::Key_Escape:
        return QChar(Escape);
    default:
        break;
    }
    const QString text = event->text();
    if (text.size() != 1 || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7f)
        return {};
    return text.at(0);
}

bool isExitReason(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
} // namespace

TNumEdit::TNumEdit(QWidget* parent)
    : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValue(0);
}

// The value is read before the precision changes and then written again: "1,50" becomes "1,500"
// with three decimals.
void TNumEdit::setDecimals(int decimals) {
    const double value = Value();
    m_decimals = qBound(0, decimals, 255);
    setValue(value);
}

// A repaint is enough, since only formattedText() uses the flag.
void TNumEdit::setShowSeparator(bool show) {
    if (show == m_showSeparator)
        return;
    m_showSeparator = show;
    update();
}

double TNumEdit::Value() const {
    const QString current = text();
    const QChar separator = decimalSeparator();
    // The leading zero makes empty text read as 0 and ",5" as 0.5. Characters other than digits
    // and the first separator are skipped, so "-12,5" is collected as "012.5" and negated at the
    // end; a lone "-" stays 0.
    QString number = QStringLiteral("0");
    bool separatorSeen = false;
    for (const QChar ch : current) {
        if (isAsciiDigit(ch)) {
            number += ch;
        } else if (ch == separator && !separatorSeen) {
            number += QLatin1Char('.');
            separatorSeen = true;
        }
    }
    const double value = number.toDouble();
    return current.startsWith(QLatin1Char('-')) && number.size() > 1 ? -value : value;
}

QString TNumEdit::fixedText(double value) const {
    // No "-0,00" for a negative zero.
    QString text = QString::number(value == 0 ? 0.0 : value, 'f', m_decimals);
    text.replace(QLatin1Char('.'), decimalSeparator());
    return text;
}

// The limits are not checked here, only when the field is left. With the focus the new text is
// selected, so the next digit replaces it.
void TNumEdit::setValue(double value) {
    setText(fixedText(value));
    if (hasFocus())
        selectAll();
    update();
}

QString TNumEdit::formattedText() const {
    QLocale locale;
    if (!m_showSeparator)
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(Value(), 'f', m_decimals);
}

// Builds the text as it would be after the key, with the selection replaced, and measures it
// against the area paintEvent() draws in.
bool TNumEdit::fits(QChar ch) const {
    QString result = text();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    result.replace(start, static_cast<int>(selectedText().size()), ch);
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect area =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    return fontMetrics().horizontalAdvance(result) <= area.width() - 2 * LineEditMargin;
}

// Also true for an empty field, where both sizes are 0; a minus is then typed like an ordinary
// character.
bool TNumEdit::wholeTextSelected() const {
    return selectedText().size() == text().size();
}

bool TNumEdit::inRange() const {
    // Both limits at zero mean no limits; otherwise both ends belong to the range.
    if (m_minValue == 0 && m_maxValue == 0)
        return true;
    const double value = Value();
    return m_minValue <= value && value <= m_maxValue;
}

void TNumEdit::refuse() {
    QApplication::beep();
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    // The focus coming back with the window, or arriving twice (first in the window's focus
    // chain, then with its activation), is not a new entry.
    if (m_entered) {
        QLineEdit::focusInEvent(event);
        return;
    }
    m_entered = true;
    setText(fixedText(Value()));
    QLineEdit::focusInEvent(event);
    // Emitted before the selection is made, so text set by a handler is selected too.
    emit entered();
    selectAll();
    m_selectOnMouseEntry = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Leaving with the window (or to a popup) is no exit: the control is still the window's
    // focused one.
    if (!isExitReason(event->reason()))
        return;
    // Cleared before the range check, so the focus taken back after a bad value counts as a new
    // entry and emits entered() again; exited() is emitted only for a value in range.
    m_entered = false;
    if (inRange()) {
        update();
        emit exited();
        return;
    }
    if (m_onOutOfRange)
        ui::runHandler(this, [this] { m_onOutOfRange(this); });
    else
        refuse();
    selectAll();
    // The focus is still moving to the next control; take it back once it has arrived.
    QMetaObject::invokeMethod(
        this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
    // The click that gave the focus selects the whole text instead of placing the caret.
    if (m_selectOnMouseEntry && event->button() == Qt::LeftButton) {
        m_selectOnMouseEntry = false;
        selectAll();
        event->accept();
        return;
    }
    m_selectOnMouseEntry = false;
    QLineEdit::mousePressEvent(event);
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    // Comes before the filter, so listeners also hear of Enter and Escape, which filterChar() then
    // refuses.
    emit keyDown(event->key(), event->modifiers());
    QChar ch = typedChar(event);
    if (ch.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    bool refused = false;
    if (!filterChar(ch, refused)) {
        if (refused)
            refuse();
        event->accept();
        return;
    }
    if (ch.unicode() < 0x20) {
        QLineEdit::keyPressEvent(event); // copy, paste, cut, backspace
        return;
    }
    if (!fits(ch)) {
        refuse();
        return;
    }
    // Inserted here rather than by the base class, because filterChar() may have changed the
    // character, such as a point into the locale's comma.
    insert(QString(ch));
}

// Returns true when the character is still to be inserted. False means it was refused, with
// refused set, or already carried out by changing the text or moving the caret.
bool TNumEdit::filterChar(QChar& ch, bool& refused) {
    const QChar separator = decimalSeparator();
    if (ch == QLatin1Char(',') || ch == QLatin1Char('.'))
        ch = separator;

    const char16_t code = ch.unicode();
    const bool allowed = code == CtrlC || code == Backspace || code == CtrlV || code == CtrlX ||
                         ch == QLatin1Char(',') || ch == QLatin1Char('-') || ch == QLatin1Char('.') ||
                         ch == separator || isAsciiDigit(ch);
    // Nothing may be typed in front of the sign.
    const bool beforeSign =
        Value() < 0 && cursorPosition() == 0 && !hasSelectedText() && ch != QLatin1Char('-');
    if (!allowed || beforeSign || (ch == separator && m_decimals == 0)) {
        refused = true;
        return false;
    }

    // A minus flips the sign wherever the caret stands, and the caret keeps its place among the
    // digits: "12,5" with caret 2 becomes "-12,5" with caret 3. A zero value stays as it is.
    if (ch == QLatin1Char('-') && !wholeTextSelected()) {
        const double value = Value();
        const int caret = cursorPosition();
        if (value > 0) {
            setText(QLatin1Char('-') + text());
            setCursorPosition(caret + 1);
        } else if (value < 0) {
            setText(text().mid(1));
            setCursorPosition(qMax(0, caret - 1));
        }
        return false;
    }

    if (ch == separator && !wholeTextSelected()) {
        const int existing = text().indexOf(separator);
        // A second separator only moves the caret behind the existing one.
        if (existing >= 0) {
            setCursorPosition(existing + 1);
            return false;
        }
        const int caret = cursorPosition();
        // Digits beyond the allowed decimals are cut before the separator goes in: with two
        // decimals, "12345" and caret 1 is cut to "123" and ends as "1,23".
        if (caret + m_decimals < text().size()) {
            setText(text().left(caret + m_decimals));
            setCursorPosition(caret);
        }
    }

    if (code != Backspace) {
        const QString current = text();
        const int at = current.indexOf(separator);
        const int caret = cursorPosition();
        // When the decimals are full, the last one makes room: "1,25" with caret 2 is cut to
        // "1,2", and typing 7 gives "1,72". At the end of the text there is nothing to push out,
        // so the key is refused.
        if (at >= 0 && caret > at && !hasSelectedText() && current.size() - at - 1 >= m_decimals) {
            if (caret >= current.size()) {
                refused = true;
                return false;
            }
            setText(current.left(current.size() - 1));
            setCursorPosition(caret);
        }
    }
    return true;
}

void TNumEdit::paintEvent(QPaintEvent* event) {
    // While editing, the plain text must be visible, because caret and selection refer to its
    // positions.
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    QRect area =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    area.adjust(LineEditMargin, 0, -LineEditMargin, 0);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(area, (alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, formattedText());
}

} // namespace r10::forms
