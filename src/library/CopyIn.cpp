#include "library/CopyIn.h"

#include "base/FileRoutines.h"
#include "base/NameCompare.h"
#include "library/EntryDrop.h"
#include "library/EntryName.h"
#include "library/FolderScan.h"
#include "library/LibraryNode.h"
#include "library/OrderFile.h"
#include "picture/ForeignPicture.h"
#include "picture/Picture.h"
#include "platform/FileSystem.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
// This file's texts, found by lupdate and translated under the context "CopyIn".
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(CopyIn)
};

// A picture is told by its first bytes; this many are enough for every kind.
constexpr qint64 kSniffBytes = 32;

bool isSnippetName(const QString& name) {
    return sameText(extractExtension(name), QStringLiteral(".TXT"));
}

QByteArray firstBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(kSniffBytes);
}

// `name` with the extension of a picture of `kind` (kept when it already means that kind).
QString withPictureExtension(const QString& name, PictureKind kind) {
    if (pictureKindOf(name) == kind)
        return name;
    const QString extension = extractExtension(name);
    const QString stem =
        isPictureFormatExtension(extension) ? name.left(name.size() - extension.size()) : name;
    return stem + pictureExtension(kind);
}

// A usable entry name for a picture of `kind` that came in as `name`.
QString fitPictureName(const QString& name, PictureKind kind) {
    return fitEntryName(withPictureExtension(name, kind), false,
                        Texts::tr("图片") + pictureExtension(kind));
}

// A copy under way: its control, and the bytes copied before the file now being copied.
struct CopyRun {
    const CopyInControl& control;
    qint64 total = 0;
    qint64 done = 0;

    bool stopRequested() const { return control.stop && control.stop->load(); }
    void tell(qint64 copied) const {
        if (control.progress)
            control.progress(copied, total);
    }
};

// The bytes of the regular files among `sources` and inside its folders, links left out.
qint64 bytesToCopy(const QStringList& sources) {
    qint64 total = 0;
    for (const QString& source : sources) {
        const QFileInfo info(source);
        if (info.isSymLink())
            continue;
        if (info.isFile()) {
            total += info.size();
        } else if (info.isDir()) {
            QStringList inside;
            for (const DirEntry& entry : listFolder(source))
                if (entry.name != u"." && entry.name != u".." && !entry.link)
                    inside << source + PathSeparator + entry.name;
            total += bytesToCopy(inside);
        }
    }
    return total;
}

// Writes `bytes` as a new file named `name` (numbered when taken) in `folder`.
bool writeCopy(const QString& folder, const QString& name, const QByteArray& bytes,
               QString* copiedAs, CopyInReport& report) {
    const FileOutcome written = writeNewFile(folder + PathSeparator + name, bytes);
    if (!written.done()) {
        report.error = written.error;
        return false;
    }
    if (copiedAs)
        *copiedAs = nodeName(written.path);
    return true;
}

// Copies one plain file, or refuses it; false when the copy failed (`report.error` says why)
// or was stopped (`report.stopped`).
bool copyFile(const QString& source, const QString& folder, QString* copiedAs, CopyInReport& report,
              CopyRun& run) {
    if (run.stopRequested()) {
        report.stopped = true;
        return false;
    }
    const QString name = nodeName(source);
    const qint64 size = QFileInfo(source).size();
    QString targetName;
    if (isSnippetName(name)) {
        targetName = fitEntryName(name, false, Texts::tr("文本") + QStringLiteral(".txt"));
    } else {
        const PictureKind kind = pictureKindOfBytes(firstBytes(source));
        if (kind == PictureKind::None) {
            // WebP and other formats Qt's plugins read come in as PNG.
            const QByteArray png = foreignPictureFileAsPng(source);
            run.done += size;
            run.tell(run.done);
            if (png.isEmpty()) {
                report.refused << name;
                return true;
            }
            return writeCopy(folder, fitPictureName(name, PictureKind::Png), png, copiedAs, report);
        }
        targetName = fitPictureName(name, kind);
    }
    const FileOutcome copied =
        copyToNewFile(source, folder + PathSeparator + targetName, [&](qint64 written) {
            run.tell(run.done + written);
            return !run.stopRequested();
        });
    run.done += size;
    if (!copied.done()) {
        report.error = copied.error;
        report.stopped = !copied.error;
        return false;
    }
    if (copiedAs)
        *copiedAs = nodeName(copied.path);
    return true;
}

// Copies a folder with the pictures, snippets and folders inside it.
bool copyFolder(const QString& source, const QString& folder, QString* copiedAs,
                CopyInReport& report, CopyRun& run) {
    const QString name = fitEntryName(nodeName(source), true, Texts::tr("文件夹"));
    const FileOutcome made = makeNewFolder(folder + PathSeparator + name);
    if (!made.done()) {
        report.error = made.error;
        return false;
    }
    const QString& madeAt = made.path;
    if (copiedAs)
        *copiedAs = nodeName(madeAt);
    for (const DirEntry& entry : listFolder(source)) {
        if (entry.name == u"." || entry.name == u"..")
            continue;
        const QString inside = source + PathSeparator + entry.name;
        if (entry.link || (entry.type != EntryType::File && entry.type != EntryType::Folder)) {
            report.refused << entry.name;
            continue;
        }
        const bool copied = entry.type == EntryType::Folder
                                ? copyFolder(inside, madeAt, nullptr, report, run)
                                : copyFile(inside, madeAt, nullptr, report, run);
        if (!copied)
            return false;
    }
    return true;
}

