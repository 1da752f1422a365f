#pragma once

#include <QString>

// The names an entry of the library may have. Beside the file system's own rules, a name must
// leave room for its thumbnail ("<name>.thb" within the file system's 255 bytes), must not
// hide the entry (a leading dot) and must not be taken for the folder's Order.ini or for a
// thumbnail.

// Why a name cannot be an entry's name.
enum class NameProblem {
    None,
    Empty,     // empty, "." or ".."
    Forbidden, // holds "/", "\" or a control character
    Hidden,    // starts with "."
    OrderFile, // the folder's order file
    Thumbnail, // ends with ".thb"
    TooLong,   // "<name>.thb" would pass 255 bytes
};

// The most bytes (UTF-8) an entry's file name may take: its thumbnail's name adds ".thb".
inline constexpr int LongestEntryNameBytes = 255 - 4;
// The most a name that the program makes may take, so that " (10000)" still fits when the
// name is taken and a numbered one is tried instead.
inline constexpr int LongestMadeNameBytes = LongestEntryNameBytes - 8;

// What is wrong with `fileName` (the whole name, extension included) as an entry's name.
NameProblem entryNameProblem(const QString& fileName);

// A usable entry name made from `wanted`, a name that came from outside (a dropped file, a
// package, an address): control characters become spaces, surrounding spaces and leading dots
// go, a name that would be taken for the order file or a thumbnail gets "_" after it, and a
// long one is cut to LongestMadeNameBytes, keeping a file's extension. `fallback` when nothing
// usable is left.
QString fitEntryName(const QString& wanted, bool isFolder, const QString& fallback);
