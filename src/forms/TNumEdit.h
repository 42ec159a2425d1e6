#pragma once

#include <QLineEdit>

#include <functional>

namespace r10::forms {

// A single-line edit box for a number. While focused it holds the number as plain text edited
// under a key filter (digits, one decimal separator, a sign toggle, a fixed number of decimals,
// no more characters than the box shows);
// while not focused it draws the number itself with thousands separators. It can refuse to be
// left while the number is outside [MinValue, MaxValue]. Separators are those of QLocale().
//
// The number lives in the text; there is no separate stored value.
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    int Decimals() const { return m_decimals; }
    // Rewrites the current value with the new number of decimals.
    void setDecimals(int decimals);
    bool ShowSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);
    double Value() const;
    // The text becomes the number in fixed-point form with Decimals decimals and no thousands
    // separators; when focused the whole text is selected.
    void setValue(double value);
    // Both 0 means no range.
    double MinValue() const { return m_minValue; }
    double MaxValue() const { return m_maxValue; }
    void setMinValue(double value) { m_minValue = value; }
    void setMaxValue(double value) { m_maxValue = value; }
    // Called with the control as sender instead of the beep when the range test fails.
    void setOnOutOfRange(std::function<void(QObject*)> handler) { m_onOutOfRange = std::move(handler); }

    // What the control draws while it is not focused.
    QString formattedText() const;

signals:
    // OnEnter: after the text has been rewritten for editing, before it is selected.
    void entered();
    // OnExit: the range test passed and the focus left.
    void exited();
    // OnKeyDown: every key press, before the control processes it.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Applies the key filter to one typed character; false when it is dropped (the caller beeps
    // when refused is set).
    bool filterChar(QChar& ch, bool& refused);
    bool wholeTextSelected() const;
    // The box does not scroll: a typed character must leave the text within its width.
    bool fits(QChar ch) const;
    bool inRange() const;
    QString fixedText(double value) const;
    void refuse();

    int m_decimals = 2;
    bool m_showSeparator = true;
    double m_minValue = 0;
    double m_maxValue = 0;
    std::function<void(QObject*)> m_onOutOfRange;
    bool m_selectOnMouseEntry = false;
    // Between an entry and the next real exit.
    bool m_entered = false;
};

} // namespace r10::forms
