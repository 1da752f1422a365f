#include "app/CommandLine.h"

#include "base/Version.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {
// Exit status of a command line that cannot be understood, as coreutils and getopt programs do.
constexpr int kUsageError = 2;

QString usage() {
    return QStringLiteral("用法：jolvex [选项]\n"
                          "启动表情工具条；再次启动时显示已运行的工具条。\n"
                          "\n"
                          "选项：\n"
                          "  -h, --help     显示这段说明\n"
                          "  -v, --version  显示版本\n");
}
} // namespace

std::optional<int> answerCommandLine(const QStringList& arguments, QTextStream& output,
                                     QTextStream& errors) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        const QString option = unknown.isEmpty() ? QString() : unknown.first();
        errors << QStringLiteral("jolvex：不认识的选项“%1”。用 jolvex --help 查看用法。\n")
                      .arg(option.size() == 1 ? QLatin1Char('-') + option
                                              : QStringLiteral("--") + option);
        errors.flush();
        return kUsageError;
    }
    if (parser.isSet(help)) {
        output << usage();
        output.flush();
        return 0;
    }
    if (parser.isSet(version)) {
        output << QStringLiteral("Jolvex %1\n").arg(QString::fromLatin1(ProgramVersion));
        output.flush();
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        errors << QStringLiteral("jolvex：多余的参数“%1”。用 jolvex --help 查看用法。\n")
                      .arg(parser.positionalArguments().first());
        errors.flush();
        return kUsageError;
    }
    return std::nullopt;
}
