/*
 * Installs a message hook that records each box and picks its answer, and removes it on
 * destruction.
 */
#include "platform/ui/ScriptedMessages.h"

namespace r10::ui {

ScriptedMessages::ScriptedMessages() {
    MessageService::setHook([this](const Message& message) {
        m_messages.append(message);
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        // Tries each bit from 1 upwards; shifting past bit 31 gives 0, which ends the loop.
        for (quint32 bit = 1; bit != 0; bit <<= 1) {
            if (message.buttons.testFlag(static_cast<QMessageBox::StandardButton>(bit)))
                return static_cast<QMessageBox::StandardButton>(bit);
        }
        return QMessageBox::NoButton;
    });
}

ScriptedMessages::~ScriptedMessages() {
    MessageService::setHook({});
}

} // namespace r10::ui
