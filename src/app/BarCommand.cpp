/*
 * Turns bar commands into the words one start sends the running one, and back, through one table
 * so both directions agree.
 */
#include "app/BarCommand.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<BarCommand, const char*>, 5> kWords{{
    {BarCommand::Show, "show"},
    {BarCommand::Hide, "hide"},
    {BarCommand::Toggle, "toggle"},
    {BarCommand::Quit, "quit"},
    {BarCommand::Search, "search"},
}};
} // namespace

QByteArray barCommandWord(BarCommand command) {
    for (const auto& [known, word] : kWords)
        if (known == command)
            return word;
    // Every enumerator is in the table, so this is reached only by an out-of-range value.
    return "show";
}

std::optional<BarCommand> barCommandFromWord(const QByteArray& word) {
    for (const auto& [command, known] : kWords)
        if (word == known)
            return command;
    return std::nullopt;
}
