#pragma once

#include "platform/windowing/Desktop.h"

// The file manager over the freedesktop FileManager1 D-Bus interface, which shows an entry
// selected in its folder; where no file manager answers (or there is no session bus), the
// folder opens as QtDesktop opens it.
class FileManagerCall : public QtDesktop {
public:
    void showInFileManager(const QString& path, std::function<void()> failed) override;
};
