// A pointer of the tests' own on a wlroots compositor: reads one command a line from its
// standard input and answers "done" once the compositor has handled it.
//   move X Y        the pointer to (X, Y) of the screen
//   button 1|0      the left button down or up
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
constexpr unsigned kLeftButton = 0x110; // evdev BTN_LEFT

// Filled by onGlobal during the first roundtrip in main.
struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

// The first seat is kept, and the virtual pointer is created on it.
void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}
void onGlobalRemoved(void*, wl_registry*, uint32_t) {}

// Event timestamp: steady-clock milliseconds cut to 32 bits.
uint32_t now() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: wayland_pointer WIDTH HEIGHT\n";
        return 2;
    }
    // Positions in move commands are given relative to this width and height.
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
    wl_display_roundtrip(display);
    // Without the manager no pointer can be made, so the program exits before printing "ready".
    if (!globals.manager) {
        std::cerr << "the compositor offers no virtual pointers\n";
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "move") {
            uint32_t x = 0, y = 0;
            // Missing coordinates stay 0 and move the pointer to the top-left corner.
            words >> x >> y;
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now(), x, y, width, height);
        } else if (command == "button") {
            int down = 0;
            // Any non-zero number presses; 0, or no number at all, releases.
            words >> down;
            zwlr_virtual_pointer_v1_button(pointer, now(), kLeftButton, down ? 1 : 0);
        } else {
            // An unknown command sends no events and gets no "done".
            std::cout << "unknown " << command << std::endl;
            continue;
        }
        // Closes the group of events so the compositor applies them together.
        zwlr_virtual_pointer_v1_frame(pointer);
        // Waits until the compositor has processed the events, so "done" is printed only after
        // they have been handled.
        if (wl_display_roundtrip(display) < 0) {
            std::cerr << "the compositor closed the connection\n";
            return 1;
        }
        std::cout << "done" << std::endl;
    }
    // Reached when standard input closes; the final roundtrip sends the destroy request before
    // disconnecting.
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
