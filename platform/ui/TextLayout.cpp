#include "platform/ui/TextLayout.h"

#include "platform/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

constexpr std::string_view ellipsis = "\u2026";

class HeadlessTextLayout final : public TextLayout {
public:
    double width(std::string_view text, const Font& font) const override {
        double w = 0;
        for (std::string_view cp : Utf8::codePoints(text)) w += font.size * (cp.size() >= 3 ? 1.0 : 0.56);
        return w;
    }
    double lineHeight(const Font& font) const override { return font.size * 1.2; }
    double baseline(const Font& font) const override { return font.size * 0.95; }
};

std::shared_ptr<const TextLayout>& slot() {
    static std::shared_ptr<const TextLayout> layout = std::make_shared<HeadlessTextLayout>();
    return layout;
}

// One code point of the text with its run.
struct Cluster {
    std::size_t run;
    std::string_view text;
    bool space;
    bool newline;
    bool wide; // CJK and other wide characters: a line may break on either side
};

using Range = std::pair<std::size_t, std::size_t>; // clusters [first, second)

// Widths of text as it is drawn: each stretch of one run in one piece, as
// the painter draws it, so that kerning and shaping count as they show (the
// advances of single characters need not add up to the advance of the
// text).
class Measure {
public:
    Measure(const TextLayout& layout, const std::vector<Cluster>& clusters, const std::vector<Font>& fonts)
        : layout_(layout), clusters_(clusters), fonts_(fonts) {}

    const std::vector<Cluster>& clusters() const { return clusters_; }

    // The clusters [from, to).
    double range(std::size_t from, std::size_t to) const {
        std::vector<std::size_t> indices;
        for (std::size_t i = from; i < to; ++i) indices.push_back(i);
        return of(indices);
    }
    // The clusters of the indices, in order; an index past the clusters is
    // an ellipsis in the font of the run before it.
    double of(const std::vector<std::size_t>& indices, std::size_t ellipsisRun = 0) const {
        double w = 0;
        std::string piece;
        std::size_t pieceRun = 0;
        for (std::size_t i : indices) {
            const std::size_t run = i < clusters_.size() ? clusters_[i].run : ellipsisRun;
            if (!piece.empty() && run != pieceRun) {
                w += layout_.width(piece, fonts_[pieceRun]);
                piece.clear();
            }
            pieceRun = run;
            if (i < clusters_.size() && clusters_[i].newline) continue;
            piece += i < clusters_.size() ? clusters_[i].text : ellipsis;
        }
        if (!piece.empty()) w += layout_.width(piece, fonts_[pieceRun]);
        return w;
    }

private:
    const TextLayout& layout_;
    const std::vector<Cluster>& clusters_;
    const std::vector<Font>& fonts_;
};

// The smallest k of [from, to] for which `over(k)` holds, else to + 1.
// `over` must hold for every k after one for which it holds (a width that
// grows as characters are added). Steps that double from `from`, then
// halving: about 2 log(k - from) probes.
template <class Over>
std::size_t firstOver(std::size_t from, std::size_t to, const Over& over) {
    if (from > to) return to + 1;
    if (over(from)) return from;
    std::size_t below = from; // not over
    std::size_t above = to + 1; // over, or past the end
    for (std::size_t step = 1; below < to; step *= 2) {
        const std::size_t k = std::min(to, below + step);
        if (over(k)) {
            above = k;
            break;
        }
        below = k;
    }
    while (above - below > 1 && above <= to) {
        const std::size_t mid = below + (above - below) / 2;
        if (over(mid))
            above = mid;
        else
            below = mid;
    }
    return above;
}

// The cluster before which a line starting at `start` must break: the first
// one after the line's first that is not a space and does not fit with what
// comes before it; `stop` (the paragraph's newline or end) when the rest fits.
std::size_t firstOverflow(const Measure& measure, std::size_t start, std::size_t stop, double maxWidth) {
    const std::vector<Cluster>& clusters = measure.clusters();
    if (stop < start + 2) return stop;
    std::size_t i = firstOver(start + 2, stop, [&](std::size_t k) { return measure.range(start, k) > maxWidth; }) - 1;
    while (i < stop && clusters[i].space) ++i;
    return i;
}

