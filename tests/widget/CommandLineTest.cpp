/*
 * Runs answerCommandLine over a table of argument lists, each prefixed with the program name and
 * with standard output and standard error captured in strings through QTextStream. A case with no
 * exit code expects the program to go on with the given bar command. A case with an exit code
 * expects it to stop: 0 after help or version, 2 after conflicting, unknown or extra arguments.
 * Printed text is checked by its start and by whether anything was printed at all.
 */
#include "app/CommandLine.h"

#include <QTextStream>

#include <gtest/gtest.h>

namespace {
TEST(CommandLine, HelpVersionBarCommandsAndUnknownOptions) {
    const struct {
        QStringList arguments;
        // std::nullopt means the program carries on; any value means it stops with that code.
        std::optional<int> exitCode;
        BarCommand command;
        const char* output; // the start of what is printed on standard output
        const char* errors; // the start of what is printed on standard error
    } cases[] = {
        {{}, std::nullopt, BarCommand::Show, "", ""},
        {{"--show"}, std::nullopt, BarCommand::Show, "", ""},
        {{"--hide"}, std::nullopt, BarCommand::Hide, "", ""},
        {{"--toggle"}, std::nullopt, BarCommand::Toggle, "", ""},
        {{"--quit"}, std::nullopt, BarCommand::Quit, "", ""},
        {{"--search"}, std::nullopt, BarCommand::Search, "", ""},
        {{"--search", "--toggle"},
         2,
         BarCommand::Show,
         "",
         "jolvex：--toggle、--search 不能同时使用。"},
        {{"--quit", "--quit"}, std::nullopt, BarCommand::Quit, "", ""},
        {{"--hide", "--show"}, 2, BarCommand::Show, "", "jolvex：--show、--hide 不能同时使用。"},
        {{"-h"}, 0, BarCommand::Show, "用法：jolvex [选项]\n", ""},
        {{"--help"}, 0, BarCommand::Show, "用法：jolvex [选项]\n", ""},
        {{"-v"}, 0, BarCommand::Show, "Jolvex ", ""},
        {{"--version"}, 0, BarCommand::Show, "Jolvex ", ""},
        {{"--bogus"}, 2, BarCommand::Show, "", "jolvex：不认识的选项“--bogus”。"},
        {{"-x"}, 2, BarCommand::Show, "", "jolvex：不认识的选项“-x”。"},
        {{"somefile"}, 2, BarCommand::Show, "", "jolvex：多余的参数“somefile”。"},
    };
    for (const auto& c : cases) {
        QString output;
        QString errors;
        QTextStream out(&output);
        QTextStream err(&errors);
        // The first list element takes the place of the program name, so the case's own arguments
        // start at the second.
        const CommandLineAnswer answer =
            answerCommandLine(QStringList{"jolvex"} + c.arguments, out, err);
        // The joined arguments are streamed after each expectation so a failure names its case,
        // e.g. "--hide --show".
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(answer.exitCode, c.exitCode) << what;
        // The command is compared only when the program goes on, since a stopping answer acts on
        // no command.
        if (!answer.exitCode) {
            EXPECT_EQ(answer.command, c.command) << what;
        }
        const QString expectedOutput = QString::fromUtf8(c.output);
        const QString expectedErrors = QString::fromUtf8(c.errors);
        // Only the start is fixed: help and version print more after it, e.g. "Jolvex " is
        // followed by the rest of the version line.
        EXPECT_EQ(output.left(expectedOutput.size()), expectedOutput) << what;
        EXPECT_EQ(errors.left(expectedErrors.size()), expectedErrors) << what;
        // An empty expected start matches any text through left(0), so these two lines make an
        // empty expectation mean that nothing was printed.
        EXPECT_EQ(output.isEmpty(), QString::fromUtf8(c.output).isEmpty()) << what;
        EXPECT_EQ(errors.isEmpty(), QString::fromUtf8(c.errors).isEmpty()) << what;
    }
}
} // namespace
