// Draws the starter library that an empty library is filled with at the first start, and that
// `make run` seeds: emoticon faces, animals and gestures from the colour emoji font of Debian
// (fonts-noto-color-emoji, SIL Open Font License), some of them moving as GIFs, and a few text
// snippets. Never touches an existing folder.
//   jolvex-draw-starter-library <library folder>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// The family is asked of QFont by name; main draws one face with it before any folder is made, to
// check that this family really yields colour.
const char* const kEmojiFamily = "Noto Color Emoji";
constexpr int kSide = 96;   // the pictures' size: sharp in the preview, small in a chat
constexpr int kFrames = 12; // of each moving picture
constexpr int kDelay = 8;   // hundredths of a second a frame
// Index 255 of each frame's palette is kept out of the colours and marks clear pixels, so quantize
// keeps at most 255 colours and writeGif names 255 both as the screen background and as the
// transparent index.
constexpr int kTransparent = 255;

// A picture's file name without its extension, and the emoji drawn for it, both UTF-8 literals
// turned into QString where they are used.
struct Entry {
    const char* name;
    const char* emoji;
};

// One emoji drawn on a transparent square of `side`, scaled to fit.
QImage drawEmoji(const QString& emoji, int side) {
    // The canvas is larger than the 109-pixel glyph, so the glyph has room around it before the
    // crop below trims the canvas to what was drawn.
    QImage glyph(160, 160, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    QFont font(QString::fromLatin1(kEmojiFamily));
    font.setPixelSize(109); // the font's own bitmaps: drawn without resampling first
    painter.setFont(font);
    painter.drawText(glyph.rect(), Qt::AlignCenter, emoji);
    painter.end();
    // Cropped to what was drawn, then fitted into the square with a small margin.
    QRect used;
    // Each pixel with any alpha is united into used, so used ends as the smallest rectangle
    // holding all of them; the whole 160 by 160 canvas, 25,600 pixels, is read for each emoji.
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            if (qAlpha(glyph.pixel(x, y)) > 0)
                used |= QRect(x, y, 1, 1);
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    // A glyph that drew nothing gives a fully transparent square, which isColourful rejects, so
    // the caller catches a missing glyph.
    if (used.isEmpty())
        return square;
    // With side 96 the crop is fitted into 90 by 90 keeping its shape, e.g. a 120 by 100 crop
    // becomes 90 by 75.
    const QImage cropped =
        glyph.copy(used).scaled(side - 6, side - 6, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter place(&square);
    // Centring: a 90 by 75 picture is placed at (3, 10), leaving at least 3 pixels on every side.
    place.drawImage((side - cropped.width()) / 2, (side - cropped.height()) / 2, cropped);
    return square;
}

// Whether the font drew in colour, not a missing-glyph box.
bool isColourful(const QImage& image) {
    // Every second pixel of every second row is sampled, 2,304 points on a 96-pixel square; a
    // point counts when it is mostly opaque and its three channels are not all equal, so grey,
    // white and black never count.
    int coloured = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb pixel = image.pixel(x, y);
            coloured += qAlpha(pixel) > 128 &&
                        (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel));
        }
    // A picture passes with 51 or more such samples; a grey or black-and-white glyph never does,
    // however large.
    return coloured > 50;
}

// A frame's colours: the 255 most used (at 5-6-5 bits), each pixel the nearest of them, or the
// transparent index where the frame is mostly clear.
struct IndexedFrame {
    // Once quantize returns, the palette always has 256 entries, and pixels holds one index per
    // pixel, row by row.
    std::vector<GifColorType> palette;
    std::vector<GifPixelType> pixels;
};

