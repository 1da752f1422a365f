#pragma once

#include <QList>
#include <QString>

// What a screen reader sees of a program: its accessibility tree, read through AT-SPI on the
// accessibility bus that the session bus at `sessionBusAddress` hands out (org.a11y.Bus).
class AccessibilityTree {
public:
    struct Node {
        QString service; // the program's name on the accessibility bus
        QString path;
        QString name;
        QString role;        // AT-SPI's role name: "menu item", "popup menu", "separator", …
        QString description; // what a reader says after the name
        bool focused = false;
        bool selected = false;
        bool showing = false;
    };

    explicit AccessibilityTree(const QString& sessionBusAddress);
    ~AccessibilityTree();

    bool Connected() const { return connected_; }
    // Every node of the application called `application`, depth first; empty when it is not
    // registered (yet).
    QList<Node> Read(const QString& application) const;
    // The children of a node.
    QList<Node> Children(const Node& node) const;
    Node Describe(const QString& service, const QString& path) const;

private:
    QString connection_;
    bool connected_ = false;
};
