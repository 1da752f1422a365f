#pragma once

#include "app/BarCommand.h"

#include <QStringList>

#include <optional>

class QTextStream;

// What the command line asks before anything starts.
struct CommandLineAnswer {
    // `-h`/`--help` prints the usage, `-v`/`--version` the version; both end the program with
    // 0. An unknown option, a stray argument or two commands for the bar are said on `errors`
    // and end it with 2. Otherwise nullopt: the program goes on.
    std::optional<int> exitCode;
    // What to ask of the bar (`--show`, `--hide`, `--toggle`, `--quit`, `--search`; Show
    // without one).
    BarCommand command = BarCommand::Show;
};
// `arguments` starts with the program's name.
CommandLineAnswer answerCommandLine(const QStringList& arguments, QTextStream& output,
                                    QTextStream& errors);
