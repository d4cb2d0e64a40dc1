/*
 * Turns a full-colour picture into an indexed one with a limited colour table. ReduceColours
 * counts the distinct colours, splits them into boxes with MedianCut, moves the box means towards
 * the pixels nearest to them, and passes the finished table to MapToColours. MapToColours can also
 * be called alone with an existing table, which gives a second picture the same colours. Both
 * functions must agree that entry 0 is the transparent one when transparency is kept. Ordered
 * maps, a stable sort and fixed tie rules make the result repeatable.
 */
#include "palette.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace datagen {

namespace {

// One distinct colour and the number of pixels that have it.
struct Entry {
    std::array<int, 3> rgb;
    long count;
};

// A group of colours that will end up as a single palette colour.
struct Box {
    std::vector<Entry> entries;

    // Counts pixels, not distinct colours, so large plain areas weigh more than rare shades.
    long Weight() const {
        long total = 0;
        for (const Entry& e : entries) {
            total += e.count;
        }
        return total;
    }

    // The widest channel and its range.
    std::pair<int, int> Widest() const {
        int bestChannel = 0;
        int bestRange = -1;
        for (int c = 0; c < 3; ++c) {
            int low = 255;
            int high = 0;
            for (const Entry& e : entries) {
                low = std::min(low, e.rgb[c]);
                high = std::max(high, e.rgb[c]);
            }
            // The strict comparison keeps the earlier channel on a tie, red before green before
            // blue. A box of one colour gives a range of 0.
            if (high - low > bestRange) {
                bestRange = high - low;
                bestChannel = c;
            }
        }
        return {bestChannel, bestRange};
    }
};

// The distance stays squared, which is enough for comparing. A difference of 10 costs 300 in red,
// 400 in green and 200 in blue; the largest possible sum, 585225, fits easily in an int.
int Distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    // Weighted towards green, as the eye is.
    const int dr = a[0] - b[0];
    const int dg = a[1] - b[1];
    const int db = a[2] - b[2];
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Starts with all colours in one box and splits until there are enough boxes. Each box then gives
// its mean colour, weighted by pixel count.
std::vector<std::array<int, 3>> MedianCut(std::vector<Entry> entries, int colours) {
    std::vector<Box> boxes;
    boxes.push_back(Box{std::move(entries)});
    while (static_cast<int>(boxes.size()) < colours) {
        // Split the box whose spread, weighted by its pixel count, is largest.
        int pick = -1;
        double bestScore = 0;
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
            // A single colour cannot be split.
            if (boxes[i].entries.size() < 2) {
                continue;
            }
            const double score = static_cast<double>(boxes[i].Widest().second) * static_cast<double>(boxes[i].Weight());
            if (score > bestScore) {
                bestScore = score;
                pick = i;
            }
        }
        // Every box is down to one colour, so the picture has fewer colours than allowed and the
        // palette stays shorter.
        if (pick < 0) {
            break;
        }
        Box& box = boxes[static_cast<std::size_t>(pick)];
        const int channel = box.Widest().first;
        // A stable sort keeps colours with equal channel values in their earlier order, so the cut
        // falls in the same place at each run.
        std::stable_sort(box.entries.begin(), box.entries.end(),
                         [channel](const Entry& a, const Entry& b) { return a.rgb[channel] < b.rgb[channel]; });
        const long half = box.Weight() / 2;
        long running = 0;
        std::size_t cut = 1;
        // Cuts where half of the pixels are reached. The loop stops short of the last entry, so
        // both halves get at least one. Counts of 10, 5, 3 and 2 have a half of 10 and cut after
        // the first entry; counts of 1, 1 and 8 cut after the second.
        for (std::size_t i = 0; i + 1 < box.entries.size(); ++i) {
            running += box.entries[i].count;
            cut = i + 1;
            if (running >= half) {
                break;
            }
        }
        // The upper part must be copied before the resize drops it. The push_back comes last
        // because it may move the boxes in memory and leave the reference box dangling.
        Box upper{std::vector<Entry>(box.entries.begin() + static_cast<long>(cut), box.entries.end())};
        box.entries.resize(cut);
        boxes.push_back(std::move(upper));
    }

