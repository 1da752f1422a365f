/*
 * Binds one desktop-wide shortcut through the GlobalShortcuts portal in a chain of asynchronous
 * steps. A Properties Get of the interface's version checks that the portal exists, CreateSession
 * opens a session, and BindShortcuts offers the one shortcut with the wanted combination as its
 * preferred trigger. `step_` records which step awaits an answer: PortalRequest hands each
 * Response to `answered()`, which moves on through `next()`. `bindWaiting_` holds a bind that was
 * asked while a step was under way. `unavailable_` ends all further attempts once the bus or the
 * portal is missing. Activated signals for the session call `onPressed_`.
 */
#include "platform/windowing/portal/GlobalShortcutsPortal.h"

#include "platform/Logging.h"
#include "platform/windowing/KeyNames.h"
#include "platform/windowing/portal/PortalRequest.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
// The id sent in BindShortcuts, then looked for in its answer and in each Activated signal.
const QString kShortcutId = QStringLiteral("search");

// One shortcut as BindShortcuts takes it: (sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcuts = QList<PortalShortcut>;

// Both operators must read and write the same structure, a string and then a dict, for the
// (sa{sv}) signature to marshal and demarshal.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace

// Lets QVariant::fromValue and qDBusRegisterMetaType take the type.
Q_DECLARE_METATYPE(PortalShortcut)

using portal::bus;
using portal::pathOf;
using portal::whenAnswered;

GlobalShortcutsPortal::GlobalShortcutsPortal()
    : request_(std::make_unique<PortalRequest>(
          kInterface,
          [this](uint response, const QVariantMap& results) { answered(response, results); },
          [this](const QString& why) {
              // Clearing the step lets a later bind start the chain again through `next()`.
              step_ = Step::None;
              answer(ShortcutBinding::LeftToDesktop,
                     QStringLiteral("the portal refused a call: ") + why);
          })) {
    // Registered before any call, so that the list is sent as a(sa{sv}) and the Bind answer can be
    // read back into it.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcuts>();
}

// Stops listening for a Response. An open session is closed with a message that expects no reply.
GlobalShortcutsPortal::~GlobalShortcutsPortal() {
    request_->cancel();
    if (!sessionPath_.isEmpty())
        bus().send(QDBusMessage::createMethodCall(
            portal::Service, sessionPath_, portal::SessionInterface, QStringLiteral("Close")));
}

// Modifiers always come in the order CTRL, ALT, SHIFT, LOGO, whatever order they were pressed in.
// Control and Alt with a key named "j" give "CTRL+ALT+j".
QString GlobalShortcutsPortal::triggerOf(QKeyCombination keys) {
    QStringList parts;
    const Qt::KeyboardModifiers held = keys.keyboardModifiers();
    if (held & Qt::ControlModifier)
        parts << QStringLiteral("CTRL");
    if (held & Qt::AltModifier)
        parts << QStringLiteral("ALT");
    if (held & Qt::ShiftModifier)
        parts << QStringLiteral("SHIFT");
    if (held & Qt::MetaModifier)
        parts << QStringLiteral("LOGO");
    const QString key = keysymName(keys.key());
    // A key without a name gives an empty result even when modifiers are held; `bind` treats this
    // as Taken.
    if (key.isEmpty())
        return {};
    parts << key;
    return parts.join(QLatin1Char('+'));
}

// Each call replaces the stored callbacks and combination. The chain starts only when no step is
// waiting for an answer, because a finishing step calls `next()` itself and picks up the pending
// bind.
ShortcutBinding GlobalShortcutsPortal::bind(QKeyCombination keys, std::function<void()> onPressed,
                                            std::function<void(ShortcutBinding)> answered) {
    // Once the bus or the portal has been missing, every later bind returns at once and stores
    // nothing.
    if (unavailable_)
        return ShortcutBinding::LeftToDesktop;
    onPressed_ = std::move(onPressed);
    answered_ = std::move(answered);
    wanted_ = keys;
    if (keys.toCombined() == 0)
        return ShortcutBinding::Bound; // the desktop keeps what it has; nothing is pressed here
    if (triggerOf(keys).isEmpty())
        return ShortcutBinding::Taken; // a key no desktop can name
    bindWaiting_ = true;
    if (step_ == Step::None)
        next();
    return ShortcutBinding::Asked;
}

