#pragma once

#include "CommandLine.h"

#include <QList>
#include <QString>

namespace r10::app {

// One r10ph command: the words that call it, a line for the command list, its options, and what
// it does. A command source file offers its commands through a function listed in main.cpp;
// adding a command or an option is a change to that file alone.
struct Command {
    QString words;    // after "r10ph": "report", "db demo"
    QString summary;  // one Portuguese line for "r10ph --help"
    bool gui = false; // lays out or paints pages, which takes a QGuiApplication
    void (*declare)(CommandLine& line) = nullptr;
    // Runs with the parsed options; returns the exit status. Errors are thrown (UsageError for a
    // wrong call, r10::Error for a failure).
    int (*run)(const CommandLine& line) = nullptr;
};

QList<Command> dbCommands();
QList<Command> reportCommands();
QList<Command> summaryCommands();

} // namespace r10::app
