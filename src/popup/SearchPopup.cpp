/*
 * Runs a search box over a results list, keeping the keyboard either by taking the focus or, where
 * the window system calls for it, by grabbing the keyboard without activating the window. Each
 * edit asks the index again, limited to a folder once one is chosen, and Backspace on an empty
 * line lifts that limit. Choosing anything but a folder hides the popup and emits chosen; in focus
 * mode the emission waits until the focus has left or a time limit has passed. Selection changes
 * drive the shared preview window, which hiding the popup hides too.
 */
#include "popup/SearchPopup.h"

#include "base/FileRoutines.h"
#include "library/Library.h"
#include "platform/Logging.h"
#include "platform/windowing/Platform.h"
#include "popup/PopupContext.h"
#include "popup/PreviewWindow.h"
#include "popup/SearchResultsView.h"
#include "search/SearchIndex.h"
#include "ui/MessageBox.h"
#include "ui/ScreenMetrics.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// Retries every 20 ms for up to 2000 ms, about 100 attempts.
constexpr int kGrabRetryInterval = 20;
constexpr int kGrabPatience = 2000;
// The longest a choice waits for the focus to leave the search (focus mode); then it goes out
// all the same, to whatever has the focus.
constexpr int kHandOverPatience = 1500;
} // namespace

// Grab mode makes a window that never activates; focus mode makes a plain frameless topmost window
// that does.
SearchPopup::SearchPopup(const PopupContext& context, SearchIndex& index)
    : context_(context), index_(index), access_(context.platform.windows().keyboardAccess()) {
    if (access_ == KeyboardAccess::Grab) {
        context_.platform.windows().makeNonActivatingWindow(this, WindowRole::Popup);
    } else {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::NoDropShadowWindowHint);
    }
    context_.platform.windows().setWindowTag(this, context_.windowTag);
    setWindowTitle(tr("Jolvex 搜索"));
    setFont(popupFont());

    line_ = new QLineEdit(this);
    line_->setPlaceholderText(tr("输入名称或拼音，如 nh 找“你好”"));
    line_->setFrame(false);
    // Keys reach the line first, so eventFilter can take the navigation keys before the line edits
    // text.
    line_->installEventFilter(this);
    scopeLabel_ = new QLabel(this);
    scopeLabel_->hide();
    results_ = new SearchResultsView(context_.thumbnails, context_.library.dataDir(), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto* top = new QWidget(this);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(6, 4, 6, 4);
    topLayout->addWidget(scopeLabel_);
    topLayout->addWidget(line_, 1);
    layout->addWidget(top);
    layout->addWidget(results_);
    // The fixed-size constraint makes the window follow its contents, so adjustSize after each
    // refresh resizes it to the result count.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(line_, &QLineEdit::textChanged, this, &SearchPopup::refresh);
    connect(results_, &SearchResultsView::chosen, this, &SearchPopup::choose);
    connect(results_, &SearchResultsView::selectionChanged, this, &SearchPopup::showPreview);
    // What the index learns while the search is open (it was still being built) shows at once.
    connect(&index_, &SearchIndex::ready, this, [this] {
        if (isVisible())
            refresh();
    });

    grabRetry_.setInterval(kGrabRetryInterval);
    connect(&grabRetry_, &QTimer::timeout, this, &SearchPopup::tryGrab);
}

// A hidden search has already stopped watching in hideEvent; only a visible one still needs this.
SearchPopup::~SearchPopup() {
    if (isVisible())
        context_.platform.windows().watchButtonPresses({});
}

// A search already open keeps its text and folder and is just raised and handed the keys again;
// refresh comes before placing, so the size used for clamping is the final one.
void SearchPopup::open(QPoint at) {
    if (!isVisible()) {
        line_->clear();
        scope_.clear();
        scopeLabel_->hide();
        refresh();
        placeOnScreen(at);
    }
    show();
    raise();
    takeKeys();
    emit shown();
}

void SearchPopup::placeOnScreen(QPoint at) {
    adjustSize();
    const QRect screen = screenRect();
    // Keeps the whole window on screen: a 400-wide popup at x 1700 on a 1920-wide screen moves to
    // 1520.
    const int left = std::clamp(at.x(), screen.left(), screen.right() + 1 - width());
    const int top = std::clamp(at.y(), screen.top(), screen.bottom() + 1 - height());
    move(left, top);
}

void SearchPopup::takeKeys() {
    // Focus mode: the window activates and the line takes the focus normally.
    if (access_ == KeyboardAccess::Focus) {
        activateWindow();
        line_->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    // The line shows its caret as if it had the focus; the grab gives it every key.
    line_->setFocus(Qt::OtherFocusReason);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(line_, &focusIn);
    line_->grabKeyboard();
    grabClock_.start();
    tryGrab();
    // A press anywhere but in the search closes it, as it closes a menu.
    context_.platform.windows().watchButtonPresses([this] {
        if (!frameGeometry().contains(context_.platform.windows().cursorPos()))
            dismiss();
    });
}

// Each failure restarts the timer, whose timeout calls this again, until the grab succeeds or
// kGrabPatience has passed since takeKeys.
void SearchPopup::tryGrab() {
    // The window system refuses the grab while another one holds the keyboard: the key of the
    // shortcut that opened the search, still held.
    QWindow* window = windowHandle();
    if (window && window->setKeyboardGrabEnabled(true)) {
        grabRetry_.stop();
        qCInfo(lcSearch) << "the search has the keyboard";
        return;
    }
    if (grabClock_.elapsed() > kGrabPatience) {
        grabRetry_.stop();
        qCWarning(lcSearch) << "the search could not take the keyboard";
        return;
    }
    grabRetry_.start();
}

void SearchPopup::dismiss() {
    if (isVisible()) // a hidden search has nothing to give back (the keyboard, the preview)
        hide();
}

// Only grab mode has a keyboard grab and a press watch to give back; the preview is hidden in both
// modes.
void SearchPopup::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    grabRetry_.stop();
    if (access_ == KeyboardAccess::Grab) {
        line_->releaseKeyboard();
        context_.platform.windows().watchButtonPresses({});
    }
    context_.preview.hide();
    emit hidden();
}

