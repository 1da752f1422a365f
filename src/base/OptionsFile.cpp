/*
 * Reads and writes single values of Options.ini through IniDocument. Nothing is cached: every load
 * parses the whole file again, decoded as UTF-16LE. Every save parses it, sets its values and
 * writes the whole document back as UTF-16LE with a mark through replaceFileContents. Loads catch
 * FileError and log it; saves let it reach the caller.
 */
#include "base/OptionsFile.h"

#include "base/IniDocument.h"
#include "base/TextCodec.h"
#include "platform/FileSystem.h"
#include "platform/Logging.h"

namespace {
const QString kSection = QStringLiteral("MainWnd");
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kSearchSection = QStringLiteral("Search");
const QString kShortcut = QStringLiteral("Shortcut");
const QString kInterfaceSection = QStringLiteral("Interface");
const QString kLanguage = QStringLiteral("Language");

// A missing file reads as an empty document, so a save creates the file from nothing. Errors
// reading an existing file propagate.
IniDocument readDocument(const QString& fileName) {
    if (!fileExists(fileName))
        return {};
    return IniDocument::parse(decodeOptionsText(readWholeFile(fileName)));
}

// One value; nullopt when the file does not hold it or cannot be read (said in the log, with
// `otherwise`: what the program does instead).
std::optional<QString> readValue(const QString& fileName, const QString& section,
                                 const QString& key, const char* otherwise) {
    // Checked before the try, so a missing file goes unlogged.
    if (!fileExists(fileName))
        return std::nullopt;
    try {
        return readDocument(fileName).value(section, key);
    } catch (const FileError& error) {
        qCWarning(lcSettings) << "Options.ini not read," << otherwise << ":" << error.what();
        return std::nullopt;
    }
}

// Sets one value, keeping the rest; throws FileError when the file cannot be written.
void writeValue(const QString& fileName, const QString& section, const QString& key,
                const QString& value) {
    IniDocument document = readDocument(fileName);
    document.setValue(section, key, value);
    replaceFileContents(fileName, encodeUtf16LeWithBom(document.serialize()));
}

int integerOrZero(const std::optional<QString>& value) {
    if (!value)
        return 0;
    bool ok = false;
    // Base 10 only: "12" gives 12, "-5" gives -5, and "12px" or "" gives 0.
    const int number = value->toInt(&ok, 10);
    return ok ? number : 0;
}
} // namespace

QString decodeOptionsText(const QByteArray& bytes) {
    // Only the FF FE mark is stripped; anything else, a UTF-8 mark included, is decoded as
    // UTF-16LE.
    return decodeUtf16Le(bytes.startsWith("\xFF\xFE") ? bytes.mid(2) : bytes);
}

void loadBarPlacement(const QString& fileName, BarPlacement& position) {
    if (!fileExists(fileName))
        return;
    IniDocument document;
    try {
        document = readDocument(fileName);
    } catch (const FileError& error) {
        qCWarning(lcSettings) << "Options.ini not read, the bar starts where it starts:"
                              << error.what();
        return; // an unreadable file holds no values
    }
    const auto left = document.value(kSection, kLeft);
    // A Left key marks the position as saved even when its value is not an integer and so reads as
    // 0.
    position.hasSavedPosition = left.has_value();
    if (position.hasSavedPosition)
        position.left = integerOrZero(left);
    // Top is always overwritten once the file is read, with 0 when it is missing; a missing Left
    // leaves left as it was.
    position.top = integerOrZero(document.value(kSection, kTop));
}

void saveBarPlacement(const QString& fileName, int left, int top) {
    // Both values are set in one document and written once, not in two writeValue round trips.
    IniDocument document = readDocument(fileName);
    document.setValue(kSection, kLeft, QString::number(left));
    document.setValue(kSection, kTop, QString::number(top));
    replaceFileContents(fileName, encodeUtf16LeWithBom(document.serialize()));
}

std::optional<QString> loadSearchShortcut(const QString& fileName) {
    return readValue(fileName, kSearchSection, kShortcut, "the search key is the default");
}

void saveSearchShortcut(const QString& fileName, const QString& keys) {
    writeValue(fileName, kSearchSection, kShortcut, keys);
}

std::optional<QString> loadInterfaceLanguage(const QString& fileName) {
    return readValue(fileName, kInterfaceSection, kLanguage, "the locale chooses the language");
}

void saveInterfaceLanguage(const QString& fileName, const QString& language) {
    writeValue(fileName, kInterfaceSection, kLanguage, language);
}
