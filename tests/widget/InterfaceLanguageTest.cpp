// The interface's language: which one a user gets, the English translation built into the
// program, and the translation file kept in step with the program's texts.
#include "app/InterfaceLanguage.h"
#include "app/CommandLine.h"
#include "platform/FileError.h"
#include "support/TempTree.h"
#include "ui/ErrorText.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <QXmlStreamReader>

#include <vector>

#include <gtest/gtest.h>

namespace {
// Path of the English translation source inside the source tree, fixed at build time through
// JOLVEX_SOURCE_DIR.
const QString kTranslationFile = QStringLiteral(JOLVEX_SOURCE_DIR "/translations/jolvex_en.ts");

// The saved choice wins. It is compared ignoring surrounding spaces, letter case, and _ versus -,
// so " ZH_cn " means Chinese. An empty or unknown saved value falls back to the UI languages in
// order, and the first one the program has is used: "de-DE, zh-CN" gives Chinese, and zh-Hant-TW
// counts as Chinese. When none is known, English is used.
TEST(InterfaceLanguage, OptionsChoiceFirstThenTheUsersLanguagesThenEnglish) {
    const struct {
        std::optional<QString> saved;
        QStringList uiLanguages;
        InterfaceLanguage expected;
    } cases[] = {
        {std::nullopt, {"zh-CN"}, InterfaceLanguage::Chinese},
        {std::nullopt, {"zh-Hant-TW", "en-US"}, InterfaceLanguage::Chinese},
        {std::nullopt, {"en-US", "zh-CN"}, InterfaceLanguage::English},
        {std::nullopt, {"de-DE", "zh-CN"}, InterfaceLanguage::Chinese}, // the first one it has
        {std::nullopt, {"de-DE"}, InterfaceLanguage::English},
        {std::nullopt, {"C"}, InterfaceLanguage::English},
        {std::nullopt, {}, InterfaceLanguage::English},
        {QString("en"), {"zh-CN"}, InterfaceLanguage::English},
        {QString(" ZH_cn "), {"en-US"}, InterfaceLanguage::Chinese},
        {QString(""), {"zh_CN"}, InterfaceLanguage::Chinese},    // empty: the locale's
        {QString("tlh"), {"zh-CN"}, InterfaceLanguage::Chinese}, // one it does not have
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseInterfaceLanguage(c.saved, c.uiLanguages), c.expected)
            << c.saved.value_or("(none)").toStdString() << " "
            << c.uiLanguages.join(',').toStdString();
}

// For English, guideIn picks index.en.html beside the given guide only once that file exists; for
// Chinese it always keeps the given path.
TEST(InterfaceLanguage, TheEnglishGuideOnlyWhereItIsThere) {
    TempTree tree;
    const QString chinese = tree.Write("help/index.html", "<html/>");
    EXPECT_EQ(guideIn(InterfaceLanguage::English, chinese), chinese);
    const QString english = tree.Write("help/index.en.html", "<html/>");
    EXPECT_EQ(guideIn(InterfaceLanguage::English, chinese), english);
    EXPECT_EQ(guideIn(InterfaceLanguage::Chinese, chinese), chinese);
}

// Runs the command-line handler with "jolvex" as the program name and returns only what it wrote
// to the error stream; the normal output is dropped.
QString commandLineErrors(const QStringList& arguments) {
    QString output;
    QString errors;
    QTextStream out(&output);
    QTextStream err(&errors);
    answerCommandLine(QStringList{"jolvex"} + arguments, out, err);
    return errors;
}

// English holds only while the InterfaceTranslation object lives. Inside the block, command-line
// errors, file errors and counted texts come out in English, and after the closing brace the same
// calls give the source Chinese again. For %n, 1 picks the "item … stays" form and 3 picks "items
// … stay".
TEST(InterfaceTranslation, EnglishSpeaksForTheProgramUntilItEnds) {
    {
        const InterfaceTranslation english(InterfaceLanguage::English);
        EXPECT_EQ(commandLineErrors({"--bogus"}),
                  "jolvex: unknown option \"--bogus\". See jolvex --help for the usage.\n");
        EXPECT_EQ(commandLineErrors({"--show", "--quit"}),
                  "jolvex: --show and --quit cannot be used together. See jolvex --help for the "
                  "usage.\n");
        EXPECT_EQ(errorText(FileError(FileProblem::ReadOnlyFolder, "/data/表情/a.gif")),
                  "Cannot write the file \"/data/表情/a.gif\": the folder is read-only.");
        // Counted texts take the form for their number.
        EXPECT_EQ(QCoreApplication::translate("LibraryController",
                                              "已停止添加到 \"%1\"，之前添加的 %n 项保留。",
                                              nullptr, 1)
                      .arg("表情"),
                  "Stopped adding to \"表情\"; the 1 item added before stays.");
        EXPECT_EQ(QCoreApplication::translate("LibraryController",
                                              "已停止添加到 \"%1\"，之前添加的 %n 项保留。",
                                              nullptr, 3)
                      .arg("表情"),
                  "Stopped adding to \"表情\"; the 3 items added before stay.");
    }
    // Its own words again, word for word, once the translation is gone.
    EXPECT_EQ(commandLineErrors({"--bogus"}),
              QString::fromUtf8("jolvex：不认识的选项“--bogus”。用 jolvex --help 查看用法。\n"));
    EXPECT_EQ(QCoreApplication::translate("LibraryController",
                                          "已停止添加到 \"%1\"，之前添加的 %n 项保留。", nullptr, 3)
                  .arg("表情"),
              QString::fromUtf8("已停止添加到 \"表情\"，之前添加的 3 项保留。"));
}

// Every text gathered afresh from the code is the one the translation file holds: a text
// added, changed or dropped in the code without scripts/update-translations shows here.
TEST(TranslationFile, HoldsTheProgramsTextsAsTheyAreNow) {
    // The script runs on a copy, with LUPDATE set from JOLVEX_LUPDATE, so the file in the source
    // tree stays as it is. The test fails if the script changes the copy or writes anything to
    // stderr, and it waits up to two minutes.
    TempTree tree;
    const QString copy = tree / "jolvex_en.ts";
    ASSERT_TRUE(QFile::copy(kTranslationFile, copy));
    QProcess update;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LUPDATE", JOLVEX_LUPDATE);
    update.setProcessEnvironment(environment);
    update.start(JOLVEX_SOURCE_DIR "/scripts/update-translations", {copy});
    ASSERT_TRUE(update.waitForFinished(120000));
    ASSERT_EQ(update.exitCode(), 0) << update.readAllStandardError().toStdString();
    EXPECT_EQ(update.readAllStandardError().trimmed().toStdString(), "")
        << "lupdate could not read every text";
    QFile before(kTranslationFile);
    QFile after(copy);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly) && after.open(QIODevice::ReadOnly));
    // A byte-for-byte comparison, so a change in order or whitespace alone also fails.
    EXPECT_TRUE(before.readAll() == after.readAll())
        << "run scripts/update-translations and translate what it adds";
}

