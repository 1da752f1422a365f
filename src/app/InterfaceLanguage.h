#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <optional>

// The language the program speaks. Its texts are written in Chinese; the English translation
// is built into the program (translations/jolvex_en.ts).
enum class InterfaceLanguage { Chinese, English };

// Options.ini's choice when it names a language ("zh", "en"); else the first of the user's
// languages (`uiLanguages`, as QLocale::uiLanguages lists them: LANGUAGE, then LC_ALL,
// LC_MESSAGES, LANG) that is Chinese or English; else English.
InterfaceLanguage chooseInterfaceLanguage(const std::optional<QString>& saved,
                                          const QStringList& uiLanguages);
// The same for the program whose options are in `optionsFile`, in this process's locale.
InterfaceLanguage interfaceLanguageFor(const QString& optionsFile);

// The user's guide in `language`: `chineseGuide` (…/help/index.html) or the English page
// beside it (index.en.html), when that is there.
QString guideIn(InterfaceLanguage language, const QString& chineseGuide);

// Puts the program's texts, and Qt's own (its dialogs' buttons), in `language` for as long as
// it lives. Needs the application object.
class InterfaceTranslation {
public:
    explicit InterfaceTranslation(InterfaceLanguage language);
    ~InterfaceTranslation();
    InterfaceTranslation(const InterfaceTranslation&) = delete;
    InterfaceTranslation& operator=(const InterfaceTranslation&) = delete;

private:
    QTranslator program_;
    QTranslator qt_;
};