    std::vector<std::array<int, 3>> palette;
    for (const Box& box : boxes) {
        double sum[3] = {0, 0, 0};
        double weight = 0;
        for (const Entry& e : box.entries) {
            for (int c = 0; c < 3; ++c) {
                sum[c] += e.rgb[c] * static_cast<double>(e.count);
            }
            weight += static_cast<double>(e.count);
        }
        // Adding 0.5 rounds to the nearest: three pixels of 100 and one of 110 average 102.5 and
        // give 103.
        palette.push_back({static_cast<int>(sum[0] / weight + 0.5), static_cast<int>(sum[1] / weight + 0.5),
                           static_cast<int>(sum[2] / weight + 0.5)});
    }
    return palette;
}

// On a tie the lowest index wins, as only a strictly smaller distance replaces the best.
int Nearest(const std::vector<std::array<int, 3>>& palette, const std::array<int, 3>& rgb) {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
        const int d = Distance(palette[static_cast<std::size_t>(i)], rgb);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

}  // namespace

QImage ReduceColours(const QImage& image, int colours, bool keepTransparency) {
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    // The transparent entry takes one place: a 16-colour icon has 15 opaque colours.
    const int opaqueColours = keepTransparency ? colours - 1 : colours;

    std::map<std::uint32_t, long> histogram;
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            if (keepTransparency && qAlpha(line[x]) < 128) {
                continue;
            }
            // The mask drops alpha, so pixels that differ only in opacity count as one colour.
            ++histogram[line[x] & 0xFFFFFFu];
        }
    }
    std::vector<Entry> entries;
    for (const auto& [rgb, count] : histogram) {
        entries.push_back(Entry{{qRed(rgb), qGreen(rgb), qBlue(rgb)}, count});
    }

    std::vector<std::array<int, 3>> palette = MedianCut(entries, opaqueColours);

    // A few rounds of k-means: every colour moves to the mean of the pixels nearest to it.
    for (int round = 0; round < 4; ++round) {
        // Holds red, green and blue sums and the pixel count for each palette colour. The palette
        // changes only after all entries are assigned, so the whole round compares against the
        // same colours.
        std::vector<std::array<double, 4>> sums(palette.size(), {0, 0, 0, 0});
        for (const Entry& e : entries) {
            auto& s = sums[static_cast<std::size_t>(Nearest(palette, e.rgb))];
            for (int c = 0; c < 3; ++c) {
                s[static_cast<std::size_t>(c)] += e.rgb[c] * static_cast<double>(e.count);
            }
            s[3] += static_cast<double>(e.count);
        }
        for (std::size_t i = 0; i < palette.size(); ++i) {
            // A colour that attracted no pixels stays as it was, which also avoids dividing by
            // zero.
            if (sums[i][3] > 0) {
                for (std::size_t c = 0; c < 3; ++c) {
                    palette[i][c] = static_cast<int>(sums[i][c] / sums[i][3] + 0.5);
                }
            }
        }
    }

    QList<QRgb> table;
    if (keepTransparency) {
        // Must come first, since MapToColours uses index 0 for transparent pixels and searches
        // from 1.
        table.append(qRgba(0, 0, 0, 0));
    }
    for (const auto& c : palette) {
        table.append(qRgb(c[0], c[1], c[2]));
    }
    return MapToColours(source, table, keepTransparency);
}

QImage MapToColours(const QImage& image, const QList<QRgb>& table, bool keepTransparency) {
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const int offset = keepTransparency ? 1 : 0;
    std::vector<std::array<int, 3>> palette;
    // The searched palette leaves out the transparent entry, so an opaque black pixel cannot be
    // matched to it. Its index i stands for table index i + offset.
    for (qsizetype i = offset; i < table.size(); ++i) {
        palette.push_back({qRed(table[i]), qGreen(table[i]), qBlue(table[i])});
    }

    QImage result(source.size(), QImage::Format_Indexed8);
    result.setColorTable(table);
    // Remembers the table index of each colour already met, so the linear search runs once per
    // distinct colour rather than per pixel.
    std::map<std::uint32_t, int> lookup;
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* out = result.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            if (keepTransparency && qAlpha(in[x]) < 128) {
                out[x] = 0;
                continue;
            }
            const std::uint32_t key = in[x] & 0xFFFFFFu;
            auto found = lookup.find(key);
            if (found == lookup.end()) {
                found = lookup.emplace(key, Nearest(palette, {qRed(key), qGreen(key), qBlue(key)}) + offset).first;
            }
            // Indexes are stored in one byte, so the table may hold 256 entries at most.
            out[x] = static_cast<uchar>(found->second);
        }
    }
    return result;
}

}  // namespace datagen
