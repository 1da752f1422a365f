#pragma once

#include <QByteArrayList>
#include <QString>

#include <optional>
#include <string>
#include <vector>

// A name made ready for matching, worked out once per name: each character with what typing
// may stand for it (itself, lowered; a Han character's readings too).
class MatchableName {
public:
    explicit MatchableName(const QString& name);

    // How well `query` (what the user typed, trimmed and lowered) finds this name; higher is
    // better, nullopt when it does not. The query matches a run of the name's characters: Latin
    // text as it stands, whatever its case; a Chinese character by itself, by one of its
    // readings in full, or by the reading's first letter (zh, ch and sh too), and the last one
    // also by the start of a reading, which the user is still typing. So `nh` and `nihao` find
    // 你好, `xing` and `hang` find 行, `ni好` finds 你好.
    std::optional<int> match(const QString& query) const;
    // The same for a query made ready once for many names (preparedQuery).
    std::optional<int> match(const std::u32string& prepared) const;
    // The query as match() compares it: trimmed and lowered.
    static std::u32string preparedQuery(const QString& query);

private:
    struct Unit {
        char32_t character; // lowered
        QByteArrayList readings;
    };
    // The best score of the query from `at` on, matched from the name's unit `unit` on.
    std::optional<int> matchFrom(const std::u32string& query, size_t at, size_t unit) const;

    std::vector<Unit> units_;
};
