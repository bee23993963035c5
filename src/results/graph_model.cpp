/*
 * Turns the graph-table rows of one or more runs into plotted series and serves the graph screen's
 * interactions. buildGraph takes up to four ticked channels (one for a histogram), caps runs by
 * kMaxGraphRuns and kMaxGraphSets, replaces rows by RPM histograms for types 1 to 6, applies
 * per-run time shifts, finds the x and y extents and multiplies small channels by powers of ten so
 * they show on a shared axis. The axis, cursor and span functions then read the model's sets and
 * divide by each set's factor to report unscaled values. Time shifts, scale-box checks and
 * info-tip flags are small separate state helpers.
 */
#include "results/graph_model.h"

#include <algorithm>
#include <cmath>

#include "base/text_number.h"

namespace lw::results {

namespace {

// A y of -99 means no value: it is left out of the channel ranges and is never multiplied by a
// scale factor.
constexpr double kNoData = -99;

// RPM band width of a histogram type: 100 for types 1 and 4, 250 for 2 and 5, 500 for 3, 6 and any
// other value.
int histogramWidth(int type) {
    switch (type) {
    case 1:
    case 4:
        return 100;
    case 2:
    case 5:
        return 250;
    default:
        return 500;
    }
}

// "####.####" without a trailing point.
std::string factorText(double f) {
    std::string s = base::fmt(f, "####.####");
    // Only a final '.' is removed, so a factor such as 12.5 keeps its digits.
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

} // namespace

// ---- Set-up -----------------------------------------------------------------------------------------------

GraphSetup defaultGraphSetup() {
    // Engine RPM (channel 1) and MPH (channel 2) are ticked; every other field keeps GraphSetup's
    // own default.
    GraphSetup s;
    s.channels[kChannelEngineRpm] = true;
    s.channels[2] = true; // MPH
    return s;
}

bool isHistogram(const GraphSetup& s) {
    // Types 1 to 6 are RPM histograms; any other type, 0 included, is a line graph over time or
    // feet.
    return s.type >= 1 && s.type <= 6;
}

std::vector<int> chosenChannels(const GraphSetup& s) {
    std::vector<int> out;
    // Channels are taken in number order, so with five ticked boxes a line graph drops the highest
    // one, and a histogram keeps only the lowest.
    const size_t limit = isHistogram(s) ? 1 : 4;
    for (int c = 1; c <= kGraphChannels && out.size() < limit; ++c)
        if (s.channels[static_cast<size_t>(c)]) out.push_back(c);
    return out;
}

// ---- Runs -------------------------------------------------------------------------------------------------

std::vector<int> pickGraphSlots(std::vector<HistoryEntry>& slots, int length) {
    length = historyLength(length);
    std::vector<int> picked;
    // Slot 0 is never picked; the scan runs from slot 1 up to the normalized length or the
    // vector's end, whichever comes first.
    for (int i = 1; i < length && i < static_cast<int>(slots.size()); ++i) {
        HistoryEntry& e = slots[static_cast<size_t>(i)];
        if (e.graphMark == 0) continue;
        // At most kMaxGraphRuns - 1 slots are picked; each later marked slot has its graphMark
        // cleared in the caller's vector, which is why slots is taken by reference.
        if (static_cast<int>(picked.size()) + 1 < kMaxGraphRuns)
            picked.push_back(i);
        else
            e.graphMark = 0;
    }
    return picked;
}

std::string testNotFoundText(const std::string& fileName) {
    return "This test was not found for graphing:\r\r    " + fileName;
}

std::vector<sim::GraphRow> histogramRows(const std::vector<sim::GraphRow>& rows, int type) {
    const int w = histogramWidth(type);
    // One band per w RPM up to 30000 RPM, plus spare bands: w = 100 gives 4 + 300 + 1 = 305 bands.
    std::vector<double> bands(static_cast<size_t>(4 + 30000 / w + 1), 0.0);
    const int n = static_cast<int>(rows.size()) - 1;
    // Each row from 2 on adds the time since the row before to the band of its own RPM; with w =
    // 250, 3100 RPM gives Int(0.5 + 12.4) = 12, the 3000 RPM band.
    for (int i = 2; i <= n; ++i) {
        const double dt = rows[static_cast<size_t>(i)][0] - rows[static_cast<size_t>(i - 1)][0];
        const double band = base::Int(0.5 + rows[static_cast<size_t>(i)][kChannelEngineRpm] / w);
        // An RPM outside the table (a damaged graph file) has no band to go to.
        if (!(band >= 0 && band < static_cast<double>(bands.size()))) continue;
        bands[static_cast<size_t>(band)] += dt;
    }
    // lo and hi bound the bands that got any time; empty bands outside them are left off, empty
    // bands between them stay as zero rows.
    int lo = -1, hi = -1;
    for (int b = 0; b < static_cast<int>(bands.size()); ++b)
        if (bands[static_cast<size_t>(b)] != 0) {
            if (lo < 0) lo = b;
            hi = b;
        }
    std::vector<sim::GraphRow> out(1, sim::GraphRow{});
    // When no band got any time, only the blank row 0 is returned.
    if (lo < 0) return out;
    // Run time spans rows 1 to n; types 4 and up show a band as a percent of it, so 0.5 s of a 10
    // s run gives 5, while types 1 to 3 show plain seconds.
    const double runTime = n >= 1 ? rows[static_cast<size_t>(n)][0] - rows[1][0] : 0;
    for (int b = lo; b <= hi; ++b) {
        sim::GraphRow r{};
        // x is b × w, the centre of the RPMs that round into band b.
        r[0] = static_cast<double>(w) * b;
        const double s = bands[static_cast<size_t>(b)];
        r[1] = type >= 4 ? (runTime > 0 ? 100 * s / runTime : 0) : s;
        out.push_back(r);
    }
    return out;
}

std::string seriesName(int channel, const std::string& transmissionType) {
    const std::string name = channelName(channel);
    // With a transmission type above 1 the clutch channels are named for a converter: "Clutch RPM"
    // becomes "Convtr RPM", "Clutch HP" becomes "Convtr HP".
    if (base::startsWith(name, "Clutch") && base::val(transmissionType) > 1) return "Convtr" + name.substr(6);
    return name;
}

GraphModel buildGraph(const GraphSetup& setup, std::vector<GraphRun> runs, const TimeShifts& shifts) {
    GraphModel g;
    g.channels = chosenChannels(setup);
    // With no channel ticked the model stays empty and hasData stays false.
    if (g.channels.empty()) return g;
    const int c = static_cast<int>(g.channels.size());
    // Runs are cut first to kMaxGraphRuns, then so that runs × channels stays within
    // kMaxGraphSets; the integer division drops whole runs, so with 3 channels a set limit of 10
    // would keep 3 runs.
    if (static_cast<int>(runs.size()) > kMaxGraphRuns) runs.resize(kMaxGraphRuns);
    if (static_cast<int>(runs.size()) * c > kMaxGraphSets)
        runs.resize(static_cast<size_t>(kMaxGraphSets / c));
    const bool histogram = isHistogram(setup);
    g.xAxisName = histogram ? "   RPM" : setup.xAxis == 1 ? "   Feet" : "   Time, sec";
    // Only a line graph with xAxis 1 plots against distance (column 3); a histogram and the time
    // axis use column 0, which in histogram rows holds the band RPM.
    const int xColumn = setup.xAxis == 1 && !histogram ? kChannelFeet : 0;

    // Extents start at opposite extremes, so the first real value sets both; a channel with only
    // -99 samples keeps its maximum below its minimum.
    std::vector<double> chMax(static_cast<size_t>(c), -100000), chMin(static_cast<size_t>(c), 100000);
    g.xMin = 1e300;
    g.xMax = -1e300;
    for (size_t t = 0; t < runs.size(); ++t) {
        GraphRun& run = runs[t];
        if (histogram) run.rows = histogramRows(run.rows, setup.type);
        // A run's shift applies only when shifts are adjusted and the run has an entry; histogram
        // points never get it.
        const double shift = shifts.adjusted && t < shifts.seconds.size() ? shifts.seconds[t] : 0.0;
        for (int k = 0; k < c; ++k) {
            GraphSet set;
            set.run = static_cast<int>(t);
            set.channel = g.channels[static_cast<size_t>(k)];
            // Histogram sets are named for their y unit: seconds for types 1 to 3, percent of the
            // run for 4 to 6.
            set.name = histogram ? (setup.type <= 3 ? "Seconds" : "% of Run")
                                 : seriesName(set.channel, run.transmissionType);
            const int yColumn = histogram ? 1 : set.channel;
            GraphPoint previous;
            for (size_t r = 1; r < run.rows.size(); ++r) {
                GraphPoint p{run.rows[r][static_cast<size_t>(xColumn)],
                             run.rows[r][static_cast<size_t>(yColumn)]};
                // An all-zero row is a sample the run never wrote: it repeats the point before.
                if (p.x == 0 && p.y == 0 && r > 1) p = previous;
                previous = p;
                // The point is stored as previous before the shift, so a repeated point is shifted
                // once, not twice.
                if (!histogram) p.x += shift;
                set.points.push_back(p);
                // The x range is taken after the shift, so a shifted run widens it.
                g.xMin = std::min(g.xMin, p.x);
                g.xMax = std::max(g.xMax, p.x);
                if (p.y != kNoData) {
                    chMax[static_cast<size_t>(k)] = std::max(chMax[static_cast<size_t>(k)], p.y);
                    chMin[static_cast<size_t>(k)] = std::min(chMin[static_cast<size_t>(k)], p.y);
                }
            }
            if (!set.points.empty()) g.hasData = true;
            g.sets.push_back(std::move(set));
        }
    }
    g.runs = std::move(runs);
    // Without any point the x range resets from its ±1e300 seeds to 0..0, and no title or y range
    // is set.
    if (!g.hasData) {
        g.xMin = g.xMax = 0;
        return g;
    }

    // Title from the first run's series names.
    if (histogram) {
        g.title = "Histogram: " + g.sets[0].name + " at Eng RPMs";
    } else {
        for (int k = 0; k < c; ++k)
            g.title += (k ? ", " : "") + g.sets[static_cast<size_t>(k)].name;
        g.title += " vs " + base::trim(g.xAxisName);
    }

    // Takes the y range over all channels; if every channel had only -99 samples both ends become
    // 0. A negative minimum smaller than 1 % of the maximum's size is raised to 0, so -5 with a
    // maximum of 6000 becomes 0.
    auto overall = [&] {
        g.yMax = -100000;
        g.yMin = 100000;
        for (int k = 0; k < c; ++k) {
            g.yMax = std::max(g.yMax, chMax[static_cast<size_t>(k)]);
            g.yMin = std::min(g.yMin, chMin[static_cast<size_t>(k)]);
        }
        if (g.yMax < g.yMin) g.yMax = g.yMin = 0;
        if (g.yMin < 0 && std::fabs(g.yMin) < 0.01 * std::fabs(g.yMax)) g.yMin = 0;
    };
    overall();

    // Small channels are scaled up so they show on the shared axis, unless every set is a horsepower.
    const bool allHp = std::all_of(g.sets.begin(), g.sets.end(),
                                   [](const GraphSet& s) { return s.name.find("HP") != std::string::npos; });
    if (!allHp && !histogram) {
        const double big = g.yMax, small = g.yMin;
        for (int k = 0; k < c; ++k) {
            const double mc = chMin[static_cast<size_t>(k)], Mc = chMax[static_cast<size_t>(k)];
            // A channel whose lowest value reaches 70 % of the overall maximum is left as it is,
            // as is a channel with no valid sample.
            if (!(mc < 0.7 * big) || Mc < mc) continue;
            double ratio = 0;
            // A flat channel is sized by its one value; a flat zero cannot be scaled.
            if (Mc == mc) {
                if (Mc == 0) continue;
                ratio = big / Mc;
            } else {
                ratio = (big - small) / (Mc - mc);
            }
            // The factor is a power of ten from the ratio, reduced while the scaled maximum would
            // pass three times the overall maximum; a factor that ends below 2 is skipped.
            // Example: overall 0..6000 and MPH 0..150 give ratio 40, factor 10, name "MPH x 10";
            // Gs 0..1.5 give ratio 4000, factor 1000.
            double f = ratio > 4000 ? 10000 : ratio > 400 ? 1000 : ratio > 40 ? 100 : 10;
            while (Mc * f > 3 * big && f >= 2)
                f /= 10;
            if (f < 2) continue;
            for (GraphSet& s : g.sets) {
                if (s.channel != g.channels[static_cast<size_t>(k)]) continue;
                // The combined factor is clamped to 0.001..10000; only the change from the old
                // factor is applied to the stored y values, so each point holds the raw value ×
                // total.
                const double total = std::clamp(s.factor * f, 0.001, 10000.0);
                const double change = total / s.factor;
                for (GraphPoint& p : s.points)
                    if (p.y != kNoData) p.y *= change;
                s.factor = total;
                // The name is rebuilt from the part before any earlier " x ", so factors never
                // stack in the name.
                const std::string bare = s.name.substr(0, s.name.find(" x "));
                s.name = total == 1 ? bare : bare + " x " + factorText(total);
            }
            // The channel's extents are scaled so the second overall() pass sees the new range.
            chMax[static_cast<size_t>(k)] *= f;
            chMin[static_cast<size_t>(k)] *= f;
        }
        overall();
    }
    return g;
}

// ---- Axes -------------------------------------------------------------------------------------------------

AxisScale tidyAxis(double lo, double hi) {
    // Non-finite ends give a default AxisScale; a zero range uses |hi|, or 1 when hi is 0.
    if (!std::isfinite(lo) || !std::isfinite(hi)) return {};
    if (hi < lo) std::swap(lo, hi);
    double range = hi - lo;
    if (range <= 0) range = std::fabs(hi) > 0 ? std::fabs(hi) : 1;
    // p is the power of ten at or below the range: 6000 gives 1000.
    const double p = std::pow(10.0, std::floor(std::log10(range)));
    static constexpr double kMultipliers[] = {5, 10, 2.5, 2, 4, 8, 3, 6};
    double chosen = 0, fallback = 0;
    // Steps are tried at p, p / 10 and p × 10 until one gives a whole number of divisions between
    // 2.5 and 11.5; the first in-range step is kept as a fallback. For a range of 6000: 5000,
    // 10000 and 2500 fall outside, and 2000 gives exactly 3, so it is chosen.
    for (double power : {p, p / 10, p * 10}) {
        for (double m : kMultipliers) {
            const double step = m * power;
            const double n = range / step;
            if (n < 2.5 || n > 11.5) continue;
            if (std::fabs(n - std::round(n)) < 0.001) {
                chosen = step;
                break;
            }
            if (fallback == 0) fallback = step;
        }
        if (chosen != 0) break;
    }
    double step = chosen != 0 ? chosen : fallback != 0 ? fallback : range / 4;
    // Three to five divisions halve the step, so 6000 with a step of 2000 ends with 1000; a single
    // division falls back to quarters of the range.
    const double count = std::ceil(range / step - 0.001);
    if (count <= 1)
        step = range / 4;
    else if (count >= 3 && count <= 5)
        step /= 2;
    AxisScale a;
    a.step = step;
    // Start rounds lo down and end rounds hi up to step multiples; the tiny margins keep exact
    // multiples in place, so 0..6000 with step 1000 stays 0..6000.
    a.start = std::floor(lo / step + 1e-9) * step;
    a.end = a.start + std::ceil((hi - a.start) / step - 1e-9) * step;
    if (a.end <= a.start) a.end = a.start + step;
    return a;
}

AxisScale panAxis(const AxisScale& a, int direction, bool fast) {
    // Both ends move by one step, or by four when fast; the step is kept.
    const double d = a.step * (fast ? 4 : 1) * (direction < 0 ? -1 : 1);
    return {a.start + d, a.end + d, a.step};
}

AxisScale zoomAxis(const AxisScale& a, bool in, bool fast) {
    const double span = a.end - a.start;
    double d = a.step * (fast ? 4 : 1);
    // Zooming out widens each end by d and keeps the step.
    if (!in) return {a.start - d, a.end + d, a.step};
    // When trimming d from each end would leave less than 20 % of the span, half a step is trimmed
    // instead; if even that empties the span, the axis is returned unchanged.
    if (span - 2 * d < 0.2 * span) d = a.step / 2;
    if (span - 2 * d <= 0) return a;
    AxisScale z{a.start + d, a.end - d, a.step};
    // Labels stay tidy for the narrower span.
    z.step = tidyAxis(z.start, z.end).step;
    return z;
}

// ---- Cursor -----------------------------------------------------------------------------------------------

std::optional<double> valueAt(const GraphSet& set, double x) {
    const auto& p = set.points;
    // x outside the first and last point gives nothing; lower_bound needs the points in ascending
    // x.
    if (p.empty() || x < p.front().x || x > p.back().x) return std::nullopt;
    const auto it =
        std::lower_bound(p.begin(), p.end(), x, [](const GraphPoint& a, double v) { return a.x < v; });
    if (it == p.end()) return std::nullopt;
    double y = it->y;
    // Between two points y is interpolated linearly: (1, 10) and (2, 20) give 15 at x 1.5; the
    // result is then divided by the set's factor to undo any scaling.
    if (it->x != x && it != p.begin()) {
        const GraphPoint& a = *(it - 1);
        const GraphPoint& b = *it;
        y = b.x == a.x ? b.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
    return y / set.factor;
}

std::string readoutText(const std::optional<double>& v) {
    // "@" is shown when there is no value.
    if (!v) return "@";
    const double a = std::fabs(*v);
    // Decimals fall as the size grows: no decimals from 1000 up, one from 100, two from 1, three
    // below 1.
    return base::trim(base::fmt(*v, a >= 1000  ? "######0"
                                    : a >= 100 ? "####0.0"
                                    : a >= 1   ? "##0.00"
                                               : "0.000"));
}

std::optional<double> firstVisibleX(const GraphModel& g, double lo, double hi) {
    std::optional<double> best;
    for (const auto& s : g.sets)
        for (const auto& p : s.points)
            if (p.x >= lo && p.x <= hi && (!best || p.x < *best)) best = p.x;
    return best;
}

std::optional<double> cursorStep(const GraphModel& g, double x, int direction, double lo, double hi,
                                 bool fast) {
    // In fast mode the next point must be at least 20 % of the visible span away; otherwise any
    // point strictly past x in the given direction counts.
    const double gap = fast ? 0.2 * (hi - lo) : 0;
    std::optional<double> best;
    for (const auto& s : g.sets)
        for (const auto& p : s.points) {
            if (p.x < lo || p.x > hi) continue;
            const double d = (p.x - x) * direction;
            if (d <= 0 || d < gap) continue;
            // The nearest qualifying point wins; nothing is returned when none lies in the window.
            if (!best || d < (*best - x) * direction) best = p.x;
        }
    return best;
}

SpanFigures spanFigures(const GraphSet& set, double x1, double x2) {
    if (x2 < x1) std::swap(x1, x2);
    SpanFigures f;
    double sum = 0;
    int n = 0;
    for (const auto& p : set.points) {
        if (p.x < x1 || p.x > x2) continue;
        // Figures are unscaled by the set's factor; average stays empty when no point lies in the
        // span.
        const double y = p.y / set.factor;
        f.maximum = f.maximum ? std::max(*f.maximum, y) : y;
        f.minimum = f.minimum ? std::min(*f.minimum, y) : y;
        sum += y;
        ++n;
    }
    if (n) f.average = sum / n;
    return f;
}

// ---- Time shift -------------------------------------------------------------------------------------------

void shiftRun(TimeShifts& t, int direction, bool fast) {
    // A selected run outside the shift table is ignored; fast mode moves ten sizes at once, and a
    // negative direction moves the run earlier.
    if (t.selectedRun < 0 || t.selectedRun >= static_cast<int>(t.seconds.size())) return;
    t.seconds[static_cast<size_t>(t.selectedRun)] += (direction < 0 ? -1 : 1) * t.size * (fast ? 10 : 1);
}

bool sizeChangeNeedsReset(const TimeShifts& t, double newSize) {
    // Only a larger size while some run is already shifted needs a reset; a smaller size or no
    // shifts never does.
    return newSize > t.size &&
           std::any_of(t.seconds.begin(), t.seconds.end(), [](double s) { return s != 0; });
}

// ---- Texts ------------------------------------------------------------------------------------------------

std::string testSummariesText(const GraphModel& g) {
    // Lines are separated by single CRs, with a blank line after each run.
    std::string s = "Summaries for Current Runs:\r\r";
    for (const auto& r : g.runs)
        s += r.legend + "\r  " + r.summary + "\r\r";
    return s;
}

// ---- Graph Scales -----------------------------------------------------------------------------------------

namespace {
struct ScaleBox {
    const char* name;
    double min, max;
};
// Allowed ranges of the four scale boxes, indexed 0 to 3 by scaleBoxWarning and scalesWarning.
constexpr ScaleBox kBoxes[] = {
    {"X Maximum", 0, 30000}, {"X Minimum", 0, 30000}, {"Y Maximum", -100, 20000}, {"Y Minimum", -100, 20000}};
} // namespace

std::optional<std::string> scaleBoxWarning(int box, double v) {
    if (box < 0 || box > 3) return std::nullopt;
    const ScaleBox& b = kBoxes[box];
    if (v >= b.min && v <= b.max) return std::nullopt;
    return std::string(b.name) + " you entered = " + base::str(v) + ".  Value must be between " +
           base::str(b.min) + " and " + base::str(b.max) + " .";
}

std::optional<std::string> scalesWarning(const UserScales& s) {
    auto message = [](int hi, int lo, double vh, double vl, const char* by) {
        return std::string(kBoxes[hi].name) + " =" + base::str(vh) + "    " + kBoxes[lo].name + " =" +
               base::str(vl) + "\r\r" + kBoxes[hi].name + " must be at least " + by + " greater than " +
               kBoxes[lo].name;
    };
    // X needs a maximum at least 1 above its minimum and Y at least 0.5; X is checked first, so
    // only one message is returned, e.g. X 2..2.5 reports X even if Y is also too narrow.
    if (s.xMax < s.xMin + 1) return message(0, 1, s.xMax, s.xMin, "1 sec");
    if (s.yMax < s.yMin + 0.5) return message(2, 3, s.yMax, s.yMin, ".5 units of Y data");
    return std::nullopt;
}

UserScales raisedScales(UserScales s) {
    // Raises xMax to at least xMin + 0.1 and yMax to at least yMin + 5, so Y 10..12 becomes
    // 10..15.
    if (s.xMax < s.xMin + 0.1) s.xMax = s.xMin + 0.1;
    if (s.yMax < s.yMin + 5) s.yMax = s.yMin + 5;
    return s;
}

// ---- Info tips --------------------------------------------------------------------------------------------

bool infoTipDue(const InfoTipFlags& flags, int tip) {
    // Flag 0 means the tip has not been closed yet; 1 is closed, 2 is closed with
    // do-not-show-again; a tip number outside the flags is never due.
    return tip >= 0 && tip < static_cast<int>(flags.size()) && flags[static_cast<size_t>(tip)] == 0;
}

void infoTipClosed(InfoTipFlags& flags, int tip, bool dontShowAgain) {
    if (tip < 0 || tip >= static_cast<int>(flags.size())) return;
    flags[static_cast<size_t>(tip)] = dontShowAgain ? 2 : 1;
}

std::string infoTipText(int tip) {
    // Only tips 10, 14, 19, 20 and 24 to 27 have text; any other number gives an empty string.
    switch (tip) {
    case 10:
        return "Tip:  The 'Arrow' buttons (like the one you just clicked on) let you Shift or Zoom the graph "
               "left, "
               "right, up or down.  If you want to Zoom or Shift at a faster rate, hold down the shift key "
               "while "
               "clicking on these buttons.";
    case 14:
        return "Click on a data point on a graph line to display the value of the graph line (show "
               "Cursor).\r\r"
               "Click (not near a graph line) and drag the mouse to draw a box around part of the graph to "
               "zoom "
               "in on that part.  Then click the 'Full View' button to display the graph full size.";
    case 19:
        return "Changes made to Test Comments are temporary and are not saved to the Test File.  Choosing "
               "different tests to graph or Backing out of the Graph Screen will erase them.  Therefore, you "
               "should print the graph soon after making changes.";
    case 20:
        return "Click on 'Format' at the top, left of the Graph Screen, then select 'Edit Printed Comments "
               "and "
               "Data Output' to add or remove comments to the printed graphs, even run summaries listing the "
               "ET, MPH, etc.";
    case 24:
        return "Graphing Multiple Tests will graph all tests marked 'Yes' to 'Graph?' in the History Log.  "
               "Clicking on 'History Log' will allow you more control over which tests are graphed.";
    case 25:
        return "Graphing a Single Test will graph only the Current Test, the test shown in square brackets [ "
               "] at "
               "the top of the screen, which is also the test currently shown on the Main Screen.";
    case 26:
        return "These 2 'Time Align' buttons let you 'time align' (advance or delay) the test which is "
               "highlighted in Pink in the Legend to the right.  Click on a different Legend to change the "
               "run "
               "being worked with (being highlighted in pink).  Other Options are available under 'View'.";
    case 27:
        return "This 'Analyze' features displays 2 cursors on the screen.  The cursor which starts on the "
               "Left "
               "moves as a normal cursor.  The cursor which starts on the Right moves when you hold down the "
               "<Ctrl> key and click on the graph lines or the Cursor Arrow buttons.  When you have "
               "surrounded "
               "the area of interest on the graph, click on the newly displayed Avg, Max or Min buttons and "
               "these "
               "values are displayed in the Legend at the right side of the graph.";
    default:
        return {};
    }
}

} // namespace lw::results
