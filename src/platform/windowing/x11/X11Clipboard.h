#pragma once

#include "platform/windowing/QtClipboard.h"

#include <memory>

class QMimeData;
class WaylandClipboard;
class X11ClipboardOwner;
class X11Session;

// The clipboard over X11, and on a Wayland session through the compositor's data-control
// where it offers that. Qt's clipboard would offer a file list also as text/plain and
// text/x-moz-url: data with a file list is served by an owner of our own. Also the direct
// save (XDS) of a drop's source. The file list's form is Qt's.
class X11Clipboard : public QtClipboard {
public:
    explicit X11Clipboard(std::shared_ptr<X11Session> session);
    ~X11Clipboard() override;

    void setClipboard(std::unique_ptr<QMimeData> data) override;
    const QMimeData* clipboardContents() override;
    bool offerDirectSave(const QString& path) override;

private:
    void setX11Clipboard(std::unique_ptr<QMimeData> data);

    std::shared_ptr<X11Session> session_;
    std::unique_ptr<X11ClipboardOwner> clipboardOwner_;
    std::unique_ptr<WaylandClipboard> waylandClipboard_; // where data-control is offered
    std::unique_ptr<QMimeData> ownContents_; // what the Wayland clipboard holds, where it is ours
};
