/*
 * A settings dialog that sets the interface language and the search key combination. Typed keys go
 * through eventFilter, which refuses combinations without Ctrl, Alt or Super. On Ok, accept saves
 * the language first, then hands the combination to SearchShortcut::change. It stays open when a
 * save fails or another program holds the keys. showBinding describes the current binding in the
 * status label and shows the GNOME button only where the desktop has to bind the key.
 */
#include "app/SettingsDialog.h"

#include "app/GnomeShortcut.h"
#include "app/SearchShortcut.h"
#include "base/OptionsFile.h"
#include "platform/FileError.h"
#include "ui/ErrorText.h"
#include "ui/MessageBox.h"
#include "ui/Theme.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// A path as a desktop's shortcut command reads it (shell words): quoted unless plain.
QString shellWord(const QString& text) {
    // A path made only of letters, digits and these characters is left as it is; anything else,
    // including the empty string, is single-quoted, and each inner quote becomes '\'' so that it's
    // gives 'it'\''s'.
    static const QString plain = QStringLiteral("/._-+:,@%=");
    bool isPlain = !text.isEmpty();
    for (const QChar c : text)
        isPlain = isPlain && (c.isLetterOrNumber() || plain.contains(c));
    if (isPlain)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
} // namespace

// The saved language is trimmed and lowercased so that it can match the combo box's data; an unset
// value becomes empty, the data of the follow-the-system entry.
SettingsDialog::SettingsDialog(SearchShortcut& shortcut, const QString& optionsFile,
                               const QProcessEnvironment& environment, QWidget* parent)
    : QDialog(parent), shortcut_(shortcut), optionsFile_(optionsFile),
      savedLanguage_(loadInterfaceLanguage(optionsFile).value_or(QString()).trimmed().toLower()),
      environment_(environment) {
    setWindowTitle(tr("Jolvex 设置"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("打开搜索的快捷键："), this));
    keysEdit_ = new QKeySequenceEdit(shortcut_.keys(), this);
    keysEdit_->setObjectName(QStringLiteral("searchKeys"));
    // Key presses reach eventFilter before the field records them.
    keysEdit_->installEventFilter(this);
    row->addWidget(keysEdit_, 1);
    auto* byDefault = new QPushButton(tr("默认"), this);
    auto* none = new QPushButton(tr("不用"), this);
    row->addWidget(byDefault);
    row->addWidget(none);
    layout->addLayout(row);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status_->setMinimumWidth(380);
    layout->addWidget(status_);
    addToGnome_ = new QPushButton(tr("添加到 GNOME 的键盘快捷键"), this);
    layout->addWidget(addToGnome_, 0, Qt::AlignLeft);

    auto* languageRow = new QHBoxLayout;
    languageRow->addWidget(new QLabel(tr("界面语言："), this));
    language_ = new QComboBox(this);
    language_->addItem(tr("跟随系统"), QString());
    // Each language by its own name, whichever the interface speaks now.
    language_->addItem(QStringLiteral("中文"), QStringLiteral("zh"));
    language_->addItem(QStringLiteral("English"), QStringLiteral("en"));
    // findData gives -1 for a saved value none of the entries has, and std::max turns that into
    // the follow-the-system entry.
    language_->setCurrentIndex(std::max(0, language_->findData(savedLanguage_)));
    languageRow->addWidget(language_);
    auto* fromNextStart = new QLabel(tr("重新启动 Jolvex 后生效。"), this);
    fromNextStart->setVisible(false);
    languageRow->addWidget(fromNextStart, 1);
    layout->addLayout(languageRow);
    connect(language_, &QComboBox::currentIndexChanged, this, [this, fromNextStart] {
        // The restart note shows only while the choice differs from the language saved.
        fromNextStart->setVisible(language_->currentData().toString() != savedLanguage_);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    // One combination, not a sequence of them: the first one typed ends the recording.
    connect(keysEdit_, &QKeySequenceEdit::keySequenceChanged, this,
            [this](const QKeySequence& keys) {
                if (keys.count() > 1)
                    keysEdit_->setKeySequence(QKeySequence(keys[0]));
                if (!keys.isEmpty())
                    keysEdit_->clearFocus();
            });
    connect(byDefault, &QPushButton::clicked, this,
            [this] { keysEdit_->setKeySequence(SearchShortcut::defaultKeys()); });
    // An empty field means no combination: accept passes it to change, which then binds none.
    connect(none, &QPushButton::clicked, keysEdit_, &QKeySequenceEdit::clear);
    connect(addToGnome_, &QPushButton::clicked, this, &SettingsDialog::addGnomeShortcut);
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);
    showBinding();
    // Not the combination's field: a key pressed at once (Escape, Enter) is the dialog's.
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != keysEdit_)
        return QDialog::eventFilter(watched, event);
    // The combination at focus-in is what a refused key restores.
    if (event->type() == QEvent::FocusIn)
        keysBeforeTyping_ = keysEdit_->keySequence();
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* press = static_cast<QKeyEvent*>(event);
    // Shift is masked out, so Shift+A counts as a key with no modifier and is refused, while
    // Ctrl+Shift+A passes because of Ctrl.
    const Qt::KeyboardModifiers modifiers =
        press->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = press->key();
    const bool modifierOnly = key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
                              key == Qt::Key_Shift || key == Qt::Key_Super_L ||
                              key == Qt::Key_Super_R || key == Qt::Key_AltGr;
    // Modifier keys alone pass so the field can wait for the rest of the combination; F1 to F35
    // pass even without a modifier.
    if (modifiers != Qt::NoModifier || modifierOnly || (key >= Qt::Key_F1 && key <= Qt::Key_F35))
        return false; // the field records it
    // A modifier pressed first (Shift) may have started a recording: what was there comes back.
    keysEdit_->setKeySequence(keysBeforeTyping_);
    // Shift+Tab may arrive as Backtab or as Tab with Shift held; both move the focus back.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        focusNextPrevChild(key == Qt::Key_Tab && !(press->modifiers() & Qt::ShiftModifier));
    else if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        keysEdit_->clearFocus(); // the next one is the dialog's
    else
        status_->setText(tr("快捷键要含有 Ctrl、Alt 或 Super 键（F1 到 F12 等功能键除外）。"));
    // Returning true keeps the refused key from the field.
    return true;
}

