#pragma once

#include <QElapsedTimer>
#include <QString>

namespace r10::app {

// The progress of the program's long steps, on standard error. On a terminal one line rewritten in
// place (at most ten times a second); elsewhere, as in a script's log, only the line that ends each
// step.
class ProgressLine {
public:
    ProgressLine();
    // Leaves the terminal on a fresh line when a step ends without finish() (an error).
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // How the step is going; shown on a terminal only.
    void show(const QString& text);
    // Ends the step with text on a line of its own.
    void finish(const QString& text);
    // Clears the terminal's line, for output that follows on standard output.
    void clear();

private:
    void replaceLine(const QString& text);

    bool m_terminal;
    QElapsedTimer m_sinceShown;
    qsizetype m_shownLength = 0; // characters of the line shown, 0 when none is
};

// "1 página" or "N páginas".
QString pagesText(int pages);
// "Relatório gravado em PATH (COUNT)." — what an output wrote, as its last line.
QString writtenText(const QString& path, const QString& count);

} // namespace r10::app
