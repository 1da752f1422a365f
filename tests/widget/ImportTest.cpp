/*
 * Tests how picture packages are imported into the library. The Import fixture builds
 * compound-file packages with the gsf tool from relative paths and bytes, runs PackageImporter
 * inside a nested event loop, and lists the folder tree the import leaves behind. The cases cover
 * display names read from a UTF-16 or GB18030 description, housekeeping files that are dropped,
 * hostile names, a destination that is already taken, damaged packages and a missing 7-Zip. Tests
 * without the fixture check how describeSevenZipFailure reads 7z's output, which executable
 * findSevenZip picks from PATH, and the progress SevenZipExtraction reports. Each fixture test
 * gets fresh package and library trees, and the importer is built over that library.
 */
#include "import/PackageImporter.h"
#include "import/SevenZip.h"

#include "FixturePictures.h"
#include "support/TempTree.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <optional>

namespace {
// Packages made the way the messenger makes them: compound files written by gsf.
class Import : public ::testing::Test {
protected:
    // Writes a package from the folders of `source` (relative path -> bytes).
    QString Package(const QString& name, const QList<QPair<QString, QByteArray>>& entries) {
        // The entries go into a scratch tree first and gsf packs from there, so the package holds
        // exactly these paths.
        TempTree source;
        QStringList top;
        for (const auto& [path, bytes] : entries) {
            source.Write(path, bytes);
            // gsf runs inside the scratch tree and is given each distinct top-level name once:
            // "Files/g1/3F2A.gif" and "config/Face.Xml" give top = Files, config, however many
            // files sit under them.
            const QString first = path.section('/', 0, 0);
            if (!top.contains(first))
                top << first;
        }
        const QString package = packages / name;
        QProcess gsf;
        gsf.setWorkingDirectory(source.Path());
        // createole writes a compound file at `package` that holds the listed folders with
        // everything in them.
        gsf.start("gsf", QStringList{"createole", package} + top);
        // The check is not fatal, so the test goes on with whatever file exists; gsf's error
        // output is printed beside the failed check.
        EXPECT_TRUE(gsf.waitForFinished(10000) && gsf.exitCode() == 0)
            << gsf.readAllStandardError().toStdString();
        return package;
    }
    // Description bytes as UTF-16 little-endian lines, built by Utf16LeLines.
    static QByteArray Utf16Description(const QStringList& lines) { return Utf16LeLines(lines); }
    // Opening tag of one description entry, keyed by the packed file's index name:
    // Entry("3F2A.gif") gives <FACE FileIndex="3F2A.gif">.
    static QString Entry(const QString& index) {
        return QStringLiteral("<FACE FileIndex=\"%1\">").arg(index);
    }
    static QString NameLine(const QString& name) {
        return QStringLiteral("<FileName>%1</FileName>").arg(name);
    }
    // Lists every file under library/relative as a slash-joined path and recurses into folders, so
    // folders never appear on their own and an empty folder leaves no trace. Hidden entries are
    // included, so a leftover hidden file would show up.
    QStringList Tree(const QString& relative) const {
        QStringList names;
        QDir root(library / relative);
        for (const QFileInfo& info :
             QDir(library / relative)
                 .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (info.isDir())
                for (const QString& inner : Tree(relative + "/" + info.fileName()))
                    names << info.fileName() + "/" + inner;
            else
                names << info.fileName();
        }
        // Sorting makes the comparisons independent of the order in which the file system returns
        // entries.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Imports as the command does: the import ends on the event loop, after start() returned.
    PackageImporter::Outcome ImportInto(const QString& package, const QString& folder) {
        // Stays empty until the callback fires, which lets the test prove the outcome arrives
        // later on the loop and not during start().
        std::optional<PackageImporter::Outcome> outcome;
        QEventLoop loop;
        importer.start(package, folder, [&](PackageImporter::Outcome ended) {
            outcome = ended;
            loop.quit();
        });
        // If the callback already ran inside start(), the failure is recorded and exec() is
        // skipped, because the quit() that was already called would not end a later exec().
        EXPECT_FALSE(outcome.has_value()) << "the import ended inside start()";
        if (!outcome)
            loop.exec();
        return *outcome;
    }

    TempTree packages;
    TempTree library;
    // A member, so that tests can read error() and destination() after an import returns.
    PackageImporter importer{QStringLiteral("/nonexistent/"), library.Path()};
};

// Trace: 3F2A.gif becomes 小猫.gif through its entry, the entry 77.GIF matches 77.gif despite the
// letter case, and 88.gif has no entry and keeps its name. 3F2AFixed, the loose file directly
// under Files, and config are all absent from the result, and the Files level itself is dropped.
TEST_F(Import, AnInstallationPackageGetsDisplayNamesAndLosesItsHousekeeping) {
    const QString package = Package(
        "动物.eip", {{"Files/g1/3F2A.gif", "cat"},
                     {"Files/g1/3F2AFixed", "never unpacked"},
                     {"Files/g2/77.gif", "dog"},
                     {"Files/g2/88.gif", "kept"},
                     {"Files/loose.gif", "goes with Files"},
                     {"config/Face.Xml",
                      Utf16Description({"<QQEmoticon>", Entry("3F2A.gif"),
                                        NameLine(QString::fromUtf8("小猫.gif")), "</FACE>",
                                        Entry("77.GIF"), NameLine(QString::fromUtf8("小狗.gif")),
                                        "</FACE>", "</QQEmoticon>"})}});
    ASSERT_EQ(ImportInto(package, library.Path()), PackageImporter::Outcome::Imported)
        << importer.error().toStdString();
    // The destination takes the package's base name, so 动物.eip gives 动物.
    EXPECT_EQ(importer.destination(), library / QString::fromUtf8("动物"));
    EXPECT_EQ(Tree(QString::fromUtf8("动物")),
              (QStringList{QString::fromUtf8("g1/小猫.gif"), "g2/88.gif",
                           QString::fromUtf8("g2/小狗.gif")}));
    EXPECT_EQ(library.Read(QString::fromUtf8("动物/g1/小猫.gif")), "cat");
    EXPECT_EQ(library.Names(), QStringList{QString::fromUtf8("动物")}) << "no work folder left";
}

TEST_F(Import, ADescriptionWithoutAMarkIsReadAsGb18030) {
    QStringEncoder gb18030("GB18030");
    const QString text =
        Entry("1.gif") + "\r\n" + NameLine(QString::fromUtf8("开心.gif")) + "\r\nx\r\n";
    const QString package = Package(
        "Happy.EIP", {{"Files/g/1.gif", "smile"}, {"Config/Face.Xml", gb18030.encode(text)}});
    ASSERT_EQ(ImportInto(package, library.Path()), PackageImporter::Outcome::Imported)
        << importer.error().toStdString();
    EXPECT_EQ(Tree("Happy"), QStringList{QString::fromUtf8("g/开心.gif")})
        << "upper-case extension, Config in other letter case";
}

// An export package has no Files/config layout, so its top folders a and b come over with their
// names as they are; only 1fix.bmp and index.dat are left out.
TEST_F(Import, AnExportFileKeepsItsNamesWithoutFixBmpsAndDats) {
    const QString package =
        Package("export.EiF",
                {{"a/1.gif", "x"}, {"a/1fix.bmp", "no"}, {"a/index.dat", "no"}, {"b/2.png", "y"}});
    ASSERT_EQ(ImportInto(package, library.Path()), PackageImporter::Outcome::Imported);
    EXPECT_EQ(Tree("export"), (QStringList{"a/1.gif", "b/2.png"}));
}

// The four display names climb out with "..", hold a slash, are empty, or hold a control
// character. Each file keeps its index name, and neither the library nor the packages folder gains
// anything beyond the expected folder and package.
TEST_F(Import, HostileNamesKeepTheIndexNameAndNothingLeavesItsFolder) {
    const QString package = Package(
        "bad.eip", {{"Files/g/1.gif", "1"},
                    {"Files/g/2.gif", "2"},
                    {"Files/g/3.gif", "3"},
                    {"Files/g/4.gif", "4"},
                    {"config/Face.Xml",
                     Utf16Description({Entry("1.gif"), NameLine("../../x.gif"), "x", Entry("2.gif"),
                                       NameLine("a/b.gif"), "x", Entry("3.gif"), NameLine(""), "x",
                                       Entry("4.gif"), NameLine("a\x01.gif"), "x"})}});
    ASSERT_EQ(ImportInto(package, library.Path()), PackageImporter::Outcome::Imported);
    EXPECT_EQ(Tree("bad"), (QStringList{"g/1.gif", "g/2.gif", "g/3.gif", "g/4.gif"}));
    EXPECT_EQ(library.Names(), QStringList{"bad"});
    EXPECT_EQ(packages.Names(), QStringList{"bad.eip"});
}

// A folder named pack already holds the user's file, so the import goes to "pack (2)" and leaves
// pack as it was.
TEST_F(Import, ATakenNameGetsAFreeOneAndTheUsersFolderStays) {
    library.Write("pack/mine.gif", "mine");
    const QString package = Package("pack.eif", {{"a/1.gif", "theirs"}});
    ASSERT_EQ(ImportInto(package, library.Path()), PackageImporter::Outcome::Imported);
    EXPECT_EQ(importer.destination(), library / "pack (2)");
    EXPECT_EQ(Tree("pack"), QStringList{"mine.gif"});
    EXPECT_EQ(Tree("pack (2)"), QStringList{"a/1.gif"});
}

TEST_F(Import, FailuresSayWhy) {
    // Not a package at all.
    packages.Write("damaged.eip", "this is not a compound file");
    // Bytes that are no compound file make the import fail, and the error mentions 7z, which reads
    // the package.
    EXPECT_EQ(ImportInto(packages / "damaged.eip", library.Path()),
              PackageImporter::Outcome::Failed);
    EXPECT_TRUE(importer.error().contains("7z")) << importer.error().toStdString();

    // A name that 7z would read as a switch and a wildcard.
    const QString odd = Package("-x*.eif", {{"a/1.gif", "x"}});
    // The leading dash and the asterisk have to reach 7z as a literal path; the import succeeds
    // into a folder named "-x*".
    EXPECT_EQ(ImportInto(odd, library.Path()), PackageImporter::Outcome::Imported)
        << importer.error().toStdString();
    EXPECT_EQ(Tree("-x*"), QStringList{"a/1.gif"});

    // The description ends inside an entry: what was unpacked stays, renamed so far.
    const QString cut =
        Package("cut.eip",
                {{"Files/g/1.gif", "1"},
                 {"Files/g/2.gif", "2"},
                 {"config/Face.Xml",
                  Utf16Description({Entry("1.gif"), NameLine("one.gif"), "x", Entry("2.gif")})}});
    // The second entry has no name and the description stops there, so the import fails. The
    // unpacked tree under "cut" keeps its raw layout with Files and config, 1.gif is already
    // renamed one.gif, and 2.gif is not.
    EXPECT_EQ(ImportInto(cut, library.Path()), PackageImporter::Outcome::Failed);
    EXPECT_EQ(Tree("cut"), (QStringList{"Files/g/2.gif", "Files/g/one.gif", "config/Face.Xml"}));

    // Another extension does nothing.
    packages.Write("notes.zip", "x");
    // A file with an unknown extension gives Nothing, not Failed.
    EXPECT_EQ(ImportInto(packages / "notes.zip", library.Path()),
              PackageImporter::Outcome::Nothing);
}

// A package cut short or not a package at all is called damaged in plain words, with 7z's
// reason line and without its byte counters; nothing is left in the library.
TEST_F(Import, ADamagedPackageIsCalledDamagedWith7zsReason) {
    // A whole package with a 3000-byte picture is built, then imported as truncated copies (half
    // of it, all but the last 100 bytes) under both extensions, plus a plain text file.
    const QString whole =
        Package("whole.eip", {{"Files/g/1.gif", QByteArray(3000, 'x')},
                              {"config/Face.Xml", Utf16Description({Entry("1.gif")})}});
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"half.eip", bytes.left(bytes.size() / 2)},
        {"short.eip", bytes.left(bytes.size() - 100)},
        {"half.eif", bytes.left(bytes.size() / 2)},
        {"text.eif", "this is not a compound file"},
    };
    for (const auto& c : cases) {
        packages.Write(c.name, c.bytes);
        EXPECT_EQ(ImportInto(packages / c.name, library.Path()),
                  PackageImporter::Outcome::Failed)
            << c.name;
        const QString error = importer.error();
        EXPECT_TRUE(
            error.contains(QStringLiteral("\"%1\" 已损坏，或者不是QQ表情文件。").arg(c.name)))
            << c.name << ": " << error.toStdString();
        // Each error keeps 7z's reason line but none of its "Size:" or "Compressed:" counters, and
        // the destination stays empty; after all four cases the library is still empty.
        EXPECT_TRUE(error.contains("Cannot open the file as archive")) << error.toStdString();
        EXPECT_FALSE(error.contains("Size:") || error.contains("Compressed:"))
            << error.toStdString();
        EXPECT_TRUE(importer.destination().isEmpty()) << c.name;
    }
    EXPECT_TRUE(library.Names().isEmpty());
}

