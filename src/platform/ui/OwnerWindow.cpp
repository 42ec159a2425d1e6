/*
 * Builds a parentless top-level window that Qt keeps off the screen.
 */
#include "platform/ui/OwnerWindow.h"

namespace r10::ui {

OwnerWindow::OwnerWindow()
    : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("OwnerWindow"));
    setAttribute(Qt::WA_DontShowOnScreen);
}

} // namespace r10::ui
