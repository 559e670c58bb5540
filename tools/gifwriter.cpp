/*
 * Turns a QImage into GIF bytes and saves them. Quantize flattens any alpha onto white and keeps
 * the image exact when it has at most 256 colours. Otherwise it reserves up to 64 exact entries
 * for colours that cover a noticeable area. A median cut over 6-bit-per-channel bins fills the
 * rest of the palette, and serpentine Floyd-Steinberg diffusion assigns the pixels. Encode packs
 * the resulting Indexed picture with giflib into memory through WriteBytes. WriteGif chains the
 * two and commits the file through QSaveFile.
 */
#include "gifwriter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QSaveFile>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace GifWriter {

namespace {

// This is the GIF colour-table limit; each pixel's index is stored in one char.
constexpr int MaxColours = 256;
constexpr int MaxReserved = 64; // palette entries kept for colours of large areas

// Colours are gathered in bins of 6 bits per channel; each bin keeps the
// sums of its exact colours so a palette entry is the true mean.
struct Bin
{
    // The pixel count and the per-channel sums and squared sums let a box's variance be computed
    // as sumSq - sum²/n without revisiting pixels.
    quint32 count = 0;
    std::array<double, 3> sum{};
    std::array<double, 3> sumSq{};
    // Empty bins are filtered out before any box is measured, so count is never zero here.
    double mean(int c) const { return sum[c] / count; }
};

// A box is the half-open range [begin,end) of the bins vector. A split sorts only that range, so
// every box stays contiguous.
struct Box
{
    size_t begin = 0;
    size_t end = 0;
    double error = 0; // summed squared distance to the box's mean
    int axis = 0;     // channel of widest spread
};

int Channel(QRgb c, int ch)
{
    return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c);
}

// The key keeps the top 6 bits of each channel, giving 0..262143, which matches the 1<<18 table.
// For example, (255,128,0) gives 63<<12 | 32<<6 | 0 = 260096.
int BinKey(int r, int g, int b)
{
    return (r >> 2) << 12 | (g >> 2) << 6 | (b >> 2);
}

void Measure(const std::vector<Bin> &bins, Box &box)
{
    double n = 0;
    std::array<double, 3> s{}, sq{};
    for (size_t i = box.begin; i < box.end; ++i) {
        n += bins[i].count;
        for (int c = 0; c < 3; ++c) {
            s[c] += bins[i].sum[c];
            sq[c] += bins[i].sumSq[c];
        }
    }
    box.error = 0;
    double widest = -1;
    for (int c = 0; c < 3; ++c) {
        // This is the total squared deviation, not divided by n, so a box with many pixels weighs
        // more than a sparse one with the same spread.
        const double var = sq[c] - s[c] * s[c] / n;
        box.error += var;
        if (var > widest) {
            widest = var;
            box.axis = c;
        }
    }
    // A zero error keeps max_element from choosing a box that cannot be split.
    if (box.end - box.begin < 2)
        box.error = 0; // one bin cannot be split
}

// Variance-driven median cut: the box with the largest error is split at the
// weighted median of its widest channel until there are `colours` boxes.
QList<QRgb> ChoosePalette(std::vector<Bin> &bins, int colours)
{
    if (bins.empty() || colours <= 0)
        return {};
    std::vector<Box> boxes(1);
    boxes[0].end = bins.size();
    Measure(bins, boxes[0]);
    while (int(boxes.size()) < colours) {
        auto worst =
            std::max_element(boxes.begin(), boxes.end(), [](const Box &a, const Box &b) { return a.error < b.error; });
        // When no box can be split, the loop stops early, and the palette gets fewer entries than
        // asked.
        if (worst->error <= 0)
            break;
        Box box = *worst;
        const int axis = box.axis;
        // Sorting only this box's range leaves the other boxes' ranges intact.
        std::sort(bins.begin() + box.begin, bins.begin() + box.end,
                  [axis](const Bin &a, const Bin &b) { return a.mean(axis) < b.mean(axis); });
        double total = 0;
        for (size_t i = box.begin; i < box.end; ++i)
            total += bins[i].count;
        double run = 0;
        // The cut is the first index where the running count reaches half the total. The loop
        // bound keeps cut within begin+1..end-1, so both halves are non-empty. For example, counts
        // 1,1,10 with half 6 give cut = begin+2: two bins low, one high.
        size_t cut = box.begin + 1;
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            run += bins[i].count;
            cut = i + 1;
            if (run >= total / 2)
                break;
        }
        Box low{box.begin, cut}, high{cut, box.end};
        Measure(bins, low);
        Measure(bins, high);
        *worst = low;
        boxes.push_back(high);
    }
    QList<QRgb> palette;
    for (const Box &box : boxes) {
        std::array<double, 3> s{};
        double n = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            n += bins[i].count;
            for (int c = 0; c < 3; ++c)
                s[c] += bins[i].sum[c];
        }
        // Each entry is the pixel-weighted mean of the exact colours in the box, not the centre of
        // a bin.
        palette << qRgb(qRound(s[0] / n), qRound(s[1] / n), qRound(s[2] / n));
    }
    return palette;
}

