/*
 * Makes a Wayland virtual keyboard on the connection's seat, gives it the built-in two-key keymap
 * through a memory file, and then types Ctrl+V on it. create returns null unless there is a seat,
 * the compositor's virtual-keyboard manager and the keymap file. Each key event carries a time in
 * milliseconds from a clock started when the keyboard is made. sendCtrlV flushes the connection so
 * the events go out at once.
 */
#include "platform/windowing/wayland/VirtualKeyboard.h"

#include "platform/Logging.h"
#include "platform/windowing/wayland/WaylandConnection.h"

#include "virtual-keyboard-unstable-v1-client.h"

#include <cstring>

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {
// Linux input event codes (linux/input-event-codes.h); XKB's key codes are these plus 8.
constexpr unsigned kKeyLeftCtrl = 29;
// With the plus-8 offset, 29 becomes XKB keycode 37 and 47 becomes 55, the <LCTL> and <AB04> codes
// in kKeymap, so the constants and the keymap must change together.
constexpr unsigned kKeyV = 47;
constexpr unsigned kControlMask = 1u << 2; // the Control modifier's bit in XKB's real modifiers
constexpr unsigned kKeymapFormatXkbV1 = 1; // wl_keyboard.keymap_format.xkb_v1
constexpr unsigned kPressed = 1;
constexpr unsigned kReleased = 0;

// A complete keymap of two keys, with nothing to include: the compositor compiles it as given.
constexpr char kKeymap[] = R"(xkb_keymap {
xkb_keycodes "jolvex" {
    minimum = 8;
    maximum = 255;
    <LCTL> = 37;
    <AB04> = 55;
};
xkb_types "jolvex" {
    type "ONE_LEVEL" {
        modifiers = none;
        level_name[Level1] = "Any";
    };
    type "TWO_LEVEL" {
        modifiers = Shift;
        map[Shift] = Level2;
        level_name[Level1] = "Base";
        level_name[Level2] = "Shift";
    };
    type "ALPHABETIC" {
        modifiers = Shift + Lock;
        map[Shift] = Level2;
        map[Lock] = Level2;
        level_name[Level1] = "Base";
        level_name[Level2] = "Caps";
    };
};
xkb_compatibility "jolvex" {
    interpret Control_L {
        action = SetMods(modifiers = Control);
    };
};
xkb_symbols "jolvex" {
    key <LCTL> { [ Control_L ] };
    key <AB04> { [ v, V ] };
    modifier_map Control { <LCTL> };
};
};
)";

// The keymap as the protocol takes it: a file descriptor of a file holding it, with its NUL.
int keymapFile() {
    const int fd = memfd_create("jolvex-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    // sizeof counts the terminating NUL, and the size passed with the keymap request counts it
    // too.
    if (write(fd, kKeymap, sizeof kKeymap) != static_cast<ssize_t>(sizeof kKeymap)) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::unique_ptr<VirtualKeyboard> VirtualKeyboard::create(WaylandConnection& connection) {
    if (!connection.seat())
        return nullptr;
    auto* manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
        connection.bind(&zwp_virtual_keyboard_manager_v1_interface, 1));
    if (!manager)
        return nullptr;
    const int keymap = keymapFile();
    if (keymap < 0) {
        qCWarning(lcX11) << "no keymap for the virtual keyboard:" << std::strerror(errno);
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(manager));
        return nullptr;
    }
    zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, connection.seat());
    zwp_virtual_keyboard_v1_keymap(keyboard, kKeymapFormatXkbV1, keymap, sizeof kKeymap);
    // The local descriptor can be closed once the request is queued, because libwayland duplicates
    // a file descriptor when it marshals the request.
    close(keymap);
    // The manager has no destructor request: the proxy alone goes.
    wl_proxy_destroy(reinterpret_cast<wl_proxy*>(manager));
    // Flushing here delivers the keymap before any key, so the compositor can interpret the keys
    // that follow.
    connection.flush();
    return std::unique_ptr<VirtualKeyboard>(new VirtualKeyboard(connection, keyboard));
}

VirtualKeyboard::VirtualKeyboard(WaylandConnection& connection, zwp_virtual_keyboard_v1* keyboard)
    : connection_(connection), keyboard_(keyboard) {
    clock_.start();
}

VirtualKeyboard::~VirtualKeyboard() {
    zwp_virtual_keyboard_v1_destroy(keyboard_);
    connection_.flush();
}

bool VirtualKeyboard::sendCtrlV() {
    if (!connection_.alive())
        return false;
    // Control is announced with the modifiers request between the Ctrl press and the V press, and
    // cleared after Ctrl's release, so the modifier state matches the keys.
    key(kKeyLeftCtrl, true);
    zwp_virtual_keyboard_v1_modifiers(keyboard_, kControlMask, 0, 0, 0);
    key(kKeyV, true);
    key(kKeyV, false);
    key(kKeyLeftCtrl, false);
    zwp_virtual_keyboard_v1_modifiers(keyboard_, 0, 0, 0, 0);
    connection_.flush();
    // A failed flush marks the connection dead, so alive is read again after it.
    return connection_.alive();
}

void VirtualKeyboard::key(unsigned evdevCode, bool pressed) {
    // The time is cut to unsigned, so it wraps once the elapsed milliseconds pass that range,
    // after about 49 days.
    zwp_virtual_keyboard_v1_key(keyboard_, static_cast<unsigned>(clock_.elapsed()), evdevCode,
                                pressed ? kPressed : kReleased);
}
