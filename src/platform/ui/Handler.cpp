/*
 * Sorts a caught exception by rethrowing it, then shows its text in an error box.
 */
#include "platform/ui/Handler.h"

#include "platform/core/Error.h"
#include "platform/ui/MessageService.h"

#include <QWidget>

namespace r10::ui {

QString exceptionMessage(const std::exception_ptr& error) {
    // Clauses are tried from the top, so the two specific types come before the general
    // std::exception.
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
        return {};
    } catch (const Error& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

void showException(QWidget* context, const std::exception_ptr& error) {
    const QString message = exceptionMessage(error);
    // Any exception with an empty message is silent, not just SilentAbort.
    if (!message.isEmpty())
        MessageService::error(context ? context->window() : nullptr, message);
}

} // namespace r10::ui