int Nearest(const QList<QRgb> &palette, int r, int g, int b)
{
    int best = 0;
    long bestDist = std::numeric_limits<long>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const long dr = qRed(palette[i]) - r, dg = qGreen(palette[i]) - g, db = qBlue(palette[i]) - b;
        // Weighted toward green, to which the eye is most sensitive.
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

// Transparent areas become white, and the result is always RGB32, so every scanline can be read as
// QRgb.
QImage Opaque(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    return out;
}

// giflib calls this for its output. UserData is the QByteArray given to EGifOpen, and returning
// length reports that every byte was taken.
int WriteBytes(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

} // namespace

Indexed Quantize(const QImage &image)
{
    const QImage src = Opaque(image);
    Indexed out;
    out.width = src.width();
    out.height = src.height();
    out.pixels.resize(qsizetype(out.width) * out.height);

    // Few colours: keep them exactly.
    QHash<QRgb, int> exact;
    // Scanning stops as soon as a 257th colour is found: the inner break ends the row, and the
    // outer condition ends the rows.
    for (int y = 0; y < src.height() && exact.size() <= MaxColours; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb c = line[x] | 0xff000000;
            if (!exact.contains(c)) {
                // Indices follow first appearance, and they become the palette order below.
                exact.insert(c, int(exact.size()));
                if (exact.size() > MaxColours)
                    break;
            }
        }
    }
    if (exact.size() <= MaxColours) {
        out.palette.resize(exact.size());
        for (auto it = exact.cbegin(); it != exact.cend(); ++it)
            out.palette[it.value()] = it.key();
        for (int y = 0; y < src.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
            char *dst = out.pixels.data() + qsizetype(y) * out.width;
            for (int x = 0; x < src.width(); ++x)
                dst[x] = char(exact.value(line[x] | 0xff000000));
        }
        return out;
    }

    // Colours that cover a noticeable area (grounds, text, frames) get an
    // exact entry of their own, so they neither shift nor speckle; the
    // median cut shares the remaining entries among the other pixels.
    QHash<QRgb, int> population;
    for (int y = 0; y < src.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x)
            ++population[line[x] | 0xff000000];
    }
    // The threshold is 1/200 of the pixels, with a floor of 16. A 220 x 151 picture has 33220
    // pixels, so a colour needs at least 166.
    const int noticeable = std::max(16, int(qint64(src.width()) * src.height() / 200));
    QList<QPair<int, QRgb>> common;
    for (auto it = population.cbegin(); it != population.cend(); ++it)
        if (it.value() >= noticeable)
            common.append({it.value(), it.key()});
    // The list is sorted by count, descending, with ties broken by colour value. This makes the
    // reserved set independent of hash order.
    std::sort(common.begin(), common.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    // At most 64 entries are reserved, which leaves at least 192 for the median cut.
    common.resize(std::min<qsizetype>(common.size(), MaxReserved));
    QHash<QRgb, int> reserved;
    for (const auto &c : common) {
        reserved.insert(c.second, int(out.palette.size()));
        out.palette << c.second;
    }

    // Reserved pixels are skipped so they do not pull the cut colours toward themselves.
    std::vector<Bin> table(1 << 18);
    for (int y = 0; y < src.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            if (reserved.contains(line[x] | 0xff000000))
                continue;
            Bin &bin = table[BinKey(qRed(line[x]), qGreen(line[x]), qBlue(line[x]))];
            ++bin.count;
            for (int c = 0; c < 3; ++c) {
                const double v = Channel(line[x], c);
                bin.sum[c] += v;
                bin.sumSq[c] += v * v;
            }
        }
    }
    std::vector<Bin> bins;
    std::copy_if(table.begin(), table.end(), std::back_inserter(bins), [](const Bin &b) { return b.count > 0; });
    // If every pixel is reserved, the bins are empty, the median cut adds nothing, and the palette
    // is shorter than 256.
    out.palette << ChoosePalette(bins, MaxColours - int(out.palette.size()));

    // Floyd-Steinberg diffusion, serpentine, with the nearest entry of each
    // 6-bit cell cached. A pixel of a reserved colour is drawn as it is and
    // swallows the error that reaches it, so grounds stay clean right up to
    // the text and the gradients beside them.
    std::vector<qint16> cache(1 << 18, -1);
    const int w = src.width();
    // The two padding slots put the index of pixel x at x+1, so error pushed past either edge
    // lands in slot 0 or w+1 and is dropped.
    std::vector<std::array<float, 3>> cur(w + 2), next(w + 2);
    for (int y = 0; y < src.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        char *dst = out.pixels.data() + qsizetype(y) * w;
        std::fill(next.begin(), next.end(), std::array<float, 3>{});
        // Even rows run left to right and odd rows right to left; dir mirrors the kernel to match.
        const bool forward = y % 2 == 0;
        for (int i = 0; i < w; ++i) {
            const int x = forward ? i : w - 1 - i;
            const int dir = forward ? 1 : -1;
            // The error accumulated in cur at this pixel is simply not passed on.
            if (const auto it = reserved.constFind(line[x] | 0xff000000); it != reserved.cend()) {
                dst[x] = char(it.value());
                continue;
            }
            std::array<int, 3> v;
            for (int c = 0; c < 3; ++c)
                v[c] = std::clamp(int(Channel(line[x], c) + cur[x + 1][c] + 0.5f), 0, 255);
            const int key = BinKey(v[0], v[1], v[2]);
            // A value of -1 means the entry is not yet computed. All colours in one 6-bit cell
            // share the nearest entry found for the first of them.
            if (cache[key] < 0)
                cache[key] = qint16(Nearest(out.palette, v[0], v[1], v[2]));
            const int idx = cache[key];
            dst[x] = char(idx);
            for (int c = 0; c < 3; ++c) {
                // The error is taken against the clamped value v, so any overshoot lost to
                // clamping is not diffused again.
                const float err = float(v[c] - Channel(out.palette[idx], c));
                // The weights are 7/16 ahead in this row, then 3/16 behind, 5/16 directly below
                // and 1/16 ahead in the next row.
                cur[x + 1 + dir][c] += err * 7 / 16;
                next[x + 1 - dir][c] += err * 3 / 16;
                next[x + 1][c] += err * 5 / 16;
                next[x + 1 + dir][c] += err * 1 / 16;
            }
        }
        // After the swap, the error for the next row becomes cur; the old buffer is cleared at the
        // top of the loop.
        std::swap(cur, next);
    }
    return out;
}