// Greedy breaking: a line ends before the cluster that does not fit, at the
// last break opportunity before it when there is one (word wrap).
std::vector<Range> breakLines(const Measure& measure, double maxWidth, bool wrap, bool byCharacter) {
    const std::vector<Cluster>& clusters = measure.clusters();
    std::vector<Range> lines;
    std::size_t start = 0;
    while (start <= clusters.size()) {
        std::size_t stop = start; // the newline that ends the paragraph, or the end
        while (stop < clusters.size() && !clusters[stop].newline) ++stop;
        std::size_t end = stop;
        std::size_t next = stop < clusters.size() ? stop + 1 : clusters.size() + 1;
        const std::size_t i = wrap && maxWidth > 0 ? firstOverflow(measure, start, stop, maxWidth) : stop;
        if (i < stop) {
            std::size_t lastBreak = start; // a line may end here (after a space, around wide characters)
            for (std::size_t j = start; j < i; ++j) {
                if (clusters[j].space || clusters[j].wide) lastBreak = j + 1;
                if (clusters[j + 1].wide) lastBreak = std::max(lastBreak, j + 1);
            }
            const bool canBreakHere = byCharacter || clusters[i].wide || clusters[i - 1].wide || clusters[i - 1].space;
            end = canBreakHere || lastBreak == start ? i : lastBreak;
            next = end;
            while (next < clusters.size() && clusters[next].space) ++next; // spaces hang at the break
        }
        lines.push_back({start, end});
        if (next > clusters.size()) break;
        start = next;
        if (start == clusters.size() && !clusters.empty() && clusters.back().newline) {
            lines.push_back({start, start}); // a final newline opens an empty line
            break;
        }
    }
    return lines;
}

} // namespace

const TextLayout& TextLayout::shared() { return *slot(); }

void TextLayout::setShared(std::shared_ptr<const TextLayout> layout) {
    slot() = layout ? std::move(layout) : std::make_shared<HeadlessTextLayout>();
}

Size TextLayout::measure(std::string_view text, const Font& font) const {
    double widest = 0;
    int lines = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        widest = std::max(widest, width(text.substr(start, end == std::string_view::npos ? end : end - start), font));
        ++lines;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {std::ceil(widest), std::ceil(lineHeight(font) * lines)};
}

TextBlock TextLayout::layout(const std::string& text, const Font& font, double maxWidth, int maxLines,
                             LineBreakMode mode) const {
    return layout(std::vector<AttributedString::Run>{{text, std::nullopt, std::nullopt}}, font, maxWidth, maxLines,
                  mode);
}

