#include "import/SevenZip.h"

#include "base/NameCompare.h"
#include "platform/FileSystem.h"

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
        return SevenZipExtraction::tr("\"%1\" 已损坏，或者不是QQ表情文件。\n7z：%2")
            .arg(packageName, why);
    return SevenZipExtraction::tr("7z 报告错误（退出代码 %1）：%2").arg(exitCode).arg(why);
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

SevenZipExtraction::SevenZipExtraction(std::function<void(int percent)> progressed,
                                       std::function<void(const ExtractResult&)> finished)
    : progressed_(std::move(progressed)), finished_(std::move(finished)) {
    process_.setStandardInputFile(QProcess::nullDevice());
    connect(&process_, &QProcess::readyReadStandardOutput, this, [this] {
        output_ += process_.readAllStandardOutput();
        output_ = output_.right(4096); // only the end is told
    });
    connect(&process_, &QProcess::readyReadStandardError, this, &SevenZipExtraction::readProgress);
    connect(&process_, &QProcess::finished, this, &SevenZipExtraction::end);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish({false, tr("无法启动 %1。").arg(sevenZip_)});
    });
}

SevenZipExtraction::~SevenZipExtraction() {
    done_ = true; // nothing is told from here on
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

void SevenZipExtraction::start(const QString& sevenZip, const QString& package,
                               const QString& outputFolder, const QStringList& exclusions) {
    sevenZip_ = sevenZip;
    packageName_ = nodeName(package);
    // 7z expands * and ? in the archive's name itself: such a package is read from a copy
    // under a plain name.
    QString archive = package;
    if (packageName_.contains(u'*') || packageName_.contains(u'?')) {
        plainCopy_ = std::make_unique<QTemporaryDir>();
        archive = plainCopy_->filePath(QStringLiteral("package"));
        if (!plainCopy_->isValid() || !QFile::copy(package, archive)) {
            const QString why = tr("无法读取文件 \"%1\"。").arg(package);
            QMetaObject::invokeMethod(
                this,
                [this, why] {
                    finish({false, why});
                },
                Qt::QueuedConnection);
            return;
        }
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
    process_.start(sevenZip, arguments);
}

void SevenZipExtraction::readProgress() {
    progress_ += process_.readAllStandardError();
    static const QRegularExpression percent(QStringLiteral("(\\d{1,3})%"));
    int latest = -1;
    for (auto it = percent.globalMatch(QString::fromLatin1(progress_)); it.hasNext();)
        latest = it.next().captured(1).toInt();
    progress_ = progress_.right(64); // a number cut in two is read whole next time
    if (latest > told_ && latest <= 100) {
        told_ = latest;
        if (progressed_ && !done_)
            progressed_(latest);
    }
}

void SevenZipExtraction::end() {
    output_ += process_.readAllStandardOutput();
    if (process_.exitStatus() != QProcess::NormalExit)
        finish({false, tr("7z 意外结束。")});
    else if (process_.exitCode() != 0)
        finish({false, describeSevenZipFailure(output_, process_.exitCode(), packageName_)});
    else
        finish({true, {}});
}

void SevenZipExtraction::finish(const ExtractResult& result) {
    if (done_)
        return;
    done_ = true;
    plainCopy_.reset();
    if (finished_)
        finished_(result);
}
