#include "app/AppController.h"
#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "app/InterfaceLanguage.h"
#include "app/SingleInstance.h"
#include "base/Version.h"
#include "platform/windowing/Platform.h"
#include "popup/PopupAccessibility.h"

#include <QApplication>
#include <QTextStream>

namespace {
// This file's texts, found by lupdate and translated under the context "main".
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(main)
};
} // namespace

int main(int argc, char** argv) {
    CommandLineAnswer asked;
    AppPaths paths;
    InterfaceLanguage language = InterfaceLanguage::Chinese;
    {
        // The command line is answered before the window system is touched, so that --help
        // works without a display; in the user's language, which Options.ini may name.
        QCoreApplication early(argc, argv);
        paths = AppPaths::locate(QCoreApplication::applicationFilePath());
        language = interfaceLanguageFor(paths.optionsFile);
        const InterfaceTranslation translation(language);
        QTextStream output(stdout);
        QTextStream errors(stderr);
        asked = answerCommandLine(QCoreApplication::arguments(), output, errors);
        if (asked.exitCode)
            return *asked.exitCode;
    }
    preparePlatformProcess();

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Jolvex"));
    // The menu entry's name: shells tie the windows (class "Jolvex") to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("cn.jolvex.Jolvex"));
    QApplication::setQuitOnLastWindowClosed(false);
    preparePlatformApplication();
    installPopupAccessibility();

    // The translators went with the first application object.
    const InterfaceTranslation translation(language);
    paths.helpFile = guideIn(language, paths.helpFile);
    keepQtSettingsBesideOptions(paths);
    // A second start for the same library tells the running one what it was started for (by
    // default: bring the bar back) and ends.
    SingleInstance instance(paths.dataDir, asked.command);
    if (!instance.isFirst())
        return 0;
    if (asked.command == BarCommand::Hide || asked.command == BarCommand::Quit) {
        QTextStream(stderr) << Texts::tr("jolvex：没有正在运行的 Jolvex。\n");
        return 1;
    }
    AppController controller(paths);
    // Started by `jolvex --search` (a desktop's shortcut): the search opens once the bar is up.
    if (asked.command == BarCommand::Search)
        controller.carryOut(BarCommand::Search);
    QObject::connect(&instance, &SingleInstance::commandReceived, &controller,
                     &AppController::carryOut);
    return QApplication::exec();
}
