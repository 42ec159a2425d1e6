#pragma once

#include <QWidget>

namespace r10::ui {

// The module's hidden main window. The module's windows and dialogs are its children, so that
// they stack over the host's windows as tool windows of the module and are destroyed with it;
// it is never shown.
class OwnerWindow : public QWidget {
    Q_OBJECT
public:
    OwnerWindow();
};

} // namespace r10::ui
