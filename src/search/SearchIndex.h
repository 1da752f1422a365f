#pragma once

#include "library/LibraryNode.h"
#include "search/NameMatch.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QThread;

// One entry the search can find: a picture, a snippet or a folder anywhere in the library.
struct SearchItem {
    QString path;
    QString caption; // as the popups show it: a snippet without ".txt"
    NodeKind kind = NodeKind::Image;
    QString text; // a snippet's text, its start only
};

// Every picture, snippet and folder in `folder` and below it, named and told apart as the
// popups do; nothing is written. Runs on any thread.
std::vector<SearchItem> listSearchItems(const QString& folder);

// The library's entries, made ready for the search once each (a Chinese name's readings are
// worked out when it is listed), built and kept current on a thread of its own: the GUI thread
// only swaps the result in.
class SearchIndex : public QObject {
    Q_OBJECT
public:
    explicit SearchIndex(const QString& libraryFolder);
    ~SearchIndex() override;

    // Lists the whole library; ready() follows.
    void build();
    // The folder at `path` changed (the library's watch or this program): its entries are
    // listed again, the rest stays.
    void folderChanged(const QString& path);
    int size() const { return static_cast<int>(entries_.size()); }

    // The entries `query` finds, best first: those in `recent` first, in its order, then the
    // better matches, then by caption; at most `limit`. A snippet is also found by its text.
    // Given a folder, only what is inside it, and an empty query finds all of that; without
    // one, an empty query finds the recent entries.
    std::vector<SearchItem> find(const QString& query, const QStringList& recent, int limit,
                                 const QString& insideFolder = {}) const;

signals:
    // The index has what was last listed: built, or a folder listed again.
    void ready();

private:
    struct Entry {
        SearchItem item;
        MatchableName name;
    };
    using Entries = std::vector<Entry>;
    // Lists `folder` on the thread and puts what it found in place of its entries there.
    void relist(const QString& folder);
    void startNext();

    QString libraryFolder_;
    Entries entries_;
    QStringList waiting_;             // folders to list, after the one under way
    std::unique_ptr<QThread> worker_; // the listing under way
};
