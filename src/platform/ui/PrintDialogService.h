#pragma once

#include <QStringList>

#include <functional>
#include <optional>

class QPrintDialog;

namespace r10::ui {

// Every print dialog of the module goes through here, so that a test can answer it instead of a
// user, and can stand in for the printers installed on the machine.
class PrintDialogService {
public:
    struct Hook {
        // The printers reported as installed.
        QStringList printers;
        // Answers the dialog: may set up its printer (range, copies, output file) and returns true
        // for "print", false for "cancel".
        std::function<bool(QPrintDialog& dialog)> answer;
    };

    // The names of the printers installed (or the hook's).
    static QStringList printerNames();
    // Shows the dialog modally (or lets the hook answer it); true when the user chose to print.
    static bool exec(QPrintDialog& dialog);

    // No hook restores the real dialog and the system's printers.
    static void setHook(std::optional<Hook> hook);
};

} // namespace r10::ui
