#pragma once

#include <QByteArray>

#include <optional>

// What a start of the program asks of the bar already running for the same library:
// `jolvex --show` (and a plain start), `--hide`, `--toggle`, `--quit`, `--search`.
enum class BarCommand { Show, Hide, Toggle, Quit, Search };

// The command's word in the request one start sends the running one ("jolvex <word>\n").
QByteArray barCommandWord(BarCommand command);
// The command a word names; nullopt for any other word.
std::optional<BarCommand> barCommandFromWord(const QByteArray& word);
