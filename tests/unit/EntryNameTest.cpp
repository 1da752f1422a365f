/*
 * Tests the entry name rules: entryNameProblem sorts a typed name into one NameProblem, and
 * fitEntryName turns a name from outside into one that passes those same rules, with its
 * thumbnail's numbered name still within the file system's limit.
 */
#include "library/EntryName.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
QString Repeat(const char* text, int times) {
    return QString::fromUtf8(text).repeated(times);
}

TEST(EntryName, ProblemsOfATypedName) {
    const struct {
        QString name;
        NameProblem problem;
    } cases[] = {
        {"猫.png", NameProblem::None},
        {"", NameProblem::Empty},
        {".", NameProblem::Empty},
        {"..", NameProblem::Empty},
        {"a/b", NameProblem::Forbidden},
        {"a\\b", NameProblem::Forbidden},
        {QString::fromUtf8("换\n行"), NameProblem::Forbidden},
        {".hidden", NameProblem::Hidden},
        {"Order.ini", NameProblem::OrderFile},
        {"ORDER.INI", NameProblem::OrderFile},
        {"Order.ini.txt", NameProblem::None},
        {"x.thb", NameProblem::Thumbnail},
        {"x.gif.THB", NameProblem::Thumbnail},
        {Repeat("a", 251), NameProblem::None},
        {Repeat("a", 252), NameProblem::TooLong},
        {Repeat("a", 256), NameProblem::TooLong},
        {Repeat("字", 83) + "ab", NameProblem::None}, // 251 bytes
        {Repeat("字", 84), NameProblem::TooLong},     // 252 bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(entryNameProblem(c.name), c.problem) << c.name.toStdString();
}

// Line breaks and tabs become spaces and the name is trimmed, leading dots are dropped, a slash
// becomes "_", and the order file or thumbnail names gain a trailing "_". A name with nothing left
// takes the fallback, and a long name is cut to LongestMadeNameBytes with a file's extension kept;
// the cut falls between characters, three bytes each for one case, four for the other.
TEST(EntryName, NamesFromOutsideAreMadeUsable) {
    const struct {
        QString wanted;
        bool folder;
        QString fitted;
    } cases[] = {
        {"photo.png", false, "photo.png"},
        {QString::fromUtf8("换\n行.png"), false, QString::fromUtf8("换 行.png")},
        {QString::fromUtf8("\t制表\r.gif"), false, QString::fromUtf8("制表 .gif")},
        {"..hidden.png", false, "hidden.png"},
        {"Order.ini", true, "Order.ini_"},
        {"old.thb", false, "old.thb_"},
        {"a/b.png", false, "a_b.png"},
        {"...", false, "fallback"},
        {" \n ", true, "fallback"},
        {Repeat("a", 300) + ".png", false, Repeat("a", LongestMadeNameBytes - 4) + ".png"},
        {Repeat("a", 300) + ".png", true, Repeat("a", LongestMadeNameBytes)},
        // Cut between characters, never inside one.
        {Repeat("字", 100) + ".gif", false, Repeat("字", (LongestMadeNameBytes - 4) / 3) + ".gif"},
        {Repeat("😀", 80), true, Repeat("😀", LongestMadeNameBytes / 4)},
    };
    // Each fitted name must pass entryNameProblem and still fit 255 encoded bytes once a number
    // and the thumbnail suffix are added.
    for (const auto& c : cases) {
        const QString fitted = fitEntryName(c.wanted, c.folder, "fallback");
        EXPECT_EQ(fitted, c.fitted) << c.wanted.toStdString();
        EXPECT_EQ(entryNameProblem(fitted), NameProblem::None) << fitted.toStdString();
        // Numbered when taken, its thumbnail's name still fits the file system.
        EXPECT_LE(QFile::encodeName(fitted + " (10000).thb").size(), 255);
    }
}
} // namespace
