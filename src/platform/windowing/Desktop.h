#pragma once

#include <QString>

#include <functional>

// What the desktop does for the program beside its windows: showing a file in the file
// manager. QtDesktop opens the folder through Qt; a backend may do better.
class Desktop {
public:
    virtual ~Desktop() = default;

    // Shows the file or folder at `path` selected in its folder, where the desktop's file
    // manager offers that; else opens the folder. `failed` is called, at once or later, when
    // nothing could open it.
    virtual void showInFileManager(const QString& path, std::function<void()> failed) = 0;
};

class QtDesktop : public Desktop {
public:
    void showInFileManager(const QString& path, std::function<void()> failed) override;
    // Opens `folder` with the desktop's program for folders; false when none could.
    static bool openFolder(const QString& folder);
};
