#include "import/SevenZip.h"

#include "base/NameCompare.h"
#include "platform/FileSystem.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
// 7z's closing counters ("Size:       0", "Compressed: 0"), which say nothing about a failure.
bool isCounterLine(const QString& line) {
    static const QRegularExpression counter(
        QStringLiteral("^(Files|Folders|Size|Compressed|Errors|Warnings|Sub items Errors|"
                       "Archives|Archives with Errors|OK archives|Can't open as archive|"
                       "Open Errors|Everything is Ok)\\b"));
    return counter.match(line).hasMatch();
}

// What 7z says when the bytes are no archive it can read, or are cut or damaged.
bool saysDamaged(const QString& text) {
    static const QRegularExpression damaged(
        QStringLiteral("Can ?not open the file as archive|Can't open as archive|"
                       "Is not archive|Unexpected end of (archive|data)|Headers Error|"
                       "Data Error|CRC Failed|There are data after the end"),
        QRegularExpression::CaseInsensitiveOption);
    return damaged.match(text).hasMatch();
}
} // namespace

QString describeSevenZipFailure(const QByteArray& output, int exitCode,
                                const QString& packageName) {
    QStringList lines;
    for (const QByteArray& line : output.split('\n'))
        if (!line.trimmed().isEmpty())
            lines << QString::fromLocal8Bit(line.trimmed());
    // 7z writes its reason as "ERROR: <name>" with the reason on the next line, or
    // "ERROR: <reason> : <name>" on one.
    QStringList reasons;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(QStringLiteral("ERROR:")))
            continue;
        QString reason = lines[i];
        if (i + 1 < lines.size() && !isCounterLine(lines[i + 1]) &&
            !lines[i + 1].startsWith(QStringLiteral("ERROR:")))
            reason += u' ' + lines[++i];
        if (!reasons.contains(reason))
            reasons << reason;
    }
    if (reasons.isEmpty()) {
        QStringList told;
        for (const QString& line : lines)
            if (!isCounterLine(line))
                told << line;
        reasons = told.mid(std::max<qsizetype>(0, told.size() - 2));
    }
    const QString why = reasons.join(u' ');
    if (saysDamaged(QString::fromLocal8Bit(output)))
        return QStringLiteral("\"%1\" 已损坏，或者不是QQ表情文件。\n7z：%2").arg(packageName, why);
    return QStringLiteral("7z 报告错误（退出代码 %1）：%2").arg(exitCode).arg(why);
}

QString findSevenZip(const QString& exeDir) {
    const QFileInfo beside(exeDir + executableFileName(QStringLiteral("7z")));
    if (beside.isFile() && beside.isExecutable())
        return beside.filePath();
    // 7za reads 7z and zip archives only, not the compound files that packages are.
    for (const char* name : {"7z", "7zz"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

ExtractResult extractPackage(const QString& sevenZip, const QString& package,
                             const QString& outputFolder, const QStringList& exclusions,
                             const std::function<void(int percent)>& progressed) {
    // 7z expands * and ? in the archive's name itself: such a package is read from a copy
    // under a plain name.
    QTemporaryDir plainCopy;
    QString archive = package;
    const QString name = package.mid(package.lastIndexOf(PathSeparator) + 1);
    if (name.contains(u'*') || name.contains(u'?')) {
        archive = plainCopy.filePath(QStringLiteral("package"));
        if (!plainCopy.isValid() || !QFile::copy(package, archive))
            return {false, QStringLiteral("无法读取文件 \"%1\"。").arg(package)};
    }
    // Messages and errors on the standard output, where a failure is read from; the progress
    // ("45%" between backspaces) alone on the standard error.
    QStringList arguments{QStringLiteral("x"),
                          QStringLiteral("-aoa"),
                          QStringLiteral("-bsp2"),
                          QStringLiteral("-bse1"),
                          QStringLiteral("-spod"),
                          QStringLiteral("-ssc-"),
                          QStringLiteral("-o") + outputFolder};
    for (const QString& pattern : exclusions)
        arguments << QStringLiteral("-x!") + pattern;
    arguments << QStringLiteral("-r") << QStringLiteral("--") << archive;

    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    QByteArray output;
    QByteArray progress;
    int told = -1;
    QEventLoop waiting;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] {
        output += process.readAllStandardOutput();
        output = output.right(4096); // only the end is told
    });
    QObject::connect(&process, &QProcess::readyReadStandardError, [&] {
        progress += process.readAllStandardError();
        static const QRegularExpression percent(QStringLiteral("(\\d{1,3})%"));
        int latest = -1;
        for (auto it = percent.globalMatch(QString::fromLatin1(progress)); it.hasNext();)
            latest = it.next().captured(1).toInt();
        progress = progress.right(64); // a number cut in two is read whole next time
        if (latest > told && latest <= 100) {
            told = latest;
            if (progressed)
                progressed(latest);
        }
    });
    QObject::connect(&process, &QProcess::finished, &waiting, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &waiting,
                     [&](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             waiting.quit();
                     });
    process.start(sevenZip, arguments);
    if (process.state() != QProcess::NotRunning)
        waiting.exec(QEventLoop::ExcludeUserInputEvents);
    if (process.error() == QProcess::FailedToStart)
        return {false, QStringLiteral("无法启动 %1。").arg(sevenZip)};
    output += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit)
        return {false, QStringLiteral("7z 意外结束。")};
    if (process.exitCode() != 0)
        return {false, describeSevenZipFailure(output, process.exitCode(), nodeName(package))};
    return {true, {}};
}