// First pass: opaque pixels are grouped by their colour cut to 5-6-5 bits, each group keeping its
// pixel count and channel sums, so its palette colour is the mean of its members.
IndexedFrame quantize(const QImage& frame) {
    const QImage image = frame.convertToFormat(QImage::Format_ARGB32);
    QHash<quint16, std::pair<int, std::array<qint64, 3>>> buckets;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) < 128)
                continue;
            // For (200, 100, 50) the key is (25 << 11) | (25 << 5) | 6 = 52006; every colour
            // sharing those upper bits falls into the same bucket.
            const quint16 key = quint16(((qRed(pixel) >> 3) << 11) | ((qGreen(pixel) >> 2) << 5) |
                                        (qBlue(pixel) >> 3));
            auto& bucket = buckets[key];
            bucket.first += 1;
            bucket.second[0] += qRed(pixel);
            bucket.second[1] += qGreen(pixel);
            bucket.second[2] += qBlue(pixel);
        }
    // One entry per bucket: its count and its mean colour, with integer division rounding down.
    std::vector<std::pair<int, QRgb>> counted;
    for (auto it = buckets.cbegin(); it != buckets.cend(); ++it) {
        const int n = it->first;
        counted.push_back(
            {n, qRgb(int(it->second[0] / n), int(it->second[1] / n), int(it->second[2] / n))});
    }
    // Most used first, so the cut to 255 below drops the rarest buckets; buckets with equal counts
    // come in no set order.
    std::sort(counted.begin(), counted.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    IndexedFrame indexed;
    for (size_t i = 0; i < counted.size() && i < kTransparent; ++i) {
        const QRgb colour = counted[i].second;
        indexed.palette.push_back(
            {GifByteType(qRed(colour)), GifByteType(qGreen(colour)), GifByteType(qBlue(colour))});
    }
    // The padding makes index 255, and any slot left unused, black; the graphics control block in
    // writeGif marks 255 as transparent.
    indexed.palette.resize(256, GifColorType{0, 0, 0});
    // Caches the chosen index for each exact colour, so each distinct colour searches the palette
    // once.
    QHash<QRgb, GifPixelType> nearest;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) < 128) {
                indexed.pixels.push_back(kTransparent);
                continue;
            }
            // Alpha is forced to full, so colours that differ only in partial opacity share one
            // cache entry.
            const QRgb colour = pixel | 0xFF000000u;
            auto found = nearest.constFind(colour);
            if (found == nearest.constEnd()) {
                int best = 0;
                int bestDistance = INT_MAX;
                // Only the real colours are searched, never the padding or index 255; green weighs
                // most, then blue, then red. Example: pixel (200, 100, 50) against palette colour
                // (190, 110, 50) scores 2·100 + 4·100 + 0 = 600.
                for (int i = 0; i < std::min<int>(int(counted.size()), kTransparent); ++i) {
                    const GifColorType& c = indexed.palette[size_t(i)];
                    const int dr = qRed(colour) - c.Red;
                    const int dg = qGreen(colour) - c.Green;
                    const int db = qBlue(colour) - c.Blue;
                    const int distance = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
                    if (distance < bestDistance) {
                        bestDistance = distance;
                        best = i;
                    }
                }
                found = nearest.insert(colour, GifPixelType(best));
            }
            indexed.pixels.push_back(*found);
        }
    return indexed;
}

