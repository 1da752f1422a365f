/*
 * Scores how well a typed query finds a name, by characters or their toneless pinyin readings. The
 * constructor lowers the name into units, each a character with its readings. match tries every
 * unit as a start and adds a bonus for the first unit, minus the name's length. matchFrom recurses
 * through consecutive units, and each unit must take at least one query character: itself, a full
 * reading, a reading's initial, or the start of a reading that ends the query. It keeps the
 * highest sum.
 */
#include "search/NameMatch.h"

#include "search/Pinyin.h"

namespace {
// Scores: a whole reading counts more than its first letter; a match from the name's start
// more than one inside it.
constexpr int kCharacter = 4;
constexpr int kWholeReading = 3;
constexpr int kReadingStart = 2;
constexpr int kInitial = 1;
constexpr int kFromTheStart = 100;

std::u32string lowered(const QString& text) {
    std::u32string out;
    for (char32_t c : text.toLower().toUcs4())
        out.push_back(c);
    return out;
}

// Whether `query` from `at` begins with `text` (ASCII).
bool startsWith(const std::u32string& query, size_t at, const QByteArray& text) {
    // at never exceeds the query's length here, so the subtraction cannot wrap.
    if (query.size() - at < static_cast<size_t>(text.size()))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (query[at + static_cast<size_t>(i)] != static_cast<char32_t>(text[i]))
            return false;
    return true;
}
} // namespace

MatchableName::MatchableName(const QString& name) {
    // Non-Han characters get no readings, so a Latin letter matches only itself.
    for (char32_t c : lowered(name))
        units_.push_back({c, pinyinReadings(c)});
}

std::u32string MatchableName::preparedQuery(const QString& query) {
    return lowered(query.trimmed());
}

std::optional<int> MatchableName::match(const QString& query) const {
    return match(preparedQuery(query));
}

std::optional<int> MatchableName::match(const std::u32string& typed) const {
    if (typed.empty())
        return std::nullopt;
    std::optional<int> best;
    for (size_t start = 0; start < units_.size(); ++start) {
        if (std::optional<int> score = matchFrom(typed, 0, start)) {
            // 你好 with "nh": from unit 0, the two initials score 1 + 1, plus 100, minus 2 units,
            // giving 100; unit 1 cannot start "nh".
            const int total = *score + (start == 0 ? kFromTheStart : 0) -
                              static_cast<int>(units_.size()); // shorter names first
            if (!best || total > *best)
                best = total;
        }
    }
    return best;
}

std::optional<int> MatchableName::matchFrom(const std::u32string& query, size_t at,
                                            size_t unit) const {
    // The whole query being used up is a success worth 0 more points; running out of units first
    // is a failure.
    if (at == query.size())
        return 0;
    if (unit == units_.size())
        return std::nullopt;
    const Unit& here = units_[unit];
    std::optional<int> best;
    const auto consider = [&](size_t taken, int score) {
        if (std::optional<int> rest = matchFrom(query, at + taken, unit + 1))
            if (!best || score + *rest > *best)
                best = score + *rest;
    };
    if (query[at] == here.character)
        consider(1, kCharacter);
    for (const QByteArray& reading : here.readings) {
        if (startsWith(query, at, reading))
            consider(static_cast<size_t>(reading.size()), kWholeReading);
        // The reading being typed: a start of it that ends the query.
        else if (query.size() - at < static_cast<size_t>(reading.size()) &&
                 startsWith(query, at, reading.left(static_cast<qsizetype>(query.size() - at))))
            consider(query.size() - at, kReadingStart);
        // The initial: its first letter, or zh, ch, sh.
        const qsizetype initial =
            reading.size() > 1 && reading[1] == 'h' && QByteArray("zcs").contains(reading[0]) ? 2
                                                                                              : 1;
        if (startsWith(query, at, reading.left(initial)))
            consider(static_cast<size_t>(initial), kInitial);
        if (initial == 2 && startsWith(query, at, reading.left(1)))
            consider(1, kInitial); // z for zh, as people type it
    }
    return best;
}
