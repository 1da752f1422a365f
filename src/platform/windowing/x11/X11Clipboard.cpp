#include "platform/windowing/x11/X11Clipboard.h"

#include "platform/Logging.h"
#include "platform/windowing/wayland/ClipboardForms.h"
#include "platform/windowing/wayland/WaylandClipboard.h"
#include "platform/windowing/wayland/WaylandConnection.h"
#include "platform/windowing/x11/DirectSave.h"
#include "platform/windowing/x11/PortalPasteShortcut.h"
#include "platform/windowing/x11/X11ClipboardOwner.h"
#include "platform/windowing/x11/X11Session.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <optional>

#include <X11/Xlib.h>

namespace {
const QString kUriList = QStringLiteral("text/uri-list");
} // namespace

X11Clipboard::X11Clipboard(std::shared_ptr<X11Session> session) : session_(std::move(session)) {
    if (session_->wayland())
        waylandClipboard_ = WaylandClipboard::create(*session_->wayland());
    if (session_->onWayland())
        qCDebug(lcX11) << "Wayland session; clipboard through data-control:"
                       << static_cast<bool>(waylandClipboard_);
}

X11Clipboard::~X11Clipboard() = default;

void X11Clipboard::setClipboard(std::unique_ptr<QMimeData> data) {
    std::optional<ClipboardForms> waylandForms;
    if (waylandClipboard_ && waylandClipboard_->works())
        waylandForms.emplace(*data);
    // A compositor with data-control (KWin, wlroots) hands the Wayland clipboard to the
    // focused X window itself; an X clipboard of ours beside it raced the compositor's copy
    // of it, and an X chat pasted empty text. The program then reads its own contents from
    // its copy: through the compositor they would come back from this very thread, which
    // would be waiting for them.
    ownContents_.reset();
    if (!waylandForms) {
        setX11Clipboard(std::move(data));
        return;
    }
    ownContents_ = std::move(data);
    PortalPasteShortcut* portalPaste = session_->portalPaste();
    if (portalPaste)
        portalPaste->clipboardTaken();
    waylandClipboard_->set(std::move(*waylandForms), [portalPaste] {
        if (portalPaste)
            portalPaste->targetsRequested(); // the compositor has the new contents
    });
}

const QMimeData* X11Clipboard::clipboardContents() {
    if (ownContents_ && waylandClipboard_ && waylandClipboard_->holdsClipboard())
        return ownContents_.get();
    return QtClipboard::clipboardContents();
}

bool X11Clipboard::offerDirectSave(const QString& path) {
    return offerDirectSavePath(session_->connection(), path);
}

void X11Clipboard::setX11Clipboard(std::unique_ptr<QMimeData> data) {
    PortalPasteShortcut* portalPaste = session_->portalPaste();
    if (data->hasFormat(kUriList)) {
        if (!clipboardOwner_) {
            clipboardOwner_ =
                std::make_unique<X11ClipboardOwner>(DisplayString(session_->display()));
            if (portalPaste)
                clipboardOwner_->setOnTargetsRequested(
                    [portalPaste] { portalPaste->targetsRequested(); });
        }
        if (!clipboardOwner_->works())
            qCWarning(lcX11)
                << "no clipboard connection of our own: the file list goes out as text too";
        if (clipboardOwner_->works() &&
            clipboardOwner_->own(qvariant_cast<QImage>(data->imageData()), data->data(kUriList))) {
            if (portalPaste)
                portalPaste->clipboardTaken();
            return;
        }
    }
    QGuiApplication::clipboard()->setMimeData(data.release());
    if (portalPaste)
        portalPaste->clipboardTaken();
}