// Writes the frames as a looping GIF with transparency, each frame cleared before the next.
bool writeGif(const QString& path, const std::vector<QImage>& frames) {
    // The writes come in the order giflib takes them: screen descriptor, looping extension, then
    // for each frame a control extension, an image descriptor and kSide lines; ok stops further
    // writing at the first failure.
    int error = 0;
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
    if (!gif)
        return false;
    // Asks for version 89a, the version that carries transparency and the looping extension.
    EGifSetGifVersion(gif, true);
    // No global colour map, since each frame carries its own 256-colour map; 8 is the colour
    // resolution and 255 the background index.
    bool ok = EGifPutScreenDesc(gif, kSide, kSide, 8, kTransparent, nullptr) == GIF_OK;
    // Sub-block 1 followed by a two-byte loop count of 0, which makes the animation repeat without
    // end.
    const GifByteType loop[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    for (const QImage& frame : frames) {
        if (!ok)
            break;
        IndexedFrame indexed = quantize(frame);
        // Packed byte 9 is disposal 2, restore to background, plus the transparent-colour flag;
        // the delay is 8 then 0, so 80 ms; the last byte is the transparent index.
        const GifByteType control[] = {GifByteType((2 << 2) | 1), kDelay, 0, kTransparent};
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
        ColorMapObject* palette = GifMakeMapObject(256, indexed.palette.data());
        // If the map could not be made, palette is null and ok turns false before the descriptor
        // is written.
        ok = ok && palette && EGifPutImageDesc(gif, 0, 0, kSide, kSide, false, palette) == GIF_OK;
        GifFreeMapObject(palette);
        // Rows are taken kSide indices apart, matching the kSide by kSide frames that moved draws.
        for (int y = 0; ok && y < kSide; ++y)
            ok = EGifPutLine(gif, indexed.pixels.data() + y * kSide, kSide) == GIF_OK;
    }
    // The file is closed even after a failure; success needs both the close and every earlier
    // write.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

enum class Motion { Bounce, Pulse, Wave, Spin };

// The emoji moving: frame `i` of kFrames, drawn into a fresh square.
QImage moved(const QImage& face, Motion motion, int i) {
    // The phase goes once round the circle over the 12 frames, so the frame after the last would
    // equal frame 0 and the loop runs on without a jump.
    const double phase = 2 * M_PI * i / kFrames;
    QImage frame(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre(kSide / 2.0, kSide / 2.0);
    switch (motion) {
    case Motion::Bounce:
        // The vertical offset runs from +6 at frames 0 and 6 to −4 at frames 3 and 9, so the face
        // rises 10 pixels twice per loop, drawn at 85 % about the centre.
        painter.translate(0, -10 * std::abs(std::sin(phase)) + 6);
        painter.translate(centre);
        painter.scale(0.85, 0.85);
        painter.translate(-centre);
        break;
    case Motion::Pulse: {
        // Scale between 0.8 and 0.95: 0.875 at frames 0 and 6, 0.95 at frame 3, 0.8 at frame 9.
        const double scale = 0.8 + 0.15 * (1 + std::sin(phase)) / 2;
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
        break;
    }
    case Motion::Wave:
        // Swings up to 20 degrees either way about (48, 81.6), a point low in the middle, then
        // shrinks to 85 % about the centre.
        painter.translate(kSide / 2.0, kSide * 0.85);
        painter.rotate(20 * std::sin(phase));
        painter.translate(-kSide / 2.0, -kSide * 0.85);
        painter.translate(centre);
        painter.scale(0.85, 0.85);
        painter.translate(-centre);
        break;
    case Motion::Spin:
        painter.translate(centre);
        // 30 degrees more for each frame, one full turn over the 12 frames, drawn at 80 %.
        painter.rotate(360.0 * i / kFrames);
        painter.scale(0.8, 0.8);
        painter.translate(-centre);
        break;
    }
    // The transform applies to the whole face; any part moved beyond the square is clipped.
    painter.drawImage(0, 0, face);
    return frame;
}

// A file that cannot be opened is skipped without a message and does not change main's result.
void writeText(const QString& path, const QString& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
}

// The folder's order, as the program writes it: UTF-16LE with a byte-order mark, CR LF.
void writeOrder(const QString& folder, const QStringList& names) {
    // Starts with the bytes FF FE, the UTF-16LE byte-order mark; each UTF-16 unit follows low byte
    // first, e.g. 表 (U+8868) gives 68 88, and every name ends in CR LF.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QString& name : names)
        for (const QChar c : name + QStringLiteral("\r\n")) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
    QFile file(folder + QStringLiteral("/Order.ini"));
    // Any existing Order.ini is replaced whole; as in writeText, a file that cannot be opened is
    // skipped.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}
} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the drawing run without a display; the application object has to
    // exist before fonts and painters are used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <library folder>\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    // Exits with 0 and writes nothing when the path exists, even as an empty folder or a file, so
    // a second run leaves a seeded library as it is.
    if (QFileInfo::exists(root)) {
        std::fprintf(stderr, "%s exists already; nothing drawn\n", argv[1]);
        return 0;
    }
    // Checked before any folder is made, so a missing font leaves no partial library behind.
    if (!isColourful(drawEmoji(QString::fromUtf8("😀"), kSide))) {
        std::fprintf(stderr,
                     "the font \"%s\" draws no colour emoji: install fonts-noto-color-emoji "
                     "(scripts/install-deps does)\n",
                     kEmojiFamily);
        return 1;
    }

    const Entry faces[] = {
        {"开心", "😀"}, {"大笑", "😄"},    {"笑哭", "😂"}, {"眨眼", "😉"},
        {"害羞", "😊"}, {"好吃", "😋"},    {"酷", "😎"},   {"喜欢", "😍"},
        {"飞吻", "😘"}, {"思考", "🤔"}, {"无语", "😑"}, {"白眼", "🙄"},
        {"困了", "😴"}, {"大哭", "😭"},    {"生气", "😠"}, {"惊讶", "😮"},
    };
    const Entry animals[] = {
        {"小狗", "🐶"}, {"小猫", "🐱"}, {"熊猫", "🐼"}, {"兔子", "🐰"},
        {"小猪", "🐷"}, {"青蛙", "🐸"}, {"猴子", "🐵"}, {"企鹅", "🐧"},
    };
    const Entry gestures[] = {
        {"赞", "👍"},      {"鼓掌", "👏"}, {"拜托", "🙏"},    {"好的", "👌"},
        {"耶", "✌️"}, {"加油", "💪"}, {"握手", "🤝"}, {"再见", "👋"},
    };
    const struct {
        const char* name;
        const char* emoji;
        Motion motion;
    } moving[] = {
        {"跳跳", "😀", Motion::Bounce},
        {"心跳", "❤️", Motion::Pulse},
        {"挥手", "👋", Motion::Wave},
        {"笑翻", "🤣", Motion::Spin},
    };

    const QString facesFolder = root + QStringLiteral("/表情");
    const QString animalsFolder = root + QStringLiteral("/动物");
    const QString gesturesFolder = root + QStringLiteral("/手势");
    const QString movingFolder = facesFolder + QStringLiteral("/动起来");
    const QString words = root + QStringLiteral("/文字");
    const QString greetings = words + QStringLiteral("/问候");
    // mkpath also makes root and any missing parents; its result is not checked here.
    for (const QString& folder :
         {facesFolder, animalsFolder, gesturesFolder, movingFolder, words, greetings})
        QDir().mkpath(folder);

    bool ok = true;
    // Each folder's pictures in the order listed, after what `first` names.
    const auto drawAll = [&](const QString& folder, const auto& entries,
                             const QStringList& first = {}) {
        QStringList order = first;
        for (const Entry& entry : entries) {
            const QString file = QString::fromUtf8(entry.name) + QStringLiteral(".png");
            const QImage picture = drawEmoji(QString::fromUtf8(entry.emoji), kSide);
            // Each picture must be in colour and must save; once ok is false it stays false and
            // the exit status is 1.
            ok = ok && isColourful(picture) && picture.save(folder + QLatin1Char('/') + file);
            order << file;
        }
        writeOrder(folder, order);
    };
    // The moving ones first in 表情: they show what the program does with a GIF.
    drawAll(facesFolder, faces, {QStringLiteral("动起来")});
    drawAll(animalsFolder, animals);
    drawAll(gesturesFolder, gestures);
    QStringList movingOrder;
    for (const auto& entry : moving) {
        movingOrder << QString::fromUtf8(entry.name) + QStringLiteral(".gif");
        const QImage face = drawEmoji(QString::fromUtf8(entry.emoji), kSide);
        std::vector<QImage> frames;
        for (int i = 0; i < kFrames; ++i)
            frames.push_back(moved(face, entry.motion, i));
        ok = ok && writeGif(movingFolder + QLatin1Char('/') + QString::fromUtf8(entry.name) +
                                QStringLiteral(".gif"),
                            frames);
    }
    // 表情/动起来 gets its own order listing the four GIFs; 表情's own list names that folder first.
    writeOrder(movingFolder, movingOrder);

    writeText(words + QStringLiteral("/哈哈.txt"), QStringLiteral("哈哈哈哈，笑死我了！"));
    writeText(words + QStringLiteral("/晚安.txt"), QStringLiteral("晚安，好梦～\n明天见。"));
    writeText(words + QStringLiteral("/谢谢.txt"), QStringLiteral("谢谢你！辛苦了。"));
    writeText(greetings + QStringLiteral("/你好.txt"), QStringLiteral("你好！很高兴认识你。"));
    writeText(greetings + QStringLiteral("/Good morning.txt"), QStringLiteral("Good morning!"));
    // The root order lists the three picture folders, then 文字; 文字 and 问候 get no order file.
    writeOrder(root, {QStringLiteral("表情"), QStringLiteral("动物"), QStringLiteral("手势"),
                      QStringLiteral("文字")});

    if (!ok)
        std::fprintf(stderr, "some pictures of the starter library could not be drawn\n");
    return ok ? 0 : 1;
}
