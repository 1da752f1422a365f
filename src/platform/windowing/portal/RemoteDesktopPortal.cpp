#include "platform/windowing/portal/RemoteDesktopPortal.h"

#include "platform/Logging.h"
#include "platform/windowing/portal/PortalRequest.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QTimer>

#include <algorithm>

namespace {
const QString kInterface = QStringLiteral("org.freedesktop.portal.RemoteDesktop");

constexpr uint kKeyboard = 1; // device type bit
constexpr uint kPersistUntilRevoked = 2;
constexpr uint kUserCancelled = 1; // a Response code
constexpr int kControlL = 0xffe3;  // keysyms
constexpr int kLetterV = 0x0076;
constexpr int kKeyGapMs = 30;
} // namespace

using portal::bus;
using portal::pathOf;
using portal::whenAnswered;

RemoteDesktopPortal::RemoteDesktopPortal(TokenStore tokens, QObject* parent)
    : QObject(parent), tokens_(std::move(tokens)),
      request_(std::make_unique<PortalRequest>(
          kInterface,
          [this](uint response, const QVariantMap& results) { answered(response, results); },
          [this](const QString& why) {
              fail(QStringLiteral("the portal refused a call: ") + why);
          })) {}

RemoteDesktopPortal::~RemoteDesktopPortal() {
    request_->cancel();
    if (!sessionPath_.isEmpty())
        bus().send(QDBusMessage::createMethodCall(
            portal::Service, sessionPath_, portal::SessionInterface, QStringLiteral("Close")));
}

void RemoteDesktopPortal::ask() {
    if (state_ != State::Idle)
        return;
    if (!bus().isConnected()) {
        qCWarning(lcX11) << "no session bus: pastes stay on the clipboard";
        state_ = State::Unavailable;
        return;
    }
    state_ = State::Asking;
    readVersionThenCreate();
}

void RemoteDesktopPortal::readVersionThenCreate() {
    QDBusMessage get = QDBusMessage::createMethodCall(
        portal::Service, portal::Object, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << kInterface << QStringLiteral("version");
    whenAnswered(bus().asyncCall(get), this, [this](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            // No portal, or one without remote control (wlroots).
            fail(QStringLiteral("no RemoteDesktop portal: ") + reply.errorMessage());
            return;
        }
        version_ = reply.arguments().first().value<QDBusVariant>().variant().toUInt();
        const QString token = nextToken();
        call(Step::CreateSession, QStringLiteral("CreateSession"),
             {QVariantMap{{QStringLiteral("handle_token"), token},
                          {QStringLiteral("session_handle_token"), nextToken()}}},
             token);
    });
}

void RemoteDesktopPortal::call(Step step, const QString& method, const QList<QVariant>& arguments,
                               const QString& token) {
    step_ = step;
    request_->call(method, arguments, token);
}

void RemoteDesktopPortal::answered(uint response, const QVariantMap& results) {
    if (response != 0) {
        const bool declined = response == kUserCancelled;
        if (declined && step_ == Step::Start && tokens_.save)
            tokens_.save(QString()); // a refused permission is not restored at the next start
        if (declined)
            qCInfo(lcX11) << "keyboard control declined: pastes stay on the clipboard";
        fail(declined ? QString() : QStringLiteral("the portal answered %1").arg(response));
        return;
    }
    switch (step_) {
    case Step::CreateSession:
        sessionCreated(results);
        break;
    case Step::SelectDevices:
        devicesSelected();
        break;
    case Step::Start:
        started(results);
        break;
    case Step::None:
        break;
    }
}

void RemoteDesktopPortal::sessionCreated(const QVariantMap& results) {
    sessionPath_ = pathOf(results.value(QStringLiteral("session_handle")));
    if (sessionPath_.isEmpty()) {
        fail(QStringLiteral("the portal gave no session"));
        return;
    }
    bus().connect(portal::Service, sessionPath_, portal::SessionInterface, QStringLiteral("Closed"),
                  this, SLOT(onSessionClosed()));
    const QString token = nextToken();
    QVariantMap options{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("types"), kKeyboard}};
    if (version_ >= 2) {
        options.insert(QStringLiteral("persist_mode"), kPersistUntilRevoked);
        const QString restore = tokens_.load ? tokens_.load() : QString();
        if (!restore.isEmpty())
            options.insert(QStringLiteral("restore_token"), restore);
    }
    call(Step::SelectDevices, QStringLiteral("SelectDevices"),
         {QVariant::fromValue(QDBusObjectPath(sessionPath_)), options}, token);
}

