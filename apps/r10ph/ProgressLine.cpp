/*
 * Keeps one line of standard error up to date: show(), finish() and clear() draw through
 * replaceLine(), and m_shownLength carries the length on screen from one call to the next.
 */
#include "ProgressLine.h"

#include "Console.h"
#include "platform/os/Console.h"

namespace r10::app {

namespace {

constexpr qint64 RefreshMs = 100;

} // namespace

ProgressLine::ProgressLine()
    : m_terminal(os::isTerminal(os::StandardStream::Error)) {}

ProgressLine::~ProgressLine() {
    if (m_shownLength > 0)
        err() << Qt::endl;
}

void ProgressLine::show(const QString& text) {
    // An invalid timer lets the first text, and the first after finish(), appear at once.
    if (!m_terminal || (m_sinceShown.isValid() && m_sinceShown.elapsed() < RefreshMs))
        return;
    m_sinceShown.start();
    replaceLine(text);
    err() << Qt::flush;
}

void ProgressLine::finish(const QString& text) {
    replaceLine(text);
    err() << Qt::endl;
    m_shownLength = 0;
    m_sinceShown.invalidate();
}

void ProgressLine::clear() {
    if (m_shownLength == 0)
        return;
    replaceLine({});
    err() << QLatin1Char('\r') << Qt::flush;
    m_shownLength = 0;
}

// Padding blanks the old tail: after 20 characters, a text of 15 gets 5 spaces.
void ProgressLine::replaceLine(const QString& text) {
    if (m_terminal)
        err() << QLatin1Char('\r') << text.leftJustified(m_shownLength);
    else
        err() << text;
    m_shownLength = m_terminal ? text.size() : 0;
}

QString pagesText(int pages) {
    return pages == 1 ? QStringLiteral("1 página") : QStringLiteral("%1 páginas").arg(pages);
}

QString writtenText(const QString& path, const QString& count) {
    return QStringLiteral("Relatório gravado em %1 (%2).").arg(path, count);
}

} // namespace r10::app
