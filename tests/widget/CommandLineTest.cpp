#include "app/CommandLine.h"

#include <QTextStream>

#include <gtest/gtest.h>

namespace {
TEST(CommandLine, HelpVersionAndUnknownOptions) {
    const struct {
        QStringList arguments;
        std::optional<int> exitCode;
        const char* output; // the start of what is printed on standard output
        const char* errors; // the start of what is printed on standard error
    } cases[] = {
        {{}, std::nullopt, "", ""},
        {{"-h"}, 0, "用法：jolvex [选项]\n", ""},
        {{"--help"}, 0, "用法：jolvex [选项]\n", ""},
        {{"-v"}, 0, "Jolvex ", ""},
        {{"--version"}, 0, "Jolvex ", ""},
        {{"--bogus"}, 2, "", "jolvex：不认识的选项“--bogus”。"},
        {{"-x"}, 2, "", "jolvex：不认识的选项“-x”。"},
        {{"somefile"}, 2, "", "jolvex：多余的参数“somefile”。"},
    };
    for (const auto& c : cases) {
        QString output;
        QString errors;
        QTextStream out(&output);
        QTextStream err(&errors);
        const std::optional<int> exitCode =
            answerCommandLine(QStringList{"jolvex"} + c.arguments, out, err);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(exitCode, c.exitCode) << what;
        const QString expectedOutput = QString::fromUtf8(c.output);
        const QString expectedErrors = QString::fromUtf8(c.errors);
        EXPECT_EQ(output.left(expectedOutput.size()), expectedOutput) << what;
        EXPECT_EQ(errors.left(expectedErrors.size()), expectedErrors) << what;
        EXPECT_EQ(output.isEmpty(), QString::fromUtf8(c.output).isEmpty()) << what;
        EXPECT_EQ(errors.isEmpty(), QString::fromUtf8(c.errors).isEmpty()) << what;
    }
}
} // namespace
