/*
 * Holds the portal helpers and PortalRequest, which sends one portal method and waits for the
 * Response signal on its Request object. `call()` subscribes to the expected Request path before
 * sending, then moves the subscription if the reply names another handle. `onResponse` and
 * `cancel` drop the subscription, so at most one Response is awaited and each is delivered once. A
 * refused call goes to `onRefused` instead.
 */
#include "platform/windowing/portal/PortalRequest.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>

namespace {
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
} // namespace

QDBusConnection portal::bus() {
    return QDBusConnection::sessionBus();
}

QString portal::pathOf(const QVariant& value) {
    if (value.canConvert<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

void portal::whenAnswered(const QDBusPendingCall& call, QObject* context,
                          std::function<void(const QDBusMessage&)> onReply) {
    // The watcher is a child of `context`, so it goes away with `context`. The connection made
    // with `context` never runs after `context` is destroyed.
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [onReply = std::move(onReply)](QDBusPendingCallWatcher* finished) {
                         // deleteLater only defers the deletion, so `reply()` can still be read on
                         // the next line.
                         finished->deleteLater();
                         onReply(finished->reply());
                     });
}

PortalRequest::PortalRequest(const QString& interface,
                             std::function<void(uint, const QVariantMap&)> onResponse,
                             std::function<void(const QString&)> onRefused)
    : interface_(interface), onResponse_(std::move(onResponse)), onRefused_(std::move(onRefused)) {}

PortalRequest::~PortalRequest() {
    cancel();
}

void PortalRequest::call(const QString& method, const QList<QVariant>& arguments,
                         const QString& token) {
    // The unique bus name without its leading colon and with dots turned into underscores: ":1.42"
    // becomes "1_42", giving /org/freedesktop/portal/desktop/request/1_42/<token>.
    QString sender = portal::bus().baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    listen(portal::Object + QStringLiteral("/request/") + sender + QLatin1Char('/') + token);
    QDBusMessage message =
        QDBusMessage::createMethodCall(portal::Service, portal::Object, interface_, method);
    message.setArguments(arguments);
    portal::whenAnswered(portal::bus().asyncCall(message), this, [this](const QDBusMessage& reply) {
        // An error reply, or one without a handle, ends the wait and passes on the error text.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            cancel();
            onRefused_(reply.errorMessage());
            return;
        }
        const QString handle = portal::pathOf(reply.arguments().first());
        if (handle != requestPath_) // an older portal that names the request itself
            listen(handle);
    });
}

// Cancels first, so only one Response subscription exists at any time.
void PortalRequest::listen(const QString& requestPath) {
    cancel();
    requestPath_ = requestPath;
    portal::bus().connect(portal::Service, requestPath_, kRequestInterface,
                          QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
}

void PortalRequest::cancel() {
    // An empty path means nothing is awaited, so calling cancel twice does nothing.
    if (requestPath_.isEmpty())
        return;
    portal::bus().disconnect(portal::Service, requestPath_, kRequestInterface,
                             QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
    requestPath_.clear();
}

void PortalRequest::onResponse(uint response, const QVariantMap& results) {
    // Unsubscribes before the callback runs, so the callback may start the next call and listen on
    // a new path, as `answered` does through `next()`.
    cancel();
    onResponse_(response, results);
}
