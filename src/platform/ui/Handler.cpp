#include "platform/ui/Handler.h"

#include "platform/core/Error.h"
#include "platform/ui/MessageService.h"

#include <QWidget>

namespace r10::ui {

void showException(QWidget* context, const std::exception_ptr& error) {
    QWidget* parent = context ? context->window() : nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
    } catch (const Error& e) {
        MessageService::error(parent, e.message());
    } catch (const std::exception& e) {
        MessageService::error(parent, QString::fromUtf8(e.what()));
    } catch (...) {
        MessageService::error(parent, QStringLiteral("Erro desconhecido."));
    }
}

} // namespace r10::ui