// Focus mode only: losing activation means the user went elsewhere.
void SearchPopup::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || access_ != KeyboardAccess::Focus ||
        !isVisible())
        return;
    if (isActiveWindow())
        qCInfo(lcSearch) << "the search has the keyboard";
    else
        dismiss(); // the user went to another window; the search goes too
}

void SearchPopup::refresh() {
    // A blank line with a folder chosen still counts as a search; the untrimmed text goes to the
    // index.
    const bool searched = !line_->text().trimmed().isEmpty() || !scope_.isEmpty();
    results_->setItems(
        index_.find(line_->text(), context_.library.recent().paths(), ListedMatches, scope_),
        searched);
    adjustSize();
    qCInfo(lcSearch).noquote() << "the search for" << line_->text() << "found"
                               << results_->items().size();
}

// Navigation keys are consumed so the line never sees them; select is given rows past either end
// as they are.
bool SearchPopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched != line_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int page = SearchResultsView::VisibleRows;
    switch (key->key()) {
    case Qt::Key_Escape:
        dismiss();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(results_->selected());
        return true;
    case Qt::Key_Down:
        results_->select(results_->selected() + 1);
        return true;
    case Qt::Key_Up:
        results_->select(results_->selected() - 1);
        return true;
    case Qt::Key_PageDown:
        results_->select(results_->selected() + page);
        return true;
    case Qt::Key_PageUp:
        results_->select(results_->selected() - page);
        return true;
    case Qt::Key_Backspace:
        // Backspace on an empty line lifts the folder limit; otherwise it edits text as usual.
        if (line_->text().isEmpty() && !scope_.isEmpty()) {
            widen();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void SearchPopup::choose(int row) {
    if (row < 0 || row >= int(results_->items().size()))
        return;
    // Copied, so path and caption do not depend on the results list that narrowTo's refresh
    // replaces.
    const SearchItem item = results_->items()[row];
    if (item.kind == NodeKind::Folder) {
        narrowTo(item.path, item.caption);
        return;
    }
    // Hiding first lets the focus leave the search before handOver waits for it.
    hide();
    handOver(item.path, item.kind);
}

void SearchPopup::narrowTo(const QString& folder, const QString& caption) {
    // The folder is set before clear(), so the refresh that the text change may trigger already
    // searches inside it.
    scope_ = folder;
    scopeLabel_->setText(caption + QStringLiteral(" ›"));
    scopeLabel_->show();
    line_->clear();
    refresh();
}

void SearchPopup::widen() {
    scope_.clear();
    scopeLabel_->hide();
    refresh();
}

// Grab mode never took the focus, so the choice goes out at once; in focus mode it waits until no
// window of this program has the focus, or kHandOverPatience has passed.
void SearchPopup::handOver(const QString& path, NodeKind kind) {
    if (access_ == KeyboardAccess::Grab) {
        emit chosen(path, kind);
        return;
    }
    if (!QGuiApplication::focusWindow()) {
        // The compositor took the focus away before the choice came (a loaded machine).
        qCInfo(lcSearch) << "the focus went back before the choice";
        emit chosen(path, kind);
        return;
    }
    // Ctrl+V goes to whatever has the focus: it waits for the compositor to give it back.
    handOverClock_.start();
    // The shared flag lets only the first of the two triggers emit.
    auto sent = std::make_shared<bool>(false);
    auto send = [this, path, kind, sent](const char* how) {
        if (*sent)
            return;
        *sent = true;
        qCInfo(lcSearch) << "the focus went back" << how << "after" << handOverClock_.elapsed()
                         << "ms";
        emit chosen(path, kind);
    };
    // Deleting this object drops both the connection and the pending timer, and it is parented to
    // the popup so neither outlives it.
    auto* watch = new QObject(this);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, watch, [send, watch](QWindow* now) {
        if (now)
            return;
        send("");
        watch->deleteLater();
    });
    QTimer::singleShot(kHandOverPatience, watch, [send, watch] {
        send("(not told: waited long enough)");
        watch->deleteLater();
    });
}

void SearchPopup::showPreview() {
    PreviewWindow& preview = context_.preview;
    const int row = results_->selected();
    if (!isVisible() || row < 0) {
        preview.hide();
        return;
    }
    const SearchItem& item = results_->items()[row];
    const QRect rowRect = results_->selectedScreenRect();
    // The preview's point is 3 pixels right of the popup, level with the selected row's top.
    const QPoint beside(frameGeometry().right() + 3, rowRect.top());
    switch (item.kind) {
    case NodeKind::Image:
        preview.requestPicture(item.path, item.caption, beside);
        break;
    case NodeKind::Text: {
        const QString path = item.path;
        // The text is read at once, inside runReportingErrorsLater, which is given any failure of
        // loadTextFile.
        runReportingErrorsLater([&] { preview.showText(font(), loadTextFile(path), beside); });
        break;
    }
    default:
        preview.hide();
        break;
    }
}

void SearchPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), MenuBackColor);
    painter.setPen(MenuBorderColor);
    // Shrunk by one pixel, so the 1-pixel pen's rectangle fits inside the widget and under the
    // layout's 1-pixel margin.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // The line the user types into, set off from the matches.
    const int lineBottom = results_->y() - 1;
    painter.setPen(ItemPenColor);
    painter.drawLine(1, lineBottom, width() - 2, lineBottom);
}
