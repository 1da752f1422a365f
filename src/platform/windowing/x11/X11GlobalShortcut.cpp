/*
 * Grabs one key combination on the root window through its own xcb connection and calls back when
 * it is pressed. On a Wayland session every bind goes to the portal instead. bind releases the
 * earlier grabs, turns the Qt key into a keysym and then into a keycode of the current mapping,
 * turns the modifiers into X masks, and grabs the combination once for each state of Caps Lock and
 * Mod2. The socket notifier runs drain whenever the connection has data, and drain matches each
 * key press against keycode_ and modifiers_. grabs_ records every grab so that releaseGrabs, run
 * before each bind and at destruction, can undo them.
 */
#include "platform/windowing/x11/X11GlobalShortcut.h"

#include "platform/Logging.h"
#include "platform/windowing/KeyNames.h"
#include "platform/windowing/portal/GlobalShortcutsPortal.h"

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>

unsigned long keysymOfQtKey(Qt::Key key) {
    const QString name = keysymName(key);
    // An empty name gives 0 without asking Xlib.
    return name.isEmpty() ? 0 : XStringToKeysym(name.toLatin1().constData());
}

X11GlobalShortcut::X11GlobalShortcut(const char* displayName, bool onWayland)
    : onWayland_(onWayland) {
    // No X connection is made here, so connection_ stays null and the portal answers every bind.
    if (onWayland_) {
        portal_ = std::make_unique<GlobalShortcutsPortal>();
        return;
    }
    int screenNumber = 0;
    connection_ = xcb_connect(displayName, &screenNumber);
    // xcb_connect hands back a connection object even when it fails, and that object must still be
    // disconnected. With connection_ null, bind returns LeftToDesktop.
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Steps to the screen the display name chose, so ":0.1" gives screen 1's root.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    root_ = screens.data->root;
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                  QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { drain(); });
}

X11GlobalShortcut::~X11GlobalShortcut() {
    // The notifier goes first so that no drain runs while the connection is being closed.
    notifier_.reset();
    if (connection_) {
        releaseGrabs();
        xcb_disconnect(connection_);
    }
}

void X11GlobalShortcut::releaseGrabs() {
    for (const Grab& grab : grabs_)
        xcb_ungrab_key(connection_, static_cast<xcb_keycode_t>(grab.keycode), root_,
                       static_cast<uint16_t>(grab.modifiers));
    grabs_.clear();
    // Ungrab requests are only buffered, so the flush sends them now.
    xcb_flush(connection_);
}

unsigned int X11GlobalShortcut::keycodeOf(unsigned long keysym) const {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int first = setup->min_keycode;
    // Covers every keycode the server uses: min 8 and max 255 give 248 keys.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    // One blocking request for the whole range; a failed request gives a null reply and 0.
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection_,
        xcb_get_keyboard_mapping(connection_, static_cast<xcb_keycode_t>(first),
                                 static_cast<uint8_t>(count)),
        nullptr);
    if (!mapping)
        return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perKey = mapping->keysyms_per_keycode;
    unsigned int found = 0;
    // symbols has perKey entries per keycode, with column 0 the unshifted symbol. With perKey 7,
    // key 3 starts at index 21. The first match wins, so the lowest keycode is used.
    for (int key = 0; key < count && !found; ++key)
        if (perKey > 0 && symbols[key * perKey] == keysym) // the key's unshifted symbol
            found = static_cast<unsigned int>(first + key);
    // xcb allocates replies with malloc, so free releases them.
    std::free(mapping);
    return found;
}

ShortcutBinding X11GlobalShortcut::bind(QKeyCombination keys, std::function<void()> onPressed,
                                        std::function<void(ShortcutBinding)> answered) {
    if (portal_)
        return portal_->bind(keys, std::move(onPressed), std::move(answered));
    if (!connection_)
        return ShortcutBinding::LeftToDesktop;
    // Clearing first means a failed bind leaves nothing grabbed and drain matches nothing.
    releaseGrabs();
    onPressed_ = std::move(onPressed);
    keycode_ = 0;
    // An empty combination unbinds and counts as a success.
    if (keys.toCombined() == 0 || keys.key() == Qt::Key_unknown)
        return ShortcutBinding::Bound; // none asked for, none bound
    const unsigned long keysym = keysymOfQtKey(keys.key());
    const unsigned int keycode = keysym ? keycodeOf(keysym) : 0;
    if (!keycode) {
        qCWarning(lcX11) << "the search key is not on this keyboard:" << keys;
        return ShortcutBinding::Taken;
    }
    // Ctrl+Alt+Space gives CONTROL|MOD_1 here, with Alt as Mod1 and Meta as Mod4.
    unsigned int modifiers = 0;
    const Qt::KeyboardModifiers held = keys.keyboardModifiers();
    if (held & Qt::ControlModifier)
        modifiers |= XCB_MOD_MASK_CONTROL;
    if (held & Qt::AltModifier)
        modifiers |= XCB_MOD_MASK_1;
    if (held & Qt::ShiftModifier)
        modifiers |= XCB_MOD_MASK_SHIFT;
    if (held & Qt::MetaModifier)
        modifiers |= XCB_MOD_MASK_4;
    // The same combination with Caps Lock and Num Lock (Mod2 on every common layout) on or off.
    for (const unsigned int locks : {0u, unsigned(XCB_MOD_MASK_LOCK), unsigned(XCB_MOD_MASK_2),
                                     unsigned(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)}) {
        // X matches a grab's modifiers exactly, hence one grab per lock state. The checked form
        // lets xcb_request_check wait for the server's answer, which is an error when another
        // client already holds that combination.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            connection_, 1, root_, static_cast<uint16_t>(modifiers | locks),
            static_cast<xcb_keycode_t>(keycode), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
            std::free(error);
            // Undoes the grabs this loop already made, so the combination is held in all four lock
            // states or in none.
            releaseGrabs();
            qCWarning(lcX11) << "another program holds the search key" << keys;
            return ShortcutBinding::Taken;
        }
        grabs_.push_back({keycode, modifiers | locks});
    }
    keycode_ = keycode;
    modifiers_ = modifiers;
    qCInfo(lcSearch) << "the search key is" << keys;
    // Events read while xcb_request_check waited sit in xcb's queue, and the notifier, which
    // watches only the socket, would not fire for them.
    drain(); // what came in while the grabs were checked
    return ShortcutBinding::Bound;
}

void X11GlobalShortcut::drain() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // Masking the top bit also accepts events delivered through SendEvent.
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
            const auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
            // Drops Caps Lock and Mod2 and keeps the eight modifier bits. Ctrl with Num Lock on,
            // state 0x14, becomes 0x04.
            const unsigned int held =
                press->state & ~unsigned(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2) & 0xff;
            if (keycode_ && press->detail == keycode_ && held == modifiers_ && onPressed_)
                onPressed_();
        }
        // Every polled event is allocated with malloc and freed here.
        std::free(event);
    }
}
