#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QProcessEnvironment>

class QComboBox;
class QKeySequenceEdit;
class QLabel;
class QPushButton;
class SearchShortcut;

// 设置: the interface's language (from the next start) and the key combination that opens the
// search. Where the window system lets the program
// bind it (X11) it is bound at once; where it does not (a Wayland session), the dialog says how
// the desktop's keyboard settings bind `jolvex --search`, and on GNOME adds that shortcut
// there when the user asks it to.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // `optionsFile` keeps the language chosen here.
    SettingsDialog(SearchShortcut& shortcut, const QString& optionsFile,
                   const QProcessEnvironment& environment, QWidget* parent = nullptr);
    ~SettingsDialog() override;

    // The command a desktop's shortcut runs to open the search.
    static QString searchCommand();

    // For tests.
    QKeySequenceEdit& keysEdit() const { return *keysEdit_; }
    QLabel& status() const { return *status_; }
    QPushButton& addToGnome() const { return *addToGnome_; }
    QComboBox& language() const { return *language_; }

    void accept() override;

protected:
    // Keys typed into the combination's field: Escape and Tab keep their meaning there, and a
    // combination no program could take from the others (no Ctrl, Alt or Super) is refused.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showBinding();
    void addGnomeShortcut();

    SearchShortcut& shortcut_;
    QString optionsFile_;
    QString savedLanguage_; // Options.ini's Interface/Language when the dialog opened
    QProcessEnvironment environment_;
    QComboBox* language_;
    QKeySequence keysBeforeTyping_; // the combination when the field took the focus
    QKeySequenceEdit* keysEdit_;
    QLabel* status_;
    QPushButton* addToGnome_;
};
