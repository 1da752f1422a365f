#pragma once

#include <QByteArray>
#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <vector>

struct wl_display;
struct wl_interface;
struct wl_registry;
struct wl_seat;

// A Wayland connection of the program's own, beside its X11 windows (which go through
// XWayland). It has no surface: it serves what a compositor grants clients without one (the
// clipboard through data-control, keys through a virtual keyboard). Its events are read in the
// Qt event loop; nothing here ever waits for the compositor.
class WaylandConnection {
public:
    // The compositor of WAYLAND_DISPLAY, or null when there is none to reach.
    static std::unique_ptr<WaylandConnection> open();
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* display() const { return display_; }
    // The first seat the compositor announced; null when it has none.
    wl_seat* seat() const { return seat_; }
    // The version of the global `interface` the compositor offers; 0 when it offers none.
    unsigned offeredVersion(const char* interface) const;
    // Binds the global at the lower of `version` and the offered one; null when not offered.
    void* bind(const wl_interface* interface, unsigned version) const;
    // Sends what was asked so far.
    void flush();
    // Calls `done` once the compositor has handled every request sent before this call.
    void whenHandled(std::function<void()> done);
    // False once the compositor closed the connection or refused a request.
    bool alive() const { return alive_; }

private:
    struct Global {
        unsigned name;
        QByteArray interface;
        unsigned version;
    };
    struct Sync; // a pending whenHandled

    explicit WaylandConnection(wl_display* display);
    void readEvents();
    void fail();
    static void onGlobal(void* self, wl_registry*, unsigned name, const char* interface,
                         unsigned version);
    static void onGlobalRemoved(void*, wl_registry*, unsigned) {}

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    std::vector<Global> globals_;
    std::vector<std::unique_ptr<Sync>> syncs_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool alive_ = true;
};