void RemoteDesktopPortal::devicesSelected() {
    const QString token = nextToken();
    call(Step::Start, QStringLiteral("Start"),
         {QVariant::fromValue(QDBusObjectPath(sessionPath_)), QString(),
          QVariantMap{{QStringLiteral("handle_token"), token}}},
         token);
}

void RemoteDesktopPortal::started(const QVariantMap& results) {
    step_ = Step::None;
    const QVariant devices = results.value(QStringLiteral("devices"));
    if (devices.isValid() && !(devices.toUInt() & kKeyboard)) {
        fail(QStringLiteral("the session has no keyboard"));
        return;
    }
    const QString restore = results.value(QStringLiteral("restore_token")).toString();
    if (!restore.isEmpty() && tokens_.save)
        tokens_.save(restore);
    state_ = State::Started;
    qCInfo(lcX11) << "keyboard control through the RemoteDesktop portal";
    // The compositor makes the portal's keyboard device with its first key; a paste's keys
    // sent into a device still being made were lost. A lone Ctrl does nothing anywhere
    // (unlike Shift, which switches many input methods). With its press and release sent back
    // to back, Ctrl now and then stayed held on KWin, for every window; so the keys go out
    // apart, as a paste's do, and the release twice (releasing a key that is up does nothing).
    sendKeysApart({{kControlL, true}, {kControlL, false}, {kControlL, false}});
}

void RemoteDesktopPortal::onSessionClosed() {
    bus().disconnect(portal::Service, sessionPath_, portal::SessionInterface,
                     QStringLiteral("Closed"), this, SLOT(onSessionClosed()));
    sessionPath_.clear();
    // A session that worked and was revoked, or ended by the desktop, is asked for again at
    // the next paste; one the user declined (the portal closes it too) is not.
    if (state_ == State::Started)
        state_ = State::Idle;
}

void RemoteDesktopPortal::fail(const QString& why) {
    if (!why.isEmpty())
        qCWarning(lcX11) << "no keyboard control, pastes stay on the clipboard:" << why;
    request_->cancel();
    step_ = Step::None;
    state_ = State::Unavailable;
}

bool RemoteDesktopPortal::sendCtrlV() {
    if (state_ != State::Started)
        return false;
    sendKeysApart({{kControlL, true}, {kLetterV, true}, {kLetterV, false}, {kControlL, false}});
    return true;
}

void RemoteDesktopPortal::sendKeysApart(const QList<QPair<int, bool>>& keys) {
    // Sent back to back, a letter sometimes reached the window without its modifier (a typed
    // "v"), or not at all. Keys asked for while others are still going out follow them.
    if (!keyClock_.isValid())
        keyClock_.start();
    const qint64 first = std::max<qint64>(0, keysDoneAt_ - keyClock_.elapsed());
    for (int i = 0; i < keys.size(); ++i)
        QTimer::singleShot(first + i * kKeyGapMs, this, [this, key = keys[i]] {
            if (state_ == State::Started)
                sendKey(key.first, key.second);
        });
    keysDoneAt_ = keyClock_.elapsed() + first + keys.size() * kKeyGapMs;
}

void RemoteDesktopPortal::sendKey(int keysym, bool pressed) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        portal::Service, portal::Object, kInterface, QStringLiteral("NotifyKeyboardKeysym"));
    message << QVariant::fromValue(QDBusObjectPath(sessionPath_)) << QVariantMap() << keysym
            << static_cast<uint>(pressed ? 1 : 0);
    whenAnswered(bus().asyncCall(message), this, [this](const QDBusMessage& reply) {
        // The session went away without telling (the portal restarted): ask again next time.
        if (reply.type() == QDBusMessage::ErrorMessage && state_ == State::Started)
            onSessionClosed();
    });
}

QString RemoteDesktopPortal::nextToken() {
    return QStringLiteral("jolvex%1").arg(++tokenCounter_);
}
