/*
 * Answers printer lists and print dialogs from one shared hook when it is set, else from the
 * system's printers and the real dialog.
 */
#include "platform/ui/PrintDialogService.h"

#include <QPrintDialog>
#include <QPrinterInfo>

namespace r10::ui {

namespace {
std::optional<PrintDialogService::Hook>& hook() {
    static std::optional<PrintDialogService::Hook> instance;
    return instance;
}
} // namespace

QStringList PrintDialogService::printerNames() {
    return hook() ? hook()->printers : QPrinterInfo::availablePrinterNames();
}

bool PrintDialogService::exec(QPrintDialog& dialog) {
    // The hook's answer must be callable: an empty std::function throws here.
    if (hook())
        return hook()->answer(dialog);
    return dialog.exec() == QDialog::Accepted;
}

void PrintDialogService::setHook(std::optional<Hook> newHook) {
    hook() = std::move(newHook);
}

} // namespace r10::ui
