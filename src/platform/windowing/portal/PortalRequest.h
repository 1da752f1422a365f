#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class QDBusMessage;

// What every desktop portal call shares: the portal's names on the session bus, and a method
// whose answer comes later as the Response signal of a Request object.
namespace portal {
inline const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString Object = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString SessionInterface = QStringLiteral("org.freedesktop.portal.Session");

QDBusConnection bus();
// An object path as the portal hands it (an object path, or a string in older portals).
QString pathOf(const QVariant& value);
// Runs `onReply` on `context`'s thread when the asynchronous call ends.
void whenAnswered(const QDBusPendingCall& call, QObject* context,
                  std::function<void(const QDBusMessage&)> onReply);
} // namespace portal

// One request of a portal interface at a time: calls a method and hands over its Response.
class PortalRequest : public QObject {
    Q_OBJECT
public:
    // `onResponse` gets the Response (0: done; 1: the user cancelled; 2: otherwise ended);
    // `onRefused` the words of a call the portal refused outright.
    PortalRequest(const QString& interface,
                  std::function<void(uint response, const QVariantMap& results)> onResponse,
                  std::function<void(const QString& why)> onRefused);
    ~PortalRequest() override;

    // Calls the interface's `method`; `token` is the handle_token its options carry, which
    // fixes the Request's path: it is listened to before the call, so that a quick answer is
    // not missed.
    void call(const QString& method, const QList<QVariant>& arguments, const QString& token);
    // Stops waiting for the answer under way.
    void cancel();

private slots:
    void onResponse(uint response, const QVariantMap& results);

private:
    void listen(const QString& requestPath);

    QString interface_;
    std::function<void(uint, const QVariantMap&)> onResponse_;
    std::function<void(const QString&)> onRefused_;
    QString requestPath_;
};