// Each case feeds 7z output and an exit code. An ERROR line whose reason follows on the next line,
// or after " : " on the same line, calls the package damaged and joins the ERROR line and the
// reason with a space. Any other ERROR, such as a full disk, gets the exit-code sentence. With no
// ERROR line the last two non-counter lines are used: "one two three Files Size" gives "two
// three".
TEST(SevenZipOutput, TheReasonLineIsKeptAndTheCountersLeftOut) {
    const struct {
        const char* what;
        QByteArray output;
        int exitCode;
        QString expected;
    } cases[] = {
        {"the reason on the line after ERROR",
         "Extracting archive: p.eip\n\nERROR: p.eip\nCannot open the file as archive\n\n"
         "Can't open as archive: 1\nFiles: 0\nSize:       0\nCompressed: 0\n",
         2,
         QStringLiteral("\"p.eip\" 已损坏，或者不是QQ表情文件。\n7z：ERROR: p.eip Cannot open the "
                        "file as archive")},
        {"the reason and the name on one line, counters first",
         "Errors: 1\nERROR: p.eip : Cannot open the file as archive\n", 2,
         QStringLiteral("\"p.eip\" 已损坏，或者不是QQ表情文件。\n7z：ERROR: p.eip : Cannot open "
                        "the file as archive")},
        {"a full disk is no damage",
         "ERROR: There is not enough space on the disk : a/1.gif\nSize: 10\n", 2,
         QStringLiteral(
             "7z 报告错误（退出代码 2）：ERROR: There is not enough space on the disk : a/1.gif")},
        {"no ERROR line: the last two lines that are not counters",
         "one\ntwo\nthree\nFiles: 0\nSize:       0\n", 7,
         QStringLiteral("7z 报告错误（退出代码 7）：two three")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describeSevenZipFailure(c.output, c.exitCode, "p.eip"), c.expected) << c.what;
}

// 7za cannot read compound files: a PATH that offers only 7za offers no 7-Zip.
TEST(SevenZipSearch, SevenZaIsNotTaken) {
    // A scratch folder whose only program is a script named 7za becomes the whole PATH, and the
    // search must find nothing. Adding 7zz to the same folder makes findSevenZip return that file.
    TempTree bin;
    bin.Write("7za", "#!/bin/sh\n");
    QFile::setPermissions(bin / "7za", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.Path().toLocal8Bit());
    const QString found = findSevenZip(QStringLiteral("/nonexistent/"));
    bin.Write("7zz", "#!/bin/sh\n");
    QFile::setPermissions(bin / "7zz", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString withSevenZz = findSevenZip(QStringLiteral("/nonexistent/"));
    // PATH is put back before any check, so later tests see the original value.
    qputenv("PATH", path);
    EXPECT_TRUE(found.isEmpty()) << found.toStdString();
    EXPECT_EQ(withSevenZz, bin / "7zz");
}

// With only a missing folder on PATH no 7z is found: the import fails, the error names the
// p7zip-full package, and the library stays empty.
TEST_F(Import, WithoutSevenZipTheErrorNamesThePackageToInstall) {
    const QString package = Package("pack.eif", {{"a/1.gif", "x"}});
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    const PackageImporter::Outcome outcome = ImportInto(package, library.Path());
    qputenv("PATH", path);
    EXPECT_EQ(outcome, PackageImporter::Outcome::Failed);
    EXPECT_TRUE(importer.error().contains("p7zip-full")) << importer.error().toStdString();
    EXPECT_TRUE(library.Names().isEmpty());
}
} // namespace

// 7z's progress comes as it goes, from 0 up to 100 at most, never going back, and the package
// comes out whole; its messages stay apart from the progress, for a failure's reason.
namespace {
TEST_F(Import, SevenZipTellsHowFarItHasCome) {
    // 24 << 20 is 25,165,824 bytes, which is 6144 pages of 4096 bytes.
    QByteArray big(24 << 20, '\0');
    for (qsizetype i = 0; i < big.size(); i += 4096)
        big[i] = static_cast<char>(i / 4096); // unlike pages: no run for 7z to shrink
    TempTree source;
    source.Write("big.bin", big);
    QProcess pack;
    pack.setWorkingDirectory(source.Path());
    // -mx0 stores without compression and -bd turns off the packer's own progress indicator; 7z is
    // run directly here, not through the code under test.
    pack.start("7z", {"a", "-bd", "-mx0", packages / "big.7z", "big.bin"});
    ASSERT_TRUE(pack.waitForFinished(60000) && pack.exitCode() == 0);

    QList<int> told;
    ExtractResult result;
    QEventLoop loop;
    // The first callback collects every percent reported; the second keeps the result and ends the
    // nested loop.
    SevenZipExtraction extraction([&](int percent) { told << percent; },
                                  [&](const ExtractResult& ended) {
                                      result = ended;
                                      loop.quit();
                                  });
    // Extracts into library/out with the 7z that findSevenZip finds on PATH.
    extraction.start(findSevenZip(QStringLiteral("/nonexistent/")), packages / "big.7z",
                     library / "out", {});
    loop.exec();
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(QFileInfo(library / "out/big.bin").size(), big.size());
    ASSERT_FALSE(told.isEmpty()) << "no progress told";
    // is_sorted accepts equal neighbours, so a percent reported twice still passes; only a step
    // back fails.
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_GE(told.first(), 0);
    EXPECT_LE(told.last(), 100);
}
} // namespace
