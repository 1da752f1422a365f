/*
 * Runs the program under test as a child process inside a fresh temporary folder and prepares the
 * files it reads there. The constructor copies the built binary in when no installed program is
 * given, and makes the config and home folders. Write, MakeFolder, WriteOptions and
 * InstallFakeBrowser fill the folder before Start. Environment stacks the session's variables,
 * then folder-local XDG, HOME and PATH entries, then the overrides, and Start reads it each time,
 * so overrides must be set before Start. The child's output is merged into one channel and
 * gathered by Output.
 */
#include "JolvexRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Anchored at both ends, so only a window titled exactly like this matches.
const QString kBarTitle = QStringLiteral("^Jolvex 1\\.3$");
}

JolvexRun::JolvexRun(const XSession& session, const QString& installedProgram)
    : session_(session), program_(installedProgram) {
    if (program_.isEmpty()) {
        program_ = Folder() + "/jolvex";
        QFile::copy(QStringLiteral(JOLVEX_BINARY), program_);
    }
    // The settings store gets its folder before the first start.
    QDir().mkpath(ConfigHome());
    QDir().mkpath(Folder() + "/home");
}

// Runs before the members are destroyed, so a child still running is killed before the temporary
// folder is removed.
JolvexRun::~JolvexRun() {
    if (IsRunning()) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

void JolvexRun::Write(const QString& relative, const QByteArray& bytes) {
    const QString path = Folder() + "/" + relative;
    // Creates the parent folders first, so nested paths such as 数据/文字/晚安.txt work on an empty
    // folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A file that cannot be opened is skipped without any report.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void JolvexRun::MakeFolder(const QString& relative) {
    QDir().mkpath(Folder() + "/" + relative);
}

void JolvexRun::WriteOptions(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    // Each UTF-16 code unit goes out low byte first; for example 'A' (0x0041) becomes 41 00.
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    Write("Options.ini", bytes);
}

void JolvexRun::InstallFakeBrowser() {
    const QString script = Folder() + "/bin/xdg-open";
    // The script appends its first argument as one line to OpenedFile().
    Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + OpenedFile().toUtf8() + "'\n");
    // Without the owner's execute bit the shell would not run the script found through PATH.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QProcessEnvironment JolvexRun::Environment() const {
    QProcessEnvironment environment = session_.Environment();
    environment.insert("XDG_CONFIG_HOME", ConfigHome());
    environment.insert("XDG_CACHE_HOME", Folder() + "/cache");
    environment.insert("HOME", Folder() + "/home");
    // Prepending the folder's bin makes the fake xdg-open win over any system one.
    environment.insert("PATH", Folder() + "/bin:" + environment.value("PATH"));
    // The program speaks the language of the user's locale; the tests read its Chinese texts,
    // whatever the machine's locale is. LANGUAGE comes before LANG.
    environment.insert("LANGUAGE", "zh_CN");
    // Inserted last, so an override replaces any value set above, LANGUAGE and PATH included.
    for (auto it = overrides_.cbegin(); it != overrides_.cend(); ++it)
        environment.insert(it.key(), it.value());
    return environment;
}

bool JolvexRun::Start(const QStringList& arguments) {
    // Each start makes a new QProcess; output_ keeps what earlier runs wrote.
    process_ = std::make_unique<QProcess>();
    process_->setProcessEnvironment(Environment());
    process_->setWorkingDirectory(Folder() + "/home");
    // The program never waits for input.
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(program_, arguments);
    return process_->waitForStarted(10000);
}

QString JolvexRun::WaitForBar(int timeoutMs) const {
    return session_.WaitForWindow(kBarTitle, timeoutMs);
}

QRect JolvexRun::BarGeometry() const {
    const QString bar = WaitForBar();
    return bar.isEmpty() ? QRect() : session_.Geometry(bar);
}

bool JolvexRun::WaitForExit(int timeoutMs) {
    // Returns true when nothing was ever started.
    return !process_ || process_->waitForFinished(timeoutMs);
}

bool JolvexRun::EndedCleanly() const {
    return process_ && process_->state() == QProcess::NotRunning &&
           process_->exitStatus() == QProcess::NormalExit && process_->exitCode() == 0;
}

QString JolvexRun::Output() const {
    // readAll drains the buffer, so the text is added to output_ to keep it across calls.
    if (process_)
        output_ += QString::fromUtf8(process_->readAll());
    return output_;
}
