#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class SearchIndex;
class SearchResultsView;
struct PopupContext;
struct SearchItem;
enum class KeyboardAccess;
enum class NodeKind;

// The search over the whole library, typed into from the keyboard: a line, and under it the
// matches (SearchResultsView), the recently used first. Arrow keys move, Enter chooses, Escape
// closes; the preview follows the selected row. Before anything is typed it lists the recently
// used entries. A folder chosen narrows the search to what is inside it (Backspace on the empty
// line widens it again).
// It gets the keys the way the window system allows (WindowSystem::keyboardAccess): by a
// keyboard grab, as a menu does, so that the chat window keeps the focus; or by taking the
// focus, which it gives back when it closes. Either way a choice goes out only once the chat
// window has the keys again.
class SearchPopup : public QWidget {
    Q_OBJECT
public:
    // How many matches it lists at most.
    static constexpr int ListedMatches = 50;

    SearchPopup(const PopupContext& context, SearchIndex& index);
    ~SearchPopup() override;

    // Shows an empty search with its top-left corner at `at`, moved to stay on the screen, and
    // takes the keys. Open already: it comes to the front with what is typed.
    void open(QPoint at);
    // Closes without choosing anything.
    void dismiss();

    // For tests and the benchmarks.
    QLineEdit& line() const { return *line_; }
    SearchResultsView& results() const { return *results_; }
    // The folder the search is narrowed to; empty for the whole library.
    QString scope() const { return scope_; }

signals:
    // The picture or snippet at `path` was chosen; the search has closed and the window that
    // had the keyboard focus before has it again.
    void chosen(const QString& path, NodeKind kind);
    void shown();
    void hidden();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void choose(int row);
    void narrowTo(const QString& folder, const QString& caption);
    void widen();
    void takeKeys();
    void tryGrab();
    // Sends the choice once the focus has gone back (focus mode) or at once (grab mode).
    void handOver(const QString& path, NodeKind kind);
    void showPreview();
    void placeOnScreen(QPoint at);

    const PopupContext& context_;
    SearchIndex& index_;
    KeyboardAccess access_;
    QLineEdit* line_;
    QLabel* scopeLabel_;
    SearchResultsView* results_;
    QString scope_;
    QTimer grabRetry_;            // a held shortcut keeps the keyboard a moment after its press
    QElapsedTimer grabClock_;     // since the first try
    QElapsedTimer handOverClock_; // since the search closed with a choice (focus mode)
};