void GlobalShortcutsPortal::next() {
    if (!bindWaiting_)
        return;
    // A missing bus is final: `unavailable_` stays set for the object's life.
    if (!bus().isConnected()) {
        unavailable_ = true;
        answer(ShortcutBinding::LeftToDesktop, QStringLiteral("no session bus"));
        return;
    }
    // With no session and nothing under way, the version probe starts. An error reply means the
    // desktop has no such portal. On success, CreateSession carries two fresh tokens:
    // `handle_token` fixes the Request path PortalRequest listens on, and `session_handle_token`
    // names the session.
    if (sessionPath_.isEmpty() && step_ == Step::None) {
        step_ = Step::Version;
        QDBusMessage get = QDBusMessage::createMethodCall(
            portal::Service, portal::Object, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << kInterface << QStringLiteral("version");
        whenAnswered(bus().asyncCall(get), this, [this](const QDBusMessage& reply) {
            step_ = Step::None;
            if (reply.type() != QDBusMessage::ReplyMessage) {
                unavailable_ = true;
                answer(ShortcutBinding::LeftToDesktop,
                       QStringLiteral("no GlobalShortcuts portal: ") + reply.errorMessage());
                return;
            }
            const QString token = nextToken();
            call(Step::CreateSession, QStringLiteral("CreateSession"),
                 {QVariantMap{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("session_handle_token"), nextToken()}}},
                 token);
        });
        return;
    }
    // Here a Version or CreateSession step is under way, and its answer will call `next()` again.
    if (sessionPath_.isEmpty())
        return; // the session is on its way; the bind follows it
    // Cleared before the call, so a bind asked during BindShortcuts sets it again and is sent by
    // the `next()` that follows the Bind answer.
    bindWaiting_ = false;
    const QString token = nextToken();
    PortalShortcuts shortcuts{
        {kShortcutId,
         {{QStringLiteral("description"), QStringLiteral("Open the Jolvex search")},
          {QStringLiteral("preferred_trigger"), triggerOf(wanted_)}}}};
    call(Step::Bind, QStringLiteral("BindShortcuts"),
         {QVariant::fromValue(QDBusObjectPath(sessionPath_)), QVariant::fromValue(shortcuts),
          QString(), QVariantMap{{QStringLiteral("handle_token"), token}}},
         token);
}

// Sets the step before sending, so that `answered()` knows which step the Response belongs to.
void GlobalShortcutsPortal::call(Step step, const QString& method, const QList<QVariant>& arguments,
                                 const QString& token) {
    step_ = step;
    request_->call(method, arguments, token);
}

// Reads and clears the step first. Any non-zero response (1 when the user cancelled, 2 otherwise)
// is LeftToDesktop. After a failed CreateSession no session path is stored, so a later bind starts
// again from the version probe.
void GlobalShortcutsPortal::answered(uint response, const QVariantMap& results) {
    const Step step = step_;
    step_ = Step::None;
    if (response != 0) {
        answer(ShortcutBinding::LeftToDesktop,
               QStringLiteral("the portal answered %1").arg(response));
        return;
    }
    if (step == Step::CreateSession) {
        sessionPath_ = pathOf(results.value(QStringLiteral("session_handle")));
        if (sessionPath_.isEmpty()) {
            answer(ShortcutBinding::LeftToDesktop, QStringLiteral("the portal gave no session"));
            return;
        }
        // Subscribes to Activated once the session is known; `onActivated` filters the signals by
        // session path and id.
        bus().connect(portal::Service, portal::Object, kInterface, QStringLiteral("Activated"),
                      this, SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
        next();
        return;
    }
    if (step == Step::Bind) {
        PortalShortcuts bound;
        // The bound shortcuts arrive as a QDBusArgument and are read with the operator above. A
        // missing or empty trigger_description for our id counts as not bound.
        results.value(QStringLiteral("shortcuts")).value<QDBusArgument>() >> bound;
        QString trigger;
        for (const PortalShortcut& shortcut : bound)
            if (shortcut.id == kShortcutId)
                trigger =
                    shortcut.properties.value(QStringLiteral("trigger_description")).toString();
        // KDE Plasma 5.27 answers yes and binds nothing for a program it knows no application id
        // of (one not started by the desktop in a scope of its own): no key given.
        if (trigger.isEmpty()) {
            answer(ShortcutBinding::LeftToDesktop,
                   QStringLiteral("the GlobalShortcuts portal gave no key"));
        } else {
            qCInfo(lcSearch).noquote()
                << "the search key is bound through the GlobalShortcuts portal:" << trigger;
            answer(ShortcutBinding::Bound);
        }
        // Sends another BindShortcuts only if a bind was asked while this one was under way.
        next(); // a combination asked for meanwhile
    }
}

void GlobalShortcutsPortal::onActivated(const QDBusObjectPath& session, const QString& id,
                                        qulonglong, const QVariantMap&) {
    if (session.path() == sessionPath_ && id == kShortcutId && onPressed_)
        onPressed_();
}

// Logs only when a reason is given; the Bound case passes none.
void GlobalShortcutsPortal::answer(ShortcutBinding binding, const QString& why) {
    if (!why.isEmpty())
        qCInfo(lcSearch) << "the search key is left to the desktop:" << why;
    if (answered_)
        answered_(binding);
}

// The counter makes each token differ within this object (suffix 1, then 2, and so on), so no two
// requests share a Request path.
QString GlobalShortcutsPortal::nextToken() {
    return QStringLiteral("jolvex_keys%1").arg(++tokenCounter_);
}
