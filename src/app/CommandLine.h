#pragma once

#include <QStringList>

#include <optional>

class QTextStream;

// What the command line asks before anything starts: `-h`/`--help` prints the usage,
// `-v`/`--version` the version; both end the program with 0. An unknown option or a stray
// argument is said on `errors` and ends it with 2. Without either the bar starts (nullopt).
// `arguments` starts with the program's name.
std::optional<int> answerCommandLine(const QStringList& arguments, QTextStream& output,
                                     QTextStream& errors);
