#pragma once

#include "platform/ui/MessageService.h"

#include <QList>
#include <QVector>

namespace r10::ui {

// For tests: while alive, answers every message box instead of a user and records it.
// Answers come from the script in order; without one the box's lowest button (OK before Yes
// before No) is taken.
class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    void script(QMessageBox::StandardButton answer) { m_answers.append(answer); }
    const QVector<Message>& messages() const { return m_messages; }
    int count() const { return static_cast<int>(m_messages.size()); }
    void clear() { m_messages.clear(); }

private:
    QVector<Message> m_messages;
    QList<QMessageBox::StandardButton> m_answers;
};

} // namespace r10::ui
