/*
 * Chooses the interface language from a saved choice or the system's language list, and installs
 * the matching translators. chooseInterfaceLanguage tries the saved value first, then the UI
 * languages in order, and falls back to English. interfaceLanguageFor supplies it with the options
 * file's saved value and the system locale. guideIn maps the Chinese help page to an English page
 * beside it, and InterfaceTranslation keeps its translators installed for as long as it lives.
 */
#include "app/InterfaceLanguage.h"

#include "base/OptionsFile.h"
#include "platform/FileSystem.h"
#include "platform/Logging.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace {
// "zh", "zh_CN", "zh-Hans-CN": the language before the first separator.
QString languageCode(const QString& name) {
    // Cuts at the first hyphen, then at the first underscore, and lowercases: "zh-Hans-CN" gives
    // "zh", "en_US" gives "en", "ZH" gives "zh".
    return name.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
}
} // namespace

InterfaceLanguage chooseInterfaceLanguage(const std::optional<QString>& saved,
                                          const QStringList& uiLanguages) {
    if (saved) {
        // A saved value that names neither language, or is empty, falls through to the system
        // list.
        const QString chosen = languageCode(saved->trimmed());
        if (chosen == u"zh")
            return InterfaceLanguage::Chinese;
        if (chosen == u"en")
            return InterfaceLanguage::English;
    }
    // The first entry that is either language wins. With fr, en, zh the result is English.
    for (const QString& language : uiLanguages) {
        const QString code = languageCode(language);
        if (code == u"zh")
            return InterfaceLanguage::Chinese;
        if (code == u"en")
            return InterfaceLanguage::English;
    }
    return InterfaceLanguage::English;
}

InterfaceLanguage interfaceLanguageFor(const QString& optionsFile) {
    return chooseInterfaceLanguage(loadInterfaceLanguage(optionsFile),
                                   QLocale::system().uiLanguages());
}

QString guideIn(InterfaceLanguage language, const QString& chineseGuide) {
    if (language == InterfaceLanguage::Chinese)
        return chineseGuide;
    QString english = chineseGuide;
    // Only the last ".html" is replaced: "…/help/index.html" becomes "…/help/index.en.html".
    english.replace(english.lastIndexOf(QStringLiteral(".html")), 5, QStringLiteral(".en.html"));
    // Falls back to the Chinese page when no English file exists.
    return fileExists(english) ? english : chineseGuide;
}

InterfaceTranslation::InterfaceTranslation(InterfaceLanguage language) {
    if (language == InterfaceLanguage::English) {
        // Built in: a missing translation is a broken build, not a user's problem.
        if (program_.load(QStringLiteral(":/translations/jolvex_en.qm")))
            QCoreApplication::installTranslator(&program_);
        else
            qCWarning(lcSettings) << "the English translation is missing from the program";
        return; // Qt's own texts are English already
    }
    // Qt's buttons ("是", "否", "确定") from Debian's Qt translations, when they are installed.
    if (qt_.load(QStringLiteral("qtbase_zh_CN"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_);
}

// Both translators are removed, installed or not, because they are members and must be off the
// application's list before they are destroyed. Removing one that was never installed does
// nothing.
InterfaceTranslation::~InterfaceTranslation() {
    QCoreApplication::removeTranslator(&program_);
    QCoreApplication::removeTranslator(&qt_);
}
