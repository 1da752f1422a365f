/*
 * Owns one Wayland display connection. open connects and makes two round trips, so that the
 * registry lists its globals and the first wl_seat is bound, and then hands the socket to a
 * QSocketNotifier so that events are read from Qt's event loop. whenHandled queues wl_display.sync
 * callbacks, each of which runs a function after every earlier request has been handled. A failed
 * flush or read marks the connection dead, after which flush, whenHandled and readEvents do
 * nothing.
 */
#include "platform/windowing/wayland/WaylandConnection.h"

#include "platform/Logging.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

// Each Sync is heap-allocated and owned by syncs_, so its address stays fixed as the callback's
// user data while the vector grows.
struct WaylandConnection::Sync {
    WaylandConnection* owner = nullptr;
    wl_callback* callback = nullptr;
    std::function<void()> done;
};

std::unique_ptr<WaylandConnection> WaylandConnection::open() {
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return nullptr;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        qCWarning(lcX11) << "cannot reach the Wayland compositor:" << std::strerror(errno);
        return nullptr;
    }
    // The connection is made before the round trips because its constructor adds the registry
    // listener they dispatch to. An early return destroys it and disconnects the display.
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display));
    // One round trip lists the globals, a second one lets the seat announce itself.
    if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0)
        return nullptr;
    connection->notifier_ =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(display), QSocketNotifier::Read);
    QObject::connect(connection->notifier_.get(), &QSocketNotifier::activated,
                     [self = connection.get()] { self->readEvents(); });
    return connection;
}

WaylandConnection::WaylandConnection(wl_display* display) : display_(display) {
    static const wl_registry_listener listener = {&WaylandConnection::onGlobal,
                                                  &WaylandConnection::onGlobalRemoved};
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &listener, this);
}

WaylandConnection::~WaylandConnection() {
    notifier_.reset();
    for (auto& sync : syncs_)
        wl_callback_destroy(sync->callback);
    if (seat_)
        wl_seat_destroy(seat_);
    if (registry_)
        wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

// Every announcement is recorded for bind, and only the first seat is bound, at a version of at
// most 1.
void WaylandConnection::onGlobal(void* self, wl_registry* registry, unsigned name,
                                 const char* interface, unsigned version) {
    auto* connection = static_cast<WaylandConnection*>(self);
    connection->globals_.push_back({name, QByteArray(interface), version});
    if (!connection->seat_ && std::strcmp(interface, wl_seat_interface.name) == 0)
        connection->seat_ = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 1u)));
}

unsigned WaylandConnection::offeredVersion(const char* interface) const {
    for (const Global& global : globals_)
        if (global.interface == interface)
            return global.version;
    return 0;
}

// Binds the first global whose interface name matches, at the lower of the asked and offered
// versions. For example, asking for 1 when 3 is offered binds version 1.
void* WaylandConnection::bind(const wl_interface* interface, unsigned version) const {
    for (const Global& global : globals_)
        if (global.interface == interface->name)
            return wl_registry_bind(registry_, global.name, interface,
                                    std::min(version, global.version));
    return nullptr;
}

void WaylandConnection::flush() {
    // EAGAIN means the socket buffer is full and the rest stays queued for the next flush, so only
    // other errors end the connection.
    if (alive_ && wl_display_flush(display_) < 0 && errno != EAGAIN)
        fail();
}

void WaylandConnection::whenHandled(std::function<void()> done) {
    if (!alive_)
        return;
    static const wl_callback_listener listener = {[](void* data, wl_callback*, uint32_t) {
        auto* sync = static_cast<Sync*>(data);
        WaylandConnection* owner = sync->owner;
        // done is moved out and the Sync erased before done runs, so a done that calls whenHandled
        // again finds syncs_ consistent.
        const std::function<void()> done = std::move(sync->done);
        wl_callback_destroy(sync->callback);
        owner->syncs_.erase(std::find_if(owner->syncs_.begin(), owner->syncs_.end(),
                                         [sync](const auto& s) { return s.get() == sync; }));
        done();
    }};
    auto sync = std::make_unique<Sync>();
    sync->owner = this;
    sync->done = std::move(done);
    sync->callback = wl_display_sync(display_);
    wl_callback_add_listener(sync->callback, &listener, sync.get());
    syncs_.push_back(std::move(sync));
    flush();
}

void WaylandConnection::readEvents() {
    if (!alive_)
        return;
    // prepare_read fails while events are already queued, so those are dispatched first, as
    // libwayland requires before reading.
    while (wl_display_prepare_read(display_) != 0)
        wl_display_dispatch_pending(display_);
    if (wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0) {
        fail();
        return;
    }
    // Event handlers may have queued requests, and this flush sends them out.
    flush();
}

void WaylandConnection::fail() {
    alive_ = false;
    if (notifier_)
        notifier_->setEnabled(false);
    qCWarning(lcX11) << "the Wayland connection ended:"
                     << std::strerror(wl_display_get_error(display_));
}
