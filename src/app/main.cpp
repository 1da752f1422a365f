#include "app/AppController.h"
#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "base/Version.h"
#include "platform/windowing/Platform.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTextStream>
#include <QTranslator>

int main(int argc, char** argv) {
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        QTextStream output(stdout);
        QTextStream errors(stderr);
        if (const std::optional<int> exitCode = answerCommandLine(arguments, output, errors))
            return *exitCode;
    }
    preparePlatformProcess();

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Jolvex"));
    QApplication::setQuitOnLastWindowClosed(false);
    preparePlatformApplication();
    // The program speaks Chinese whatever the locale: Qt's own buttons ("是", "否", "确定") too.
    QTranslator qtTranslations;
    if (qtTranslations.load(QStringLiteral("qtbase_zh_CN"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslations);

    const AppPaths paths = AppPaths::locate(QCoreApplication::applicationFilePath());
    keepQtSettingsBesideOptions(paths);
    // A second start for the same library brings the running bar back and ends.
    SingleInstance instance(paths.dataDir);
    if (!instance.isFirst())
        return 0;
    AppController controller(paths);
    QObject::connect(&instance, &SingleInstance::calledBack, &controller,
                     [&controller] { controller.bringBack(); });
    return QApplication::exec();
}
