/*
 * Parses the arguments once, before anything starts, and decides whether the program exits or goes
 * on. After a successful parse, help wins over version, and either ends the program with 0.
 * Unknown options, positional arguments and more than one bar command are written to errors and
 * end it with 2. Otherwise the one bar command given, or Show, is returned with no exit code.
 */
#include "app/CommandLine.h"

#include "base/Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {
// This file's texts, found by lupdate and translated under the context "CommandLine".
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// Exit status of a command line that cannot be understood, as coreutils and getopt programs do.
constexpr int kUsageError = 2;

QString usage() {
    return Texts::tr("用法：jolvex [选项]\n"
                     "启动表情工具条；再次启动时显示已运行的工具条。\n"
                     "\n"
                     "选项：\n"
                     "  --show         显示已运行的工具条（没有运行时启动它）\n"
                     "  --hide         隐藏已运行的工具条\n"
                     "  --toggle       显示或隐藏已运行的工具条（没有运行时启动它）\n"
                     "  --quit         退出已运行的 Jolvex\n"
                     "  --search       打开搜索（没有运行时先启动 Jolvex）\n"
                     "  -h, --help     显示这段说明\n"
                     "  -v, --version  显示版本\n");
}
} // namespace

CommandLineAnswer answerCommandLine(const QStringList& arguments, QTextStream& output,
                                    QTextStream& errors) {
    QCommandLineParser parser;
    // In this mode a single-dash word such as -show is read as --show rather than as the letters
    // s, h, o, w.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    const std::pair<BarCommand, QCommandLineOption> barCommands[] = {
        {BarCommand::Show, QCommandLineOption(QStringLiteral("show"))},
        {BarCommand::Hide, QCommandLineOption(QStringLiteral("hide"))},
        {BarCommand::Toggle, QCommandLineOption(QStringLiteral("toggle"))},
        {BarCommand::Quit, QCommandLineOption(QStringLiteral("quit"))},
        {BarCommand::Search, QCommandLineOption(QStringLiteral("search"))},
    };
    for (const auto& [command, option] : barCommands)
        parser.addOption(option);
    // Parsing fails on an unknown option; unknownOptionNames gives the names without their dashes.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        const QString option = unknown.isEmpty() ? QString() : unknown.first();
        // A one-letter name gets one dash back and a longer one gets two: -x is reported as -x,
        // and -foo or --foo as --foo.
        errors << Texts::tr("jolvex：不认识的选项“%1”。用 jolvex --help 查看用法。\n")
                      .arg(option.size() == 1 ? QLatin1Char('-') + option
                                              : QStringLiteral("--") + option);
        errors.flush();
        return {kUsageError};
    }
    // Help is checked before version, so jolvex -h -v prints only the usage.
    if (parser.isSet(help)) {
        output << usage();
        output.flush();
        return {0};
    }
    if (parser.isSet(version)) {
        output << QStringLiteral("Jolvex %1\n").arg(QString::fromLatin1(ProgramVersion));
        output.flush();
        return {0};
    }
    // parse takes the first argument as the program's name, so only arguments after it count:
    // jolvex foo reports foo.
    if (!parser.positionalArguments().isEmpty()) {
        errors << Texts::tr("jolvex：多余的参数“%1”。用 jolvex --help 查看用法。\n")
                      .arg(parser.positionalArguments().first());
        errors.flush();
        return {kUsageError};
    }
    // exitCode stays nullopt, telling the caller to go on, and command stays Show when no bar
    // option is set.
    CommandLineAnswer answer;
    QStringList given;
    // Each set option is collected so that several can be named together. An option given twice,
    // as in --show --show, counts once because each option is checked once.
    for (const auto& [command, option] : barCommands) {
        if (!parser.isSet(option))
            continue;
        answer.command = command;
        given << QStringLiteral("--") + option.names().first();
    }
    // jolvex --show --hide names both options, joined by the translatable separator, and exits
    // with 2.
    if (given.size() > 1) {
        errors << Texts::tr("jolvex：%1 不能同时使用。用 jolvex --help 查看用法。\n")
                      .arg(given.join(
                          //: What lists the options named in the message above.
                          Texts::tr("、")));
        errors.flush();
        return {kUsageError};
    }
    return answer;
}