QByteArray Encode(const Indexed &picture, QString *error)
{
    // bits is the smallest value, at least 1, with 2^bits ≥ palette size. For example, 200 colours
    // give 8 bits, and 3 colours give 2 bits (4 entries). Unused entries are filled with black.
    int bits = 1;
    while ((1 << bits) < picture.palette.size())
        ++bits;
    ColorMapObject *map = GifMakeMapObject(1 << bits, nullptr);
    if (!map) {
        if (error)
            *error = QStringLiteral("out of memory");
        return {};
    }
    for (int i = 0; i < map->ColorCount; ++i) {
        const QRgb c = i < picture.palette.size() ? picture.palette[i] : 0;
        map->Colors[i] = {GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }

    QByteArray bytes;
    int code = 0;
    GifFileType *gif = EGifOpen(&bytes, WriteBytes, &code);
    bool ok = gif != nullptr;
    // Each step runs only if every earlier one succeeded.
    ok = ok && EGifPutScreenDesc(gif, picture.width, picture.height, bits, 0, map) == GIF_OK;
    // The image is not interlaced and has no local map, so the global map applies.
    ok = ok && EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(picture.width);
    for (int y = 0; ok && y < picture.height; ++y) {
        const char *src = picture.pixels.constData() + qsizetype(y) * picture.width;
        // A stored index above 127 comes back as a negative char, and the conversion to the
        // unsigned GifPixelType restores it: -56 becomes 200.
        std::transform(src, src + picture.width, row.begin(), [](char c) { return GifPixelType(c); });
        ok = EGifPutLine(gif, row.data(), picture.width) == GIF_OK;
    }
    if (gif) {
        // An earlier failure's code is taken before closing. The file is still closed so the
        // handle is released.
        if (!ok)
            code = gif->Error;
        int closeCode = 0;
        // A close error is reported only when nothing failed earlier, so the first error is the
        // one returned.
        if (EGifCloseFile(gif, &closeCode) != GIF_OK && ok) {
            ok = false;
            code = closeCode;
        }
    }
    GifFreeMapObject(map);
    if (!ok) {
        if (error)
            *error = QString::fromLatin1(GifErrorString(code));
        return {};
    }
    return bytes;
}

bool WriteGif(const QImage &image, const QString &path, QString *error)
{
    const QByteArray bytes = Encode(Quantize(image), error);
    // An empty result means Encode failed and has already filled error.
    if (bytes.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).path());
    // QSaveFile writes to a temporary file and renames it on commit, so a failure leaves any
    // existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The data set is installed for every user of the machine.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                                           QFile::ReadGroup | QFile::ReadOther);
}

} // namespace GifWriter
