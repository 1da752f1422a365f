#pragma once

// The windowing half of the platform layer: the only place that talks to the window system.
// It comes in parts, each an interface with a Qt-only implementation: the windows and the
// pointer (WindowSystem), synthetic input (InputInjection), the clipboard with the direct save
// of drops (Clipboard), the desktop's file manager (Desktop) and the key combination that
// opens the search from anywhere (GlobalShortcut). A backend (x11/, which uses
// portal/ and wayland/ on a Wayland session) implements them over its window system. Whoever makes
// the platform owns it and passes it, or the part a class needs, to the windows.

#include "platform/windowing/Clipboard.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/GlobalShortcut.h"
#include "platform/windowing/InputInjection.h"
#include "platform/windowing/WindowSystem.h"

#include <memory>

class Platform {
public:
    Platform(std::unique_ptr<WindowSystem> windows, std::unique_ptr<InputInjection> input,
             std::unique_ptr<Clipboard> clipboard, std::unique_ptr<Desktop> desktop,
             std::unique_ptr<GlobalShortcut> shortcut)
        : windows_(std::move(windows)), input_(std::move(input)), clipboard_(std::move(clipboard)),
          desktop_(std::move(desktop)), shortcut_(std::move(shortcut)) {}

    WindowSystem& windows() const { return *windows_; }
    InputInjection& input() const { return *input_; }
    Clipboard& clipboard() const { return *clipboard_; }
    Desktop& desktop() const { return *desktop_; }
    GlobalShortcut& shortcut() const { return *shortcut_; }

private:
    std::unique_ptr<WindowSystem> windows_;
    std::unique_ptr<InputInjection> input_;
    std::unique_ptr<Clipboard> clipboard_;
    std::unique_ptr<Desktop> desktop_;
    std::unique_ptr<GlobalShortcut> shortcut_;
};

// Runs before the application object exists: picks the window-system plugin and similar.
void preparePlatformProcess();
// Runs once the application object exists: font substitutes and similar.
void preparePlatformApplication();

// The platform for the application's window system, made by the backend once the application
// object exists; the Qt-only one where the backend finds no window system of its own (Qt's
// offscreen plugin in the widget tests).
std::unique_ptr<Platform> createNativePlatform();
// The platform made of what Qt alone can tell: it sees only the program's own windows and
// presses, and cannot send keys (a paste stays on the clipboard).
std::unique_ptr<Platform> createQtOnlyPlatform();
