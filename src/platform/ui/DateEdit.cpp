/*
 * Turns typed text into a date on demand and writes dates back as text: the line edit's text is
 * the one stored value, and date() parses it anew at each call. The calendar pop-up is built at
 * the first opening and kept, and each opening selects the date now in the text. A picked day goes
 * through setDate, which focus loss also uses to rewrite a readable date in its full form.
 */
#include "platform/ui/DateEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

namespace r10::ui {

namespace {
constexpr QLatin1StringView DateFormat("dd/MM/yyyy");

// Day and month of one or two digits with the year of four, or the eight digits without bars.
QDate readDate(const QString& text) {
    static const QRegularExpression withBars(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    static const QRegularExpression digitsOnly(QStringLiteral("^\\s*(\\d{2})(\\d{2})(\\d{4})\\s*$"));
    QRegularExpressionMatch match = withBars.match(text);
    if (!match.hasMatch())
        match = digitsOnly.match(text);
    if (!match.hasMatch())
        return {};
    // The groups hold day, month and year, while QDate takes year, month and day. Text of the
    // right shape that names no real day gives an invalid QDate here.
    return QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
}
} // namespace

DateEdit::DateEdit(QWidget* parent)
    : QLineEdit(parent) {
    // The first alternative lets eight digits be typed without bars, the second lets the text stop
    // at any point after the first bar. Only the shape is checked: 99/99/2026 can be typed, and
    // date() is then invalid.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,8}|\\d{1,2}/\\d{0,2}(/\\d{0,4})?")), this));
    setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    QAction* open = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("AbrirCalendario"));
    open->setToolTip(QStringLiteral("Calendário (Alt+Seta para baixo)"));
    connect(open, &QAction::triggered, this, &DateEdit::showCalendar);
}

QDate DateEdit::date() const {
    return readDate(text());
}

void DateEdit::setDate(const QDate& date) {
    setText(date.isValid() ? date.toString(DateFormat) : QString());
}

// A field that is not blank while date() is invalid holds something typed that is no date.
bool DateEdit::isBlank() const {
    return !text().contains(QRegularExpression(QStringLiteral("\\d")));
}

void DateEdit::showCalendar() {
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("CalendarioPopup"));
        m_popup->setFrameShape(QFrame::Box);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("Calendario"));
        m_calendar->setGridVisible(true);
        // Month and day names in the module's language, whatever the host's locale.
        m_calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::pick);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::pick);
        m_calendar->installEventFilter(this);
    }
    const QDate current = date();
    // A blank or unreadable field opens the calendar on today.
    m_calendar->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    m_popup->adjustSize();
    // A pop-up is a window of its own, so the field's lower left corner is converted to screen
    // coordinates.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus();
}

// Connected to both activated and clicked; should one choice raise both, the second call only sets
// the same date again.
void DateEdit::pick(const QDate& date) {
    setDate(date);
    m_popup->hide();
    setFocus();
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_calendar && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_popup->hide();
        setFocus();
        // The key is used up here, so the calendar does not handle Esc as well.
        return true;
    }
    return QLineEdit::eventFilter(watched, event);
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    const bool altDown = event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier;
    if (altDown || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
    // Done before the base class runs, since that emits editingFinished: its slots then read the
    // full form of the date.
    if (const QDate typed = date(); typed.isValid())
        setDate(typed);
    QLineEdit::focusOutEvent(event);
}

} // namespace r10::ui
