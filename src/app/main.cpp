#include "app/AppController.h"
#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "base/Version.h"
#include "popup/PopupAccessibility.h"
#include "platform/windowing/Platform.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTextStream>
#include <QTranslator>

int main(int argc, char** argv) {
    CommandLineAnswer asked;
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        QTextStream output(stdout);
        QTextStream errors(stderr);
        asked = answerCommandLine(arguments, output, errors);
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
    // The program speaks Chinese whatever the locale: Qt's own buttons ("是", "否", "确定") too.
    QTranslator qtTranslations;
    if (qtTranslations.load(QStringLiteral("qtbase_zh_CN"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslations);

    const AppPaths paths = AppPaths::locate(QCoreApplication::applicationFilePath());
    keepQtSettingsBesideOptions(paths);
    // A second start for the same library tells the running one what it was started for (by
    // default: bring the bar back) and ends.
    SingleInstance instance(paths.dataDir, asked.command);
    if (!instance.isFirst())
        return 0;
    if (asked.command == BarCommand::Hide || asked.command == BarCommand::Quit) {
        QTextStream(stderr) << QStringLiteral("jolvex：没有正在运行的 Jolvex。\n");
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