TextBlock TextLayout::layout(const std::vector<AttributedString::Run>& runs, const Font& font, double maxWidth,
                             int maxLines, LineBreakMode mode) const {
    std::vector<Cluster> clusters;
    std::vector<Font> fonts;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Font runFont = runs[r].font.value_or(font);
        fonts.push_back(runFont);
        for (std::string_view cp : Utf8::codePoints(runs[r].text)) {
            const bool newline = cp == "\n";
            clusters.push_back({r, cp, cp == " ", newline, cp.size() >= 3});
        }
    }
    const bool singleLine = maxLines == 1;
    if (fonts.empty()) fonts.push_back(font);
    const Measure measure(*this, clusters, fonts);
    std::vector<Range> lines = breakLines(measure, maxWidth, !singleLine, mode == LineBreakMode::charWrap);

    // What is left over after the last line kept.
    const std::size_t kept = maxLines > 0 ? std::min<std::size_t>(lines.size(), maxLines) : lines.size();
    const bool truncating = mode == LineBreakMode::truncatingHead || mode == LineBreakMode::truncatingTail ||
                            mode == LineBreakMode::truncatingMiddle;
    bool overflow = kept < lines.size();
    lines.resize(kept);
    Range& last = lines.back();
    if (maxWidth > 0 && measure.range(last.first, last.second) > maxWidth) overflow = true;

    // The clusters of each line, with the ellipsis where the last one is cut.
    struct Shown {
        std::size_t cluster; // clusters.size() for the ellipsis
    };
    std::vector<std::vector<Shown>> shown(lines.size());
    for (std::size_t l = 0; l < lines.size(); ++l)
        for (std::size_t i = lines[l].first; i < lines[l].second; ++i) shown[l].push_back({i});
    std::size_t ellipsisRun = 0;
    if (overflow && maxWidth > 0) {
        auto& cut = shown.back();
        // A truncated last line holds all the text from its start (up to a newline).
        if (truncating) {
            cut.clear();
            for (std::size_t i = last.first; i < clusters.size() && !clusters[i].newline; ++i) cut.push_back({i});
        }
        const std::size_t first = last.first;
        const std::size_t n = cut.size();
        // The width of the first `headCount` and the last `tailCount`
        // clusters of the line with the ellipsis, in the font of `run`,
        // between them (none when clipping), as drawn. For one run of the
        // ellipsis it grows with the clusters kept, so the most that fit is
        // searched for; which run the ellipsis takes depends on the cluster
        // next to it, so each run is searched on its own.
        auto drawnWidth = [&](std::size_t headCount, std::size_t tailCount, std::size_t run) {
            std::vector<std::size_t> all;
            all.reserve(headCount + tailCount + 1);
            for (std::size_t i = 0; i < headCount; ++i) all.push_back(cut[i].cluster);
            if (truncating) all.push_back(clusters.size());
            for (std::size_t i = n - tailCount; i < n; ++i) all.push_back(cut[i].cluster);
            return measure.of(all, run);
        };
        std::vector<std::size_t> cutRuns; // of the line's clusters
        for (const Shown& s : cut)
            if (std::find(cutRuns.begin(), cutRuns.end(), clusters[s.cluster].run) == cutRuns.end())
                cutRuns.push_back(clusters[s.cluster].run);
        if (!truncating || mode == LineBreakMode::truncatingTail) {
            // The most clusters from the start that fit with the ellipsis in
            // the run of the last one kept, which is no space when truncating.
            std::size_t keep = 0;
            if (!truncating) {
                keep = firstOver(1, n, [&](std::size_t m) { return drawnWidth(m, 0, 0) > maxWidth; }) - 1;
            } else {
                for (std::size_t run : cutRuns) {
                    const std::size_t fits =
                        firstOver(1, n, [&](std::size_t m) { return drawnWidth(m, 0, run) > maxWidth; }) - 1;
                    for (std::size_t m = fits; m > keep; --m) {
                        const Cluster& c = clusters[cut[m - 1].cluster];
                        if (c.run == run && !c.space) {
                            keep = m;
                            break;
                        }
                    }
                }
            }
            cut.resize(keep);
            if (truncating) {
                ellipsisRun = cut.empty() ? clusters[first].run : clusters[cut.back().cluster].run;
                cut.push_back({clusters.size()});
            }
        } else {
            // Keep the end (head mode) or both ends (middle mode, one from
            // the end, then one from the start, and so on), as many as fit
            // with the ellipsis in the run of the cluster before it (the one
            // after it when none is before).
            const bool headMode = mode == LineBreakMode::truncatingHead;
            auto headAfter = [&](std::size_t steps) { return headMode ? 0 : steps / 2; };
            auto runAfter = [&](std::size_t steps) {
                const std::size_t h = headAfter(steps);
                return clusters[h > 0 ? cut[h - 1].cluster : cut[n - (steps - h)].cluster].run;
            };
            std::size_t steps = n;
            for (std::size_t run : cutRuns) {
                const std::size_t over = firstOver(1, n, [&](std::size_t k) {
                    return drawnWidth(headAfter(k), k - headAfter(k), run) > maxWidth;
                });
                for (std::size_t k = over; k <= steps; ++k)
                    if (runAfter(k) == run) {
                        steps = k - 1;
                        break;
                    }
            }
            const std::size_t headCount = headAfter(steps);
            const std::size_t tailCount = steps - headCount;
            ellipsisRun = n > 0 ? clusters[cut[headCount < n ? headCount : 0].cluster].run
                                : clusters[std::min(first, clusters.size() - 1)].run;
            std::vector<Shown> shortened(cut.begin(), cut.begin() + static_cast<std::ptrdiff_t>(headCount));
            shortened.push_back({clusters.size()});
            shortened.insert(shortened.end(), cut.end() - static_cast<std::ptrdiff_t>(tailCount), cut.end());
            cut = std::move(shortened);
        }
    }

    TextBlock block;
    for (const auto& line : shown) {
        TextBlock::Line out;
        auto runOf = [&](const Shown& s) { return s.cluster < clusters.size() ? clusters[s.cluster].run : ellipsisRun; };
        for (std::size_t i = 0; i < line.size();) {
            const std::size_t run = runOf(line[i]);
            TextBlock::Piece piece;
            piece.font = runs.empty() ? font : runs[run].font.value_or(font);
            piece.color = runs.empty() ? std::nullopt : runs[run].color;
            piece.x = out.width;
            for (; i < line.size() && runOf(line[i]) == run; ++i)
                piece.text += line[i].cluster < clusters.size() ? clusters[line[i].cluster].text : ellipsis;
            // Spaces where a line was broken do not count.
            std::string_view measured = piece.text;
            if (i == line.size())
                while (!measured.empty() && measured.back() == ' ') measured.remove_suffix(1);
            piece.width = width(measured, piece.font);
            out.width += piece.width;
            out.height = std::max(out.height, lineHeight(piece.font));
            out.baseline = std::max(out.baseline, baseline(piece.font));
            out.pieces.push_back(std::move(piece));
        }
        if (out.pieces.empty()) {
            const Font lineFont = runs.empty() || clusters.empty() ? font : runs[clusters.back().run].font.value_or(font);
            out.height = lineHeight(lineFont);
            out.baseline = baseline(lineFont);
        }
        block.size.width = std::max(block.size.width, out.width);
        block.size.height += out.height;
        block.lines.push_back(std::move(out));
    }
    return block;
}

} // namespace ui
