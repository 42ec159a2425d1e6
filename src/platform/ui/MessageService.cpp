/*
 * Puts every box through show(): the shorthands build a Message with no title and an OK button,
 * and show() fills in the title by kind, then hands the message to the installed hook or runs a
 * modal QMessageBox. The hook is one object shared by the whole process, so setting it changes who
 * answers for all callers until it is replaced.
 */
#include "platform/ui/MessageService.h"

#include <QWidget>

namespace r10::ui {

namespace {
// A function-local static is built at its first use, so the hook is ready however early it is
// asked for.
MessageService::Hook& hook() {
    static MessageService::Hook instance;
    return instance;
}

QString defaultTitle(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QStringLiteral("Informação");
    case MessageKind::Warning:
        return QStringLiteral("Atenção");
    case MessageKind::Error:
        return QStringLiteral("Erro");
    case MessageKind::Confirmation:
        return QStringLiteral("Confirmação");
    }
    return {};
}

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}
} // namespace

QMessageBox::StandardButton MessageService::show(QWidget* parent, const Message& message) {
    // Works on a copy because the caller's message is const; a hook thus sees the same default
    // title that the user would.
    Message shown = message;
    if (shown.title.isEmpty())
        shown.title = defaultTitle(shown.kind);
    if (hook())
        return hook()(shown);
    QMessageBox box(iconOf(shown.kind), shown.title, shown.text, shown.buttons, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    // With standard buttons, exec() returns the value of the chosen one as an int.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton MessageService::information(QWidget* parent, const QString& text) {
    return show(parent, {MessageKind::Information, {}, text, QMessageBox::Ok});
}

QMessageBox::StandardButton MessageService::warning(QWidget* parent, const QString& text) {
    return show(parent, {MessageKind::Warning, {}, text, QMessageBox::Ok});
}

QMessageBox::StandardButton MessageService::error(QWidget* parent, const QString& text) {
    return show(parent, {MessageKind::Error, {}, text, QMessageBox::Ok});
}

void MessageService::setHook(Hook newHook) {
    hook() = std::move(newHook);
}

bool MessageService::hasHook() {
    return static_cast<bool>(hook());
}

} // namespace r10::ui
