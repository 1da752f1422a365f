#pragma once

#include "platform/windowing/GlobalShortcut.h"

#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

class PortalRequest;

// A key combination for the whole desktop through its GlobalShortcuts portal (KDE Plasma;
// Debian 12's GNOME has none): the program asks once a session, then binds its one shortcut
// with the combination it would like; the desktop keeps it in its own shortcut settings, where
// the user may change it, and says when it is pressed. Every call is asynchronous.
class GlobalShortcutsPortal : public QObject, public GlobalShortcut {
    Q_OBJECT
public:
    GlobalShortcutsPortal();
    ~GlobalShortcutsPortal() override;

    // Asked: the answer comes through `answered` (Bound, or LeftToDesktop where the desktop
    // has no such portal or refused).
    ShortcutBinding bind(QKeyCombination keys, std::function<void()> onPressed,
                         std::function<void(ShortcutBinding)> answered) override;

    // The combination in the form the portal takes ("CTRL+ALT+j"); empty for a key it cannot
    // name.
    static QString triggerOf(QKeyCombination keys);

private slots:
    void onActivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                     const QVariantMap& options);

private:
    enum class Step { None, Version, CreateSession, Bind };
    void next();
    void call(Step step, const QString& method, const QList<QVariant>& arguments,
              const QString& token);
    // The portal's answer to the step under way.
    void answered(uint response, const QVariantMap& results);
    void answer(ShortcutBinding binding, const QString& why = {});
    QString nextToken();

    std::unique_ptr<PortalRequest> request_;
    bool unavailable_ = false;
    Step step_ = Step::None;
    QString sessionPath_;
    QKeyCombination wanted_;
    bool bindWaiting_ = false;
    std::function<void()> onPressed_;
    std::function<void(ShortcutBinding)> answered_;
    int tokenCounter_ = 0;
};
