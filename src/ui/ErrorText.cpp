/*
 * Turns the program's file, picture and name problems into translated messages for the user.
 * errorText(std::exception) picks the FileError or PictureError overload by dynamic type and
 * otherwise uses what(). A picture that could not be read reuses its file error's message, and
 * other picture problems are prefixed with the format that met them.
 */
#include "ui/ErrorText.h"

#include "library/EntryName.h"
#include "picture/Picture.h"
#include "platform/FileError.h"

#include <QCoreApplication>

#include <cstring>

namespace {
// This file's texts, found by lupdate and translated under the context "ErrorText".
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(ErrorText)
};

// std::strerror gives the system's reason in the local 8-bit encoding, so it is converted from
// that encoding.
QString systemReason(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

QString formatName(PictureKind format) {
    return QString::fromLatin1(pictureFormatName(format));
}

// The problem in words, without the format that met it.
QString pictureProblemText(const PictureError& error) {
    switch (error.problem()) {
    case PictureProblem::Damaged:
        return Texts::tr("%1 文件已损坏。").arg(formatName(error.format()));
    case PictureProblem::Undecodable:
        // The decoder's own detail is shown when it gave one, untranslated.
        return error.detail().isEmpty() ? Texts::tr("没有图像") : error.detail();
    case PictureProblem::UnsupportedCompression:
        return Texts::tr("不支持压缩的 BMP 文件。");
    case PictureProblem::UnsupportedDepth:
        return Texts::tr("不支持的 BMP 像素深度。");
    case PictureProblem::OutOfMemory:
        return Texts::tr("内存不足。");
    case PictureProblem::Cancelled:
        return Texts::tr("已取消。");
    case PictureProblem::InvalidSize:
        return Texts::tr("图像的尺寸无效。");
    case PictureProblem::TooLarge:
        return Texts::tr("图像太大（%1×%2）。")
            .arg(error.size().width())
            .arg(error.size().height());
    case PictureProblem::TooManyScans:
        return Texts::tr("扫描次数超过 %1。").arg(error.detail());
    case PictureProblem::UnsupportedFormat:
        return Texts::tr("不支持的图像格式。");
    case PictureProblem::Unreadable:
        // An Unreadable error that carries a file error shows that error's full message, path
        // included.
        return error.fileError() ? errorText(*error.fileError()) : Texts::tr("无法读取文件。");
    }
    // Only a problem value outside the listed cases reaches here, and it gives an empty text.
    return QString();
}
} // namespace

QString errorText(const FileError& error) {
    const QString& path = error.path();
    switch (error.problem()) {
    case FileProblem::WriteOntoFolder:
        return Texts::tr("无法写入文件 \"%1\"：那里是一个文件夹。").arg(path);
    case FileProblem::ReadOnlyFile:
        return Texts::tr("无法写入文件 \"%1\"：文件是只读的。").arg(path);
    case FileProblem::ReadOnlyFolder:
        return Texts::tr("无法写入文件 \"%1\"：文件夹是只读的。").arg(path);
    case FileProblem::WriteFailed:
        return Texts::tr("无法写入文件 \"%1\"：%2").arg(path, systemReason(error.errorNumber()));
    case FileProblem::ReadFailed:
        return Texts::tr("无法读取文件 \"%1\"：%2").arg(path, systemReason(error.errorNumber()));
    case FileProblem::NotPlainFile:
        return Texts::tr("无法读取文件 \"%1\"：不是普通文件。").arg(path);
    case FileProblem::NotFound:
        return Texts::tr("找不到 \"%1\"。").arg(path);
    case FileProblem::MovedCopyKept:
        return Texts::tr("已将 \"%1\" 复制到 \"%2\"，但无法删除原来的文件。")
            .arg(path, error.otherPath());
    case FileProblem::MoveFailed:
        return Texts::tr("无法移动 \"%1\"。").arg(path);
    case FileProblem::NoFreeName:
        return Texts::tr("无法移动 \"%1\"：没有可用的名称。").arg(path);
    case FileProblem::NameTaken:
        // Only the last path component is shown: "/a/b/c.png" gives "c.png". A path without '/'
        // gives lastIndexOf -1, so mid(0) keeps the whole path.
        return Texts::tr("这个文件夹里已经有名为 \"%1\" 的项目。")
            .arg(path.mid(path.lastIndexOf(u'/') + 1));
    }
    // Any problem value outside the cases above falls back to the exception's own what().
    return QString::fromUtf8(error.what());
}

QString errorText(const PictureError& error) {
    const QString problem = pictureProblemText(error);
    // A Damaged text already names its format and an Unreadable one is a file message, so neither
    // gets the format prefix.
    const bool namesItsFormat =
        error.problem() == PictureProblem::Damaged || error.problem() == PictureProblem::Unreadable;
    if (error.format() == PictureKind::None || namesItsFormat)
        return problem;
    return Texts::tr("%1 文件无法解码：%2").arg(formatName(error.format()), problem);
}

QString errorText(const std::exception& error) {
    // The FileError cast is tried first; anything that is neither type shows what() as UTF-8.
    if (const auto* file = dynamic_cast<const FileError*>(&error))
        return errorText(*file);
    if (const auto* picture = dynamic_cast<const PictureError*>(&error))
        return errorText(*picture);
    return QString::fromUtf8(error.what());
}

QString unknownErrorText() {
    return Texts::tr("未知错误。");
}

QString nameProblemText(NameProblem problem) {
    switch (problem) {
    case NameProblem::None:
        return QString();
    case NameProblem::Empty:
    // An empty name and a forbidden one share one message that covers both rules.
    case NameProblem::Forbidden:
        return Texts::tr("名称不能为空，不能是“.”或“..”，也不能含有“/”。");
    case NameProblem::Hidden:
        return Texts::tr("名称不能以“.”开头：这样的项目不会显示。");
    case NameProblem::OrderFile:
        return Texts::tr("名称不能是“Order.ini”：Jolvex 用这个文件记录文件夹里的顺序。");
    case NameProblem::Thumbnail:
        return Texts::tr("名称不能以“.thb”结尾：Jolvex 用这样的文件保存缩略图。");
    case NameProblem::TooLong:
        // The limit comes from LongestEntryNameBytes, so the message follows that constant if it
        // changes.
        return Texts::tr("名称太长：最多 %1 个字节（一个汉字占 3 个字节）。")
            .arg(LongestEntryNameBytes);
    }
    return QString();
}
