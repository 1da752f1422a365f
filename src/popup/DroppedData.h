#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QMimeData;
class QObject;
class QTemporaryDir;

// What a drag from another program carries, as far as the library can use it: files and
// folders (a file manager, a desktop), or a picture (a web page: its own bytes when the
// browser offers them, else the image it shows, as PNG), with the address it came from.
struct DroppedData {
    QStringList files;
    QByteArray pictureBytes;
    QString pictureAddress;
    // A picture's own file that the source is still saving (Firefox), in a temporary folder
    // that lives as long as a copy of this data: wait for it with waitForSavedPicture.
    // `pictureBytes` then hold the picture as the source encoded it, should the file not come.
    QString savingPath;
    std::shared_ptr<const QTemporaryDir> savingFolder;

    bool isEmpty() const {
        return files.isEmpty() && pictureBytes.isEmpty() && savingPath.isEmpty();
    }
};

// Whether a drag may carry such data: looked at when it enters, from its formats alone.
bool mayCarryDroppedData(const QMimeData& mime);
// Asks the drag's source to save its file itself at the path given (see
// Clipboard::offerDirectSave); false when it offers no such save.
using DirectSaveOffer = std::function<bool(const QString& path)>;

// Reads the data at the drop, at once. Nothing is fetched from the network: a drag that carries
// only a picture's remote address gives just the address. Given `offerDirectSave`, a source
// that offers a picture's own file only by saving it (Firefox) is asked to save it in a
// temporary folder (`savingPath`).
DroppedData readDroppedData(const QMimeData& mime, const DirectSaveOffer& offerDirectSave = {});

// The picture a source saves itself, as the library keeps it (see keptPicture in the source),
// once the file ends as a whole picture and has held still between two looks a few
// milliseconds apart; the encoded picture the drag carried when the file has not come within
// `boundMs`. `done` runs on this thread's event loop, unless `context` went first.
void waitForSavedPicture(const DroppedData& data, const QObject* context,
                         std::function<void(const DroppedData& saved)> done, int boundMs = 3000);
