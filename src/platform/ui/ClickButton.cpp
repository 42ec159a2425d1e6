/*
 * Routes Qt's clicked signal through runHandler into performClick, so that an exception from the
 * held handler ends in showException instead of unwinding into the event loop.
 */
#include "platform/ui/ClickButton.h"

#include "platform/ui/Handler.h"

namespace r10::ui {

ClickButton::ClickButton(const QString& objectName, const QString& caption, QWidget* parent)
    : QToolButton(parent) {
    setObjectName(objectName);
    setText(caption);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, [this] { runHandler(this, [this] { performClick(); }); });
}

void ClickButton::performClick() {
    if (m_handler)
        m_handler(this);
}

} // namespace r10::ui
