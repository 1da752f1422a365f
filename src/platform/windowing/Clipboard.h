#pragma once

#include <memory>

class QMimeData;
class QString;

// The data the program hands to other programs: the clipboard, and the direct save a drag's
// source may offer at a drop. QtClipboard is Qt's own clipboard; a backend serves the forms
// Qt would get wrong.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Adds a one-file list naming `path` to clipboard data, in this platform's own form.
    virtual void addFileListToMimeData(QMimeData* data, const QString& path) = 0;
    // Puts the data on the clipboard. Data with a file list offers exactly its picture and the
    // file list: no text form of the path, which a text field would paste.
    virtual void setClipboard(std::unique_ptr<QMimeData> data) = 0;
    // What the clipboard holds now, for the program to read; null when empty.
    virtual const QMimeData* clipboardContents() = 0;
    // Asks the source of the drag now being dropped to save its file itself at `path`, where
    // it offers that (Firefox does, for a picture's own bytes); the source saves it when the
    // drop's data is then asked for "XdndDirectSave0". False when it offers no such save.
    virtual bool offerDirectSave(const QString& path) = 0;
};