// The folder's Order.ini puts what was added in front of `before`, or at the end.
void listNewEntries(LibraryNode* folder, LibraryNode* before, CopyInReport& report) {
    if (report.added.isEmpty())
        return;
    try {
        saveOrderFile(folder, before ? before->index() : -1, report.added);
    } catch (const FileError& error) {
        if (!report.error)
            report.error = error;
    }
}
} // namespace

CopyInReport copyFilesInto(const QStringList& sources, const QString& target,
                           const CopyInControl& control) {
    CopyInReport report;
    CopyRun run{control, control.progress ? bytesToCopy(sources) : 0};
    for (const QString& source : sources) {
        const QFileInfo info(source);
        if (info.isSymLink() || !info.exists()) {
            report.refused << nodeName(source);
            continue;
        }
        QString copiedAs;
        bool copied = true;
        if (info.isDir()) {
            // A folder copied into itself would copy its own copy, without end.
            if (isSameOrInside(target, QDir::cleanPath(source))) {
                report.refused << nodeName(source);
                continue;
            }
            copied = copyFolder(source, target, &copiedAs, report, run);
        } else if (info.isFile()) {
            copied = copyFile(source, target, &copiedAs, report, run);
        } else {
            report.refused << nodeName(source);
            continue;
        }
        // A folder stopped or failed half way stays with what it holds.
        if (!copiedAs.isEmpty())
            report.added << copiedAs;
        if (!copied)
            break;
    }
    return report;
}

CopyInReport copyIntoFolder(const QStringList& sources, LibraryNode* folder, LibraryNode* before) {
    CopyInReport report = copyFilesInto(sources, folder->path());
    listNewEntries(folder, before, report);
    return report;
}

void listCopiedEntries(const QString& folderPath, const QString& beforeName, CopyInReport& report) {
    if (report.added.isEmpty())
        return;
    // The folder as it is now, without the new entries, which go where they were dropped.
    LibraryNode folder(nodeName(folderPath), folderPath, NodeKind::Folder);
    try {
        loadFolderItems(&folder);
    } catch (const FileError& error) {
        if (!report.error)
            report.error = error;
    }
    for (int i = folder.childCount() - 1; i >= 0; --i)
        if (report.added.contains(nodeName(folder.child(i)->path())))
            folder.removeChild(i);
    LibraryNode* before = beforeName.isEmpty()
                              ? nullptr
                              : folder.childWithPath(folderPath + PathSeparator + beforeName);
    listNewEntries(&folder, before, report);
}

CopyInReport addPictureFile(const QByteArray& bytes, const QString& name, LibraryNode* folder,
                            LibraryNode* before) {
    CopyInReport report = writePictureFile(bytes, name, folder->path());
    listNewEntries(folder, before, report);
    return report;
}

CopyInReport writePictureFile(const QByteArray& bytes, const QString& name,
                              const QString& folderPath) {
    CopyInReport report;
    PictureKind kind = pictureKindOfBytes(bytes);
    const QByteArray png = kind == PictureKind::None ? foreignPictureAsPng(bytes) : QByteArray();
    if (!png.isEmpty())
        kind = PictureKind::Png; // WebP and other formats Qt's plugins read
    if (kind == PictureKind::None) {
        report.refused << name;
        return report;
    }
    const FileOutcome written = writeNewFile(
        folderPath + PathSeparator + fitPictureName(name, kind), png.isEmpty() ? bytes : png);
    if (written.done())
        report.added << nodeName(written.path);
    report.error = written.error;
    return report;
}

QString snippetName(const QString& text) {
    constexpr int kLongest = 16;
    QString name;
    for (const QChar c : text.simplified()) {
        if (name.size() == kLongest)
            break;
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            continue;
        name += c;
    }
    name = name.trimmed();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return isSafeFileName(name) ? name : Texts::tr("文本");
}

CopyInReport addSnippetFile(const QString& text, LibraryNode* folder) {
    CopyInReport report;
    const FileOutcome written = writeNewFile(
        folder->path() + PathSeparator + snippetName(text) + QStringLiteral(".txt"), text.toUtf8());
    if (written.done())
        report.added << nodeName(written.path);
    report.error = written.error;
    listNewEntries(folder, nullptr, report);
    return report;
}

QString droppedPictureName(const QString& url, const QDateTime& now) {
    const QUrl parsed(url);
    const QString scheme = parsed.scheme().toLower();
    // The last part of the path as it stands, decoded on its own: an encoded slash in it is no
    // separator but makes the name unusable.
    const QString encoded = parsed.path(QUrl::FullyEncoded);
    const QString last =
        QUrl::fromPercentEncoding(encoded.mid(encoded.lastIndexOf(u'/') + 1).toUtf8()).trimmed();
    const bool webOrFile =
        scheme == u"http" || scheme == u"https" || scheme == u"file" || scheme == u"ftp";
    const bool usable = webOrFile && isSafeFileName(last) && !last.startsWith(u'.');
    if (usable)
        return last;
    return Texts::tr("图片 %1").arg(now.toString(QStringLiteral("yyyy-MM-dd HHmmss")));
}
