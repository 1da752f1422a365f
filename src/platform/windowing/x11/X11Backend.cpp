// The backend of the platform on Linux: X11 (Qt's xcb plugin), also through XWayland on a
// Wayland session. Without an X display (the offscreen plugin of the widget tests) the program
// gets the platform made of Qt alone.

#include "platform/windowing/Platform.h"
#include "platform/windowing/portal/FileManagerCall.h"
#include "platform/windowing/x11/X11Clipboard.h"
#include "platform/windowing/x11/X11GlobalShortcut.h"
#include "platform/windowing/x11/X11InputInjection.h"
#include "platform/windowing/x11/X11Session.h"
#include "platform/windowing/x11/X11WindowSystem.h"

#include <QFont>
#include <QGuiApplication>

#include <X11/Xlib.h>

void preparePlatformProcess() {
    // On a Wayland session the program runs through XWayland: it needs global pointer state,
    // window stacking and synthetic keys, which only X11 offers.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void preparePlatformApplication() {
    // Qt does not map the Windows Song-style font names to an installed CJK font by itself.
    for (const char* song : {"新宋体", "宋体", "NSimSun", "SimSun"})
        QFont::insertSubstitutions(QString::fromUtf8(song), {QStringLiteral("Noto Serif CJK SC"),
                                                             QStringLiteral("Noto Sans CJK SC")});
}

std::unique_ptr<Platform> createNativePlatform() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return createQtOnlyPlatform();
    auto session = std::make_shared<X11Session>(x11->display(), x11->connection());
    return std::make_unique<Platform>(
        std::make_unique<X11WindowSystem>(session), std::make_unique<X11InputInjection>(session),
        std::make_unique<X11Clipboard>(session), std::make_unique<FileManagerCall>(),
        std::make_unique<X11GlobalShortcut>(DisplayString(x11->display()), session->onWayland()));
}
