#pragma once

#include "platform/windowing/Clipboard.h"

// Qt's own clipboard, with the file list in the freedesktop form; no direct save.
class QtClipboard : public Clipboard {
public:
    void addFileListToMimeData(QMimeData* data, const QString& path) override;
    void setClipboard(std::unique_ptr<QMimeData> data) override;
    const QMimeData* clipboardContents() override;
    bool offerDirectSave(const QString&) override { return false; }
};
