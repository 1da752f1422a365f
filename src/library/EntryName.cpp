/*
 * Checks names against the library's rules, and makes usable names out of outside ones.
 * entryNameProblem tests the rules in a fixed order and reports the first that fails. fitEntryName
 * rewrites a name toward those rules, then checks the result with entryNameProblem and returns the
 * fallback if it still fails. Byte limits count UTF-8: the check uses QFile::encodeName, the cut
 * uses toUtf8.
 */
#include "library/EntryName.h"

#include "base/NameCompare.h"
#include "library/OrderFile.h"

#include <QFile>

namespace {
const QString kThumbnailSuffix = QStringLiteral(".thb");

// Catches ASCII controls and DEL, and through the Unicode category also controls such as
// 0x80–0x9F.
bool isControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control;
}

qsizetype utf8Size(const QString& text) {
    return text.toUtf8().size();
}

// `text` cut to at most `bytes` bytes of UTF-8, never inside a character or a surrogate pair.
QString cutToBytes(const QString& text, qsizetype bytes) {
    QString cut;
    qsizetype used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate is taken together with the unit after it, so a 4-byte emoji with only 3
        // bytes left is dropped whole, not split.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        const QString character = text.mid(i, pair ? 2 : 1);
        used += utf8Size(character);
        // The first character that does not fit ends the cut; no later, shorter one is added.
        if (used > bytes)
            break;
        cut += character;
        i += pair ? 1 : 0;
    }
    return cut;
}
} // namespace

NameProblem entryNameProblem(const QString& fileName) {
    // "." and ".." count as Empty here, before the leading-dot test could call them Hidden.
    if (fileName.isEmpty() || fileName == u"." || fileName == u"..")
        return NameProblem::Empty;
    // A separator or control character makes the name Forbidden even when it also starts with a
    // dot.
    for (const QChar c : fileName)
        if (c == u'/' || c == u'\\' || isControl(c))
            return NameProblem::Forbidden;
    if (fileName.startsWith(u'.'))
        return NameProblem::Hidden;
    if (sameText(fileName, QString::fromLatin1(OrderFileName)))
        return NameProblem::OrderFile;
    if (fileName.endsWith(kThumbnailSuffix, Qt::CaseInsensitive))
        return NameProblem::Thumbnail;
    if (QFile::encodeName(fileName).size() > LongestEntryNameBytes)
        return NameProblem::TooLong;
    return NameProblem::None;
}

QString fitEntryName(const QString& wanted, bool isFolder, const QString& fallback) {
    QString name;
    for (const QChar c : wanted)
        name += isControl(c) ? QChar(u' ') : c == u'/' || c == u'\\' ? QChar(u'_') : c;
    name = name.trimmed();
    // Dots are stripped after trimming, so a space that followed them stays.
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    if (sameText(name, QString::fromLatin1(OrderFileName)) ||
        name.endsWith(kThumbnailSuffix, Qt::CaseInsensitive))
        name += u'_';
    if (utf8Size(name) > LongestMadeNameBytes) {
        const qsizetype dot = isFolder ? -1 : name.lastIndexOf(u'.');
        // An extension longer than a few characters is no extension worth keeping.
        const QString extension = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
        const QString stem = name.left(name.size() - extension.size());
        // The stem is cut to leave room for the extension. It is trimmed again so a cut does not
        // end in a space.
        name = cutToBytes(stem, LongestMadeNameBytes - utf8Size(extension)).trimmed() + extension;
    }
    return entryNameProblem(name) == NameProblem::None ? name : fallback;
}
