#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;
class QFrame;

namespace r10::ui {

// A date field: the date typed as "dd/mm/yyyy", with a calendar to pick it from. Typing is
// forgiving: a day or month of one digit ("7/3/2026") and the eight digits alone ("07032026") are
// read too, and the text takes the full form when the field is left. What is typed stays as typed
// when it is no date (31/02/2026), so that the window can name it when it refuses it.
//
// The calendar opens from the button at the field's end, or with Alt+Down or F4 in the field;
// Enter or a click picks the day, Esc closes it.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date typed; null when the field is blank or holds no valid date.
    QDate date() const;
    // A null date empties the field.
    void setDate(const QDate& date);
    // Nothing typed: no digit in the field.
    bool isBlank() const;

    void showCalendar();
    // The calendar pop-up; made on first use, nullptr before.
    QCalendarWidget* calendar() const { return m_calendar; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pick(const QDate& date);

    QFrame* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace r10::ui
