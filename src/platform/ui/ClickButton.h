#pragma once

#include <QToolButton>

#include <functional>

namespace r10::ui {

// A flat tool-bar button whose click handler can be replaced at run time, as the toolkit binds
// handlers by name. A mouse click or its mnemonic runs the handler through runHandler; code
// that "clicks" the button calls performClick, which runs whatever handler the button holds at
// that moment with the button as sender, even while it is disabled.
class ClickButton : public QToolButton {
    Q_OBJECT
public:
    using Handler = std::function<void(QObject* sender)>;

    ClickButton(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    void setOnClick(Handler handler) { m_handler = std::move(handler); }
    const Handler& onClick() const { return m_handler; }

    // Exceptions travel to the caller.
    void performClick();

private:
    Handler m_handler;
};

} // namespace r10::ui
