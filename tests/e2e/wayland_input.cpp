// The tests' own input on a compositor that lets clients send it: a virtual pointer on wlroots,
// KWin's fake input (keys too) on KDE. Reads one command a line from its standard input and
// answers "done" once the compositor has handled it.
//   move X Y        the pointer to (X, Y) of the screen
//   button 1|0 [3]  the left (or right) button down or up
//   key CODE 1|0    an evdev key down or up (KWin only)
#include "kde-fake-input-client.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {
constexpr unsigned kLeftButton = 0x110;  // evdev BTN_LEFT
constexpr unsigned kRightButton = 0x111; // evdev BTN_RIGHT

// Filled by onGlobal during the first roundtrip in main.
struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
    org_kde_kwin_fake_input* fakeInput = nullptr;
};

// Only the first seat is bound, and the virtual pointer is later created on it; fake input counts
// only if offered at version 4 or later and is bound at version 4.
void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        globals->fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}
void onGlobalRemoved(void*, wl_registry*, uint32_t) {}

// Event time in milliseconds of the steady clock, cut to 32 bits.
uint32_t now() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: wayland_input WIDTH HEIGHT\n";
        return 2;
    }
    // A non-numeric argument parses as 0.
    const uint32_t width = std::strtoul(argv[1], nullptr, 10);
    const uint32_t height = std::strtoul(argv[2], nullptr, 10);
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::cerr << "no Wayland display\n";
        return 1;
    }
    Globals globals;
    const wl_registry_listener listener = {onGlobal, onGlobalRemoved};
    wl_registry_add_listener(wl_display_get_registry(display), &listener, &globals);
    // One roundtrip delivers every global the compositor announces, so afterwards globals shows
    // what it offers.
    wl_display_roundtrip(display);
    // Fake input wins when both are offered, and is authenticated before any event is sent.
    if (globals.fakeInput)
        org_kde_kwin_fake_input_authenticate(globals.fakeInput, "Jolvex tests", "end-to-end input");
    else if (!globals.manager) {
        std::cerr << "the compositor offers no virtual pointer and no fake input\n";
        return 1;
    }
    // A null pointer selects the fake input branches below.
    zwlr_virtual_pointer_v1* pointer =
        globals.fakeInput
            ? nullptr
            : zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        uint32_t first = 0, second = 0;
        // Missing numbers stay 0: "button 1" presses the left button and "button 1 3" the right.
        words >> command >> first >> second;
        // The virtual pointer takes the position together with the screen's width and height as
        // its extent, while fake input gets plain pixel coordinates.
        if (command == "move" && pointer)
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now(), first, second, width, height);
        else if (command == "move")
            org_kde_kwin_fake_input_pointer_motion_absolute(
                globals.fakeInput, wl_fixed_from_int(first), wl_fixed_from_int(second));
        else if (command == "button" && pointer)
            zwlr_virtual_pointer_v1_button(pointer, now(), second == 3 ? kRightButton : kLeftButton,
                                           first ? 1 : 0);
        else if (command == "button")
            org_kde_kwin_fake_input_button(globals.fakeInput,
                                           second == 3 ? kRightButton : kLeftButton, first ? 1 : 0);
        else if (command == "key" && globals.fakeInput)
            org_kde_kwin_fake_input_keyboard_key(globals.fakeInput, first, second ? 1 : 0);
        else {
            // Skipping the roundtrip means no "done" follows an unknown command.
            std::cout << "unknown " << command << std::endl;
            continue;
        }
        // The frame closes the virtual pointer's group of events; fake input has none.
        if (pointer)
            zwlr_virtual_pointer_v1_frame(pointer);
        // The roundtrip returns only after the compositor has processed every request sent before
        // it, which is what "done" promises; a negative result means the connection failed.
        if (wl_display_roundtrip(display) < 0) {
            std::cerr << "the compositor closed the connection\n";
            return 1;
        }
        std::cout << "done" << std::endl;
    }
    if (pointer)
        zwlr_virtual_pointer_v1_destroy(pointer);
    // Flushes the destroy request before disconnecting.
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
