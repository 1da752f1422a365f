#include "platform/windowing/portal/GlobalShortcutsPortal.h"

#include "platform/Logging.h"
#include "platform/windowing/KeyNames.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");
const QString kShortcutId = QStringLiteral("search");

// One shortcut as BindShortcuts takes it: (sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcuts = QList<PortalShortcut>;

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

QDBusConnection bus() {
    return QDBusConnection::sessionBus();
}

QString pathOf(const QVariant& value) {
    if (value.canConvert<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

void whenAnswered(const QDBusPendingCall& call, QObject* context,
                  std::function<void(const QDBusMessage&)> onReply) {
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [onReply = std::move(onReply)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         onReply(finished->reply());
                     });
}
} // namespace

Q_DECLARE_METATYPE(PortalShortcut)

GlobalShortcutsPortal::GlobalShortcutsPortal() {
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcuts>();
}

GlobalShortcutsPortal::~GlobalShortcutsPortal() {
    stopListening();
    if (!sessionPath_.isEmpty())
        bus().send(QDBusMessage::createMethodCall(kService, sessionPath_, kSessionInterface,
                                                  QStringLiteral("Close")));
}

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
    if (key.isEmpty())
        return {};
    parts << key;
    return parts.join(QLatin1Char('+'));
}

ShortcutBinding GlobalShortcutsPortal::bind(QKeyCombination keys, std::function<void()> onPressed,
                                            std::function<void(ShortcutBinding)> answered) {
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
    if (!bus().isConnected()) {
        unavailable_ = true;
        answer(ShortcutBinding::LeftToDesktop, QStringLiteral("no session bus"));
        return;
    }
    if (sessionPath_.isEmpty() && step_ == Step::None) {
        step_ = Step::Version;
        QDBusMessage get = QDBusMessage::createMethodCall(
            kService, kObject, QStringLiteral("org.freedesktop.DBus.Properties"),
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
    if (sessionPath_.isEmpty())
        return; // the session is on its way; the bind follows it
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

void GlobalShortcutsPortal::call(Step step, const QString& method, const QList<QVariant>& arguments,
                                 const QString& token) {
    step_ = step;
    QString sender = bus().baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    listenForResponse(kObject + QStringLiteral("/request/") + sender + QLatin1Char('/') + token);
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kObject, kInterface, method);
    message.setArguments(arguments);
    whenAnswered(bus().asyncCall(message), this, [this](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            step_ = Step::None;
            stopListening();
            answer(ShortcutBinding::LeftToDesktop,
                   QStringLiteral("the portal refused a call: ") + reply.errorMessage());
            return;
        }
        const QString handle = pathOf(reply.arguments().first());
        if (handle != requestPath_)
            listenForResponse(handle);
    });
}

void GlobalShortcutsPortal::listenForResponse(const QString& requestPath) {
    stopListening();
    requestPath_ = requestPath;
    bus().connect(kService, requestPath_, kRequestInterface, QStringLiteral("Response"), this,
                  SLOT(onResponse(uint, QVariantMap)));
}

void GlobalShortcutsPortal::stopListening() {
    if (requestPath_.isEmpty())
        return;
    bus().disconnect(kService, requestPath_, kRequestInterface, QStringLiteral("Response"), this,
                     SLOT(onResponse(uint, QVariantMap)));
    requestPath_.clear();
}

void GlobalShortcutsPortal::onResponse(uint response, const QVariantMap& results) {
    stopListening();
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
        bus().connect(kService, kObject, kInterface, QStringLiteral("Activated"), this,
                      SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
        next();
        return;
    }
    if (step == Step::Bind) {
        PortalShortcuts bound;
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
        next(); // a combination asked for meanwhile
    }
}

void GlobalShortcutsPortal::onActivated(const QDBusObjectPath& session, const QString& id,
                                        qulonglong, const QVariantMap&) {
    if (session.path() == sessionPath_ && id == kShortcutId && onPressed_)
        onPressed_();
}

void GlobalShortcutsPortal::answer(ShortcutBinding binding, const QString& why) {
    if (!why.isEmpty())
        qCInfo(lcSearch) << "the search key is left to the desktop:" << why;
    if (answered_)
        answered_(binding);
}

QString GlobalShortcutsPortal::nextToken() {
    return QStringLiteral("jolvex_keys%1").arg(++tokenCounter_);
}