// The placeholders of a text (%1 to %99, %n), each once, in order: "%1 %2 %n".
std::string placeholders(const QString& text) {
    // Duplicates are removed and the list is sorted as text, so "%2 %1 %1" and "%1 %2" both give
    // "%1 %2", and "%10" sorts before "%2".
    static const QRegularExpression placeholder(QStringLiteral("%(\\d{1,2}|n)"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found << match.captured(0);
    found.removeDuplicates();
    found.sort();
    return found.join(' ').toStdString();
}

// One text of the translation file: its source, and its translation (a form per number for a
// counted text).
struct TranslatedText {
    QString context;
    QString source;
    QString type; // "unfinished", "vanished", …: empty once translated
    QStringList forms;
};

// Streams the .ts XML. Each context's <name> sets the context for the messages that follow, and
// each <message> adds a text that its <source>, <translation> and <numerusform> then fill. A plain
// translation's text becomes its one form. A counted one holds only whitespace before its
// numerusform elements, which are caught as they come. An empty translation leaves the forms
// empty.
std::vector<TranslatedText> readTranslationFile(const QString& fileName, QString& error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // When the file cannot be opened, the error is the file's own and no texts are returned.
        error = file.errorString();
        return {};
    }
    std::vector<TranslatedText> texts;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            texts.push_back({context, {}, {}, {}});
        } else if (xml.name() == u"source") {
            texts.back().source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            texts.back().type = xml.attributes().value("type").toString();
            if (xml.readNext() == QXmlStreamReader::Characters && !xml.isWhitespace())
                texts.back().forms << xml.text().toString();
        } else if (xml.name() == u"numerusform") {
            texts.back().forms << xml.readElementText();
        }
    }
    // Empty when the XML was read to its end without error.
    error = xml.errorString();
    return texts;
}

// Each text needs no type attribute (so neither unfinished nor vanished), at least one form, no
// empty form, the same set of placeholders as its source, and a newline at the start and end
// exactly where the source has one.
TEST(TranslationFile, EveryTextIsTranslatedWithTheSamePlaceholdersAndLineEnds) {
    QString error;
    const std::vector<TranslatedText> texts = readTranslationFile(kTranslationFile, error);
    ASSERT_EQ(error.toStdString(), "");
    ASSERT_GT(texts.size(), 100u); // the file was read, not found empty
    for (const TranslatedText& text : texts) {
        const std::string where = (text.context + " / " + text.source).toStdString();
        EXPECT_EQ(text.type.toStdString(), "") << where;
        ASSERT_FALSE(text.forms.isEmpty()) << "untranslated: " << where;
        for (const QString& form : text.forms) {
            EXPECT_FALSE(form.isEmpty()) << where;
            EXPECT_EQ(placeholders(form), placeholders(text.source)) << where;
            EXPECT_EQ(form.endsWith('\n'), text.source.endsWith('\n')) << where;
            EXPECT_EQ(form.startsWith('\n'), text.source.startsWith('\n')) << where;
        }
    }
}
} // namespace
