#include "search/SearchIndex.h"

#include "base/FileRoutines.h"
#include "library/FolderScan.h"
#include "platform/FileSystem.h"
#include "platform/Logging.h"

#include <QThread>

#include <algorithm>

namespace {
// The start of a snippet that its search reads: enough for a line or two.
constexpr qsizetype kSnippetTextSearched = 200;

bool isInside(const QString& path, const QString& folder) {
    return path.startsWith(folder + PathSeparator);
}

void listInto(const QString& folder, std::vector<SearchItem>& items) {
    for (const DirEntry& entry : listFolder(folder)) {
        if (entry.name == u"." || entry.name == u"..")
            continue;
        const QString path = folder + PathSeparator + entry.name;
        if (entry.type == EntryType::Folder) {
            if (!isPlainFolder(entry))
                continue;
            items.push_back({path, entry.name, NodeKind::Folder, {}});
            listInto(path, items);
            continue;
        }
        if (entry.type != EntryType::File)
            continue;
        LibraryNode classified; // the popups' own rule for what a file is
        if (!addFileNode(&classified, path))
            continue;
        const LibraryNode* node = classified.child(0);
        SearchItem item{path, node->caption(), node->kind(), {}};
        if (item.kind == NodeKind::Text) {
            try {
                item.text = loadTextFile(path).left(kSnippetTextSearched);
            } catch (const FileError&) {
                // An unreadable snippet is still found by its name.
            }
        }
        items.push_back(std::move(item));
    }
}
} // namespace

std::vector<SearchItem> listSearchItems(const QString& folder) {
    std::vector<SearchItem> items;
    listInto(folder, items);
    return items;
}

SearchIndex::SearchIndex(const QString& libraryFolder) : libraryFolder_(libraryFolder) {}

SearchIndex::~SearchIndex() {
    if (worker_)
        worker_->wait();
}

void SearchIndex::build() {
    relist(libraryFolder_);
}

void SearchIndex::folderChanged(const QString& path) {
    if (path == libraryFolder_ || isInside(path, libraryFolder_))
        relist(path);
}

void SearchIndex::relist(const QString& folder) {
    if (!waiting_.contains(folder))
        waiting_ << folder;
    if (!worker_)
        startNext();
}

void SearchIndex::startNext() {
    if (waiting_.isEmpty())
        return;
    const QString folder = waiting_.takeFirst();
    auto listed = std::make_shared<Entries>();
    worker_.reset(QThread::create([folder, listed] {
        for (SearchItem& item : listSearchItems(folder)) {
            MatchableName name(item.caption);
            listed->push_back({std::move(item), std::move(name)});
        }
    }));
    // Told on this thread once the listing has ended: the thread is done with and goes here.
    connect(worker_.get(), &QThread::finished, this, [this, folder, listed] {
        // Taken before the thread goes: this call belongs to it.
        const QString listedFolder = folder;
        const std::shared_ptr<Entries> found = listed;
        worker_->wait();
        worker_.reset();
        // The folder's own entries and everything below it give way to what was found.
        std::erase_if(entries_,
                      [&](const Entry& entry) { return isInside(entry.item.path, listedFolder); });
        entries_.insert(entries_.end(), std::make_move_iterator(found->begin()),
                        std::make_move_iterator(found->end()));
        qCInfo(lcSearch) << "the search index holds" << entries_.size() << "entries";
        emit ready();
        startNext();
    });
    worker_->start(QThread::LowPriority);
}

std::vector<SearchItem> SearchIndex::find(const QString& query, const QStringList& recent,
                                          int limit, const QString& insideFolder) const {
    const QString typed = query.trimmed();
    const std::u32string prepared = MatchableName::preparedQuery(typed);
    struct Found {
        const Entry* entry;
        int recentRank; // its place in the recent list; after every recent one when not there
        int score;
    };
    std::vector<Found> found;
    // Nothing typed in the whole library: what was used last, the likeliest choice.
    const bool recentOnly = typed.isEmpty() && insideFolder.isEmpty();
    for (const Entry& entry : entries_) {
        if (!insideFolder.isEmpty() && !isInside(entry.item.path, insideFolder))
            continue;
        if (recentOnly && !recent.contains(entry.item.path))
            continue;
        std::optional<int> score = typed.isEmpty() ? 0 : entry.name.match(prepared);
        if (!score && entry.item.kind == NodeKind::Text &&
            entry.item.text.contains(typed, Qt::CaseInsensitive))
            score = 0; // found by its text only: after those found by name
        if (!score)
            continue;
        const qsizetype rank = recent.indexOf(entry.item.path);
        found.push_back(
            {&entry, rank < 0 ? static_cast<int>(recent.size()) : static_cast<int>(rank), *score});
    }
    const auto better = [](const Found& a, const Found& b) {
        if (a.recentRank != b.recentRank)
            return a.recentRank < b.recentRank;
        if (a.score != b.score)
            return a.score > b.score;
        return a.entry->item.caption < b.entry->item.caption;
    };
    const size_t kept = std::min(found.size(), static_cast<size_t>(std::max(0, limit)));
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(kept), found.end(),
                      better);
    std::vector<SearchItem> items;
    items.reserve(kept);
    for (size_t i = 0; i < kept; ++i)
        items.push_back(found[i].entry->item);
    return items;
}
