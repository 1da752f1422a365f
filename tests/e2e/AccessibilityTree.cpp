/*
 * Reads a program's accessibility tree over AT-SPI. The constructor asks the session bus's
 * org.a11y.Bus for the accessibility bus address and opens a named connection to it, which every
 * later call looks up by name and the destructor closes. Describe fills one node with four
 * blocking calls: name, description, role and state. Children lists a node's references and
 * describes each one. Read starts at the registry's desktop root, keeps the programs whose name
 * matches, and walks their subtrees depth first.
 */
#include "AccessibilityTree.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
// Bit indices into the state set that GetState returns as 32-bit words; Describe tests them with
// has.
constexpr int kStateFocused = 12; // AtspiStateType
constexpr int kStateSelected = 23;
constexpr int kStateShowing = 25;

// Blocks up to 5 seconds. On an error or a timeout the returned message is not a reply, which
// callers detect by its type or by its empty arguments.
QDBusMessage Call(const QDBusConnection& bus, const QString& service, const QString& path,
                  const QString& interface, const QString& method,
                  const QList<QVariant>& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, 5000);
}

// An a(so) reply: each child's bus name and object path.
QList<std::pair<QString, QString>> References(const QDBusMessage& reply) {
    QList<std::pair<QString, QString>> references;
    // An error or an empty reply yields no children instead of failing.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return references;
    const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString service;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> service >> path;
        argument.endStructure();
        references.push_back({service, path.path()});
    }
    argument.endArray();
    return references;
}
} // namespace

AccessibilityTree::AccessibilityTree(const QString& sessionBusAddress)
    : connection_(QStringLiteral("jolvex-test-a11y-") + sessionBusAddress) {
    // A second, temporary connection to the session bus, named apart from the accessibility one,
    // serves only to ask where the accessibility bus is and is dropped at once.
    const QString sessionName = connection_ + QStringLiteral("-session");
    QDBusConnection session = QDBusConnection::connectToBus(sessionBusAddress, sessionName);
    const QDBusMessage address =
        Call(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    QDBusConnection::disconnectFromBus(sessionName);
    // Without an address, connected_ stays false and Read returns nothing.
    if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty())
        return;
    // connection_ embeds the session bus address, so trees for different buses get different
    // connection names.
    connected_ = QDBusConnection::connectToBus(address.arguments().first().toString(), connection_)
                     .isConnected();
}

AccessibilityTree::~AccessibilityTree() {
    QDBusConnection::disconnectFromBus(connection_);
}

AccessibilityTree::Node AccessibilityTree::Describe(const QString& service,
                                                    const QString& path) const {
    const QDBusConnection bus(connection_);
    Node node;
    node.service = service;
    node.path = path;
    const auto property = [&](const char* name) {
        const QDBusMessage reply = Call(bus, service, path, "org.freedesktop.DBus.Properties",
                                        "Get", {kAccessible, QString::fromLatin1(name)});
        return reply.arguments().isEmpty()
                   ? QString()
                   : reply.arguments().first().value<QDBusVariant>().variant().toString();
    };
    node.name = property("Name");
    node.description = property("Description");
    const QDBusMessage role = Call(bus, service, path, kAccessible, "GetRoleName");
    node.role = role.arguments().isEmpty() ? QString() : role.arguments().first().toString();
    const QDBusMessage state = Call(bus, service, path, kAccessible, "GetState");
    if (!state.arguments().isEmpty()) {
        QList<uint> words;
        const QDBusArgument argument = state.arguments().first().value<QDBusArgument>();
        argument >> words;
        const auto has = [&](int bit) {
            // Bit n sits in word n/32 at position n%32, so kStateShowing 25 is word 0, bit 25. A
            // state array too short to hold that word reads as not set.
            return words.size() > bit / 32 && (words[bit / 32] >> (bit % 32)) & 1;
        };
        node.focused = has(kStateFocused);
        node.selected = has(kStateSelected);
        node.showing = has(kStateShowing);
    }
    return node;
}

QList<AccessibilityTree::Node> AccessibilityTree::Children(const Node& node) const {
    QList<Node> children;
    for (const auto& [service, path] : References(Call(QDBusConnection(connection_), node.service,
                                                       node.path, kAccessible, "GetChildren")))
        children << Describe(service, path);
    return children;
}

QList<AccessibilityTree::Node> AccessibilityTree::Read(const QString& application) const {
    QList<Node> nodes;
    if (!connected_)
        return nodes;
    Node desktop;
    // The registry's root is the desktop. Its children are the registered programs, matched here
    // by their Name.
    desktop.service = QStringLiteral("org.a11y.atspi.Registry");
    desktop.path = QStringLiteral("/org/a11y/atspi/accessible/root");
    for (const Node& program : Children(desktop)) {
        if (program.name != application)
            continue;
        QList<Node> waiting{program};
        // Children go onto the front of the queue in reverse, so they come out in order before the
        // node's later siblings. This is a depth-first pre-order: for children A (holding A1) and
        // B it gives program, A, A1, B. The 2000-node cap counts all matching programs together.
        while (!waiting.isEmpty() && nodes.size() < 2000) {
            const Node node = waiting.takeFirst();
            nodes << node;
            const QList<Node> children = Children(node);
            for (qsizetype i = children.size() - 1; i >= 0; --i)
                waiting.prepend(children[i]);
        }
    }
    return nodes;
}
