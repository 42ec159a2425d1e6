#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace r10::ui {

enum class MessageKind { Information, Warning, Error, Confirmation };

// One message box as the module asks for it.
struct Message {
    MessageKind kind = MessageKind::Information;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

// Every message box of the module goes through here, so that a test can answer it instead of a user.
class MessageService {
public:
    // Receives each box instead of the screen and returns the button "pressed".
    using Hook = std::function<QMessageBox::StandardButton(const Message&)>;

    // Shows the box modally over parent (or the hook answers it) and returns the button chosen.
    static QMessageBox::StandardButton show(QWidget* parent, const Message& message);

    static QMessageBox::StandardButton information(QWidget* parent, const QString& text);
    static QMessageBox::StandardButton warning(QWidget* parent, const QString& text);
    static QMessageBox::StandardButton error(QWidget* parent, const QString& text);

    // An empty hook restores real boxes.
    static void setHook(Hook hook);
    static bool hasHook();
};

} // namespace r10::ui
