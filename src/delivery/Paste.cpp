/*
 * Puts a picture or a snippet's text on the clipboard through Platform, then asks Platform to send
 * the paste shortcut. The clipboard is always set first, so the shortcut pastes the new data.
 * pastePicture turns every std::exception into NotDecodable and can hand it to the caller;
 * pasteText lets loadTextFile's errors through.
 */
#include "delivery/Paste.h"

#include "base/FileRoutines.h"
#include "picture/Picture.h"
#include "platform/FileSystem.h"
#include "platform/Logging.h"
#include "platform/windowing/Platform.h"

#include <QMimeData>

#include <memory>
#include <new>

PasteResult pastePicture(Platform& platform, const QString& path, std::exception_ptr* failure) {
    // Checked before the try, so a vanished file is PictureMissing and not NotDecodable.
    if (!fileExists(path))
        return PasteResult::PictureMissing;
    try {
        const PictureKind kind = pictureKindOf(path);
        if (kind == PictureKind::None)
            throw PictureError(PictureProblem::UnsupportedFormat);
        const DecodedPicture picture = loadPicture(path);
        auto data = std::make_unique<QMimeData>();
        data->setImageData(picture.image);
        PasteResult result = PasteResult::Pasted;
        if (kind == PictureKind::Gif) {
            try {
                // Only bad_alloc is forgiven here. Any other exception from the file list reaches
                // the outer catch before the clipboard is set, so nothing is pasted.
                addFileList(platform, data.get(), path);
            } catch (const std::bad_alloc&) {
                qCWarning(lcPaste) << "a GIF goes out without its file:" << path;
                result = PasteResult::PastedWithoutFileList;
            }
        }
        platform.clipboard().setClipboard(std::move(data));
        if (!platform.input().sendPasteShortcut()) {
            qCDebug(lcPaste) << "copied, not pasted:" << path;
            // A failed shortcut outranks PastedWithoutFileList.
            return PasteResult::CopiedOnly;
        }
        return result;
    } catch (const std::exception& error) {
        qCWarning(lcPaste) << "not pasted:" << path << error.what();
        if (failure)
            *failure = std::current_exception();
        return PasteResult::NotDecodable;
    }
}

PasteResult pasteText(Platform& platform, const QString& path) {
    const QString text = loadTextFile(path);
    auto data = std::make_unique<QMimeData>();
    data->setText(toNativeLineBreaks(text));
    platform.clipboard().setClipboard(std::move(data));
    return platform.input().sendPasteShortcut() ? PasteResult::Pasted : PasteResult::CopiedOnly;
}

void addFileList(Platform& platform, QMimeData* data, const QString& path) {
    platform.clipboard().addFileListToMimeData(data, path);
}