SettingsDialog::~SettingsDialog() {
    // A dialog destroyed while it shows hides in QDialog's destructor, after this one: the field
    // then loses the focus and reports its combination to what is no longer a SettingsDialog.
    keysEdit_->disconnect(this);
    keysEdit_->removeEventFilter(this);
}

QString SettingsDialog::searchCommand() {
    // For example, /usr/bin/jolvex --search, with the program's path quoted when it holds a space.
    return shellWord(QCoreApplication::applicationFilePath()) + QStringLiteral(" --search");
}

void SettingsDialog::showBinding() {
    const QString keys = shortcut_.keys().toString(QKeySequence::NativeText);
    const bool leftToDesktop = shortcut_.binding() == ShortcutBinding::LeftToDesktop;
    addToGnome_->setVisible(leftToDesktop && isGnomeDesktop(environment_));
    // An empty combination is checked first, so it gets its own text whatever the binding state
    // is.
    if (shortcut_.keys().isEmpty()) {
        status_->setText(tr("没有快捷键：搜索可以用命令 %1 打开。").arg(searchCommand()));
    } else if (shortcut_.binding() == ShortcutBinding::Asked) {
        status_->setText(
            tr("已请桌面设置快捷键 %1，桌面可能会请您确认。之后可以在桌面的快捷键设置中"
               "更改它。")
                .arg(keys));
    } else if (!leftToDesktop) {
        status_->setText(tr("在任何窗口中按 %1 打开搜索。").arg(keys));
    } else {
        status_->setText(
            tr("这个桌面不让程序自己接收其他窗口的按键。请在桌面的键盘设置中添加一个自定义快捷键"
               "（%1），命令为：\n%2")
                .arg(keys, searchCommand()));
    }
}

void SettingsDialog::accept() {
    // The language is written before the shortcut; if that write fails, the dialog stays open and
    // the shortcut is left as it was.
    const QString language = language_->currentData().toString();
    if (language != savedLanguage_) {
        if (!runReportingErrors([&] { saveInterfaceLanguage(optionsFile_, language); }))
            return;
        // Updating savedLanguage_ keeps a second Ok from writing the language again after the
        // shortcut was refused.
        savedLanguage_ = language;
    }
    const QKeySequence keys = keysEdit_->keySequence();
    // Bound is only a starting value; change overwrites it whenever it returns.
    ShortcutBinding binding = ShortcutBinding::Bound;
    const bool saved = runReportingErrors([&] { binding = shortcut_.change(keys); });
    if (!saved)
        return;
    if (binding == ShortcutBinding::Taken) {
        status_->setText(
            tr("%1 已被其他程序占用，请换一个。").arg(keys.toString(QKeySequence::NativeText)));
        // After Taken, SearchShortcut has rebound the previous combination, so the field is set
        // back to it.
        keysEdit_->setKeySequence(shortcut_.keys());
        return;
    }
    QDialog::accept();
}

void SettingsDialog::addGnomeShortcut() {
    // The field's combination is used even when it is not yet saved or bound.
    const QKeySequence keys = keysEdit_->keySequence();
    if (keys.isEmpty()) {
        status_->setText(tr("请先选一个快捷键。"));
        return;
    }
    const QString asked =
        tr("要在 GNOME 的键盘设置中添加快捷键 %1，用来打开 Jolvex 的搜索吗？\n命令：%2")
            .arg(keys.toString(QKeySequence::NativeText), searchCommand());
    if (showMessageBox(asked, MessageKind::Question) != MessageAnswer::Yes)
        return;
    // An empty error text means GNOME took the shortcut.
    const QString error = addGnomeSearchShortcut(keys, searchCommand(), environment_);
    if (error.isEmpty())
        status_->setText(tr("已添加到 GNOME 的键盘快捷键：在任何窗口中按 %1 打开搜索。")
                             .arg(keys.toString(QKeySequence::NativeText)));
    else
        status_->setText(tr("没能添加到 GNOME 的键盘快捷键：%1").arg(error));
}
