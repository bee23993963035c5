#include "files/older_format.h"

#include <algorithm>

#include "base/text_number.h"
#include "sim/air.h"

namespace lw::files {
namespace {

constexpr std::string_view kStd30Magic = "LWA-KVN*3.00";
constexpr std::string_view kDosPro11Magic = "LWP11-KVN";
constexpr int kStd30Lines = 221;
constexpr int kDosPro11CommentLines = 6;
constexpr int kDosPro11Lines = 157;
constexpr int kDosStd22Lines = 66;
constexpr int kDosStd22CommentLines = 3;
constexpr std::array<int, 6> kDosStd22Marks{13, 26, 39, 45, 58, 66};
constexpr std::string_view kCrLf = "\r\n";

// The line at index i, or empty past the end: a file that ends early leaves its later values empty.
std::string lineAt(const std::vector<std::string>& lines, size_t i) {
    return i < lines.size() ? lines[i] : std::string();
}

bool isMark(std::string_view s) {
    return s == "Y" || s == "N";
}

// Std v3.0 blocks: cell (menu, spec) takes old line base(menu) + spec - shift, for spec 0..lastSpec.
struct Block {
    int menu;
    int shift;
    int lastSpec;
};
constexpr std::array<Block, 9> kStd30Blocks{{{1, 0, 14},
                                             {2, 30, 26},
                                             {3, 100, 18},
                                             {4, 110, 13},
                                             {5, 120, 19},
                                             {6, 140, 19},
                                             {7, 160, 9},
                                             {8, 170, 20},
                                             {9, 180, 26}}};

// "for spec a down to b, spec := spec - d": each cell takes the one d below it, highest first, so a
// block moves up without overwriting what it still has to move.
void moveUp(spec::SpecTable& t, int menu, int from, int downTo, int by) {
    for (int s = from; s >= downTo; --s)
        t.set(menu, s, t.get(menu, s - by));
}

// The percentage thresholds of the axle-locking list: open, limited slip, locking, spool.
std::string axleLockingIndex(std::string_view percent) {
    const double p = base::val(percent);
    return p >= 90 ? "3" : p >= 65 ? "2" : p >= 35 ? "1" : "0";
}

// The tire-construction list from the old word.
std::string tireConstructionIndex(std::string_view word) {
    if (base::containsIgnoreCase(word, "Slicks")) return "4";
    if (base::containsIgnoreCase(word, "Radial")) return "1";
    if (base::containsIgnoreCase(word, "DOT")) return "2";
    if (base::containsIgnoreCase(word, "Bias")) return "0";
    return "3";
}

// The launch device list: the old files kept "C" for a clutch; anything else was a converter.
std::string launchDeviceIndex(std::string_view word) {
    return base::trim(word) == "C" ? "1" : "3";
}

// How an old value becomes a current cell. Empty old values stay empty.
enum class As { Copy, AxleLocking, TireConstruction, LaunchDevice, RadiusToDiameter };

std::string converted(const std::string& old, As as) {
    if (base::trim(old).empty()) return {};
    switch (as) {
    case As::Copy:
        return old;
    case As::AxleLocking:
        return axleLockingIndex(old);
    case As::TireConstruction:
        return tireConstructionIndex(old);
    case As::LaunchDevice:
        return launchDeviceIndex(old);
    case As::RadiusToDiameter:
        return base::fmt(2 * base::val(old), "###.00");
    }
    return old;
}

struct LineMap {
    int oldLine;
    int menu; // 0: a Std v3.0 position (spec holds the old line it goes to)
    int spec;
    As as = As::Copy;
};

// DOS Pro v1.1 value lines into current cells. Lines 0 to 3 are the weather the curve was measured in,
// lines 111 to 152 the 14 curve rows.
constexpr LineMap kDosPro11Map[] = {
    {4, spec::kMenuVehicle, 0},
    {5, spec::kMenuVehicle, 1},
    {6, spec::kMenuVehicle, 2, As::AxleLocking},
    {7, spec::kMenuVehicle, 7},
    {8, spec::kMenuVehicle, 8},
    {9, spec::kMenuVehicle, 9},
    {10, spec::kMenuVehicle, 13},
    {11, spec::kMenuVehicle, 14},
    {12, spec::kMenuTires, 6, As::TireConstruction},
    {13, spec::kMenuTires, 5, As::RadiusToDiameter}, // the old files kept the radius
    {14, spec::kMenuTires, 2, As::RadiusToDiameter},
    {15, spec::kMenuTires, 7},
    {16, spec::kMenuTransmission, 0, As::LaunchDevice},
    {17, spec::kMenuTransmission, 10},
    {18, spec::kMenuTransmission, 12},
    {19, spec::kMenuTransmission, 13},
    {20, spec::kMenuTransmission, 14},
    {21, spec::kMenuTransmission, 15},
    {22, spec::kMenuTransmission, 16},
    {23, spec::kMenuTransmission, 17},
    {24, spec::kMenuTransmission, 18},
    {25, spec::kMenuDriving, 1},
    {26, spec::kMenuDriving, 10},
    {27, spec::kMenuDriving, 11},
    {28, spec::kMenuDriving, 12},
    {29, spec::kMenuDriving, 13},
    {30, spec::kMenuDriving, 14},
    {31, spec::kMenuTires, 8},
    {32, spec::kMenuVehicle, 10},
    {33, spec::kMenuVehicle, 17},
};
constexpr int kDosPro11CurveLine = 111;

// DOS Std v2.2 value lines 1 to 66 into Std v3.0 positions (block bases 0, 15, 45, 63, 77 and 97 for
// menus 1 to 6). Each menu's section ends with a Y/N mark line (13, 26, 39, 45, 58, 66).
constexpr LineMap kDosStd22Map[] = {
    {1, 0, 4},
    {2, 0, 5},
    {3, 0, 2},
    {4, 0, 3},                     // peak HP and its RPM, peak torque and its RPM
    {14, 0, 15, As::LaunchDevice}, // transmission
    {15, 0, 22},                   // its type, moved to spec 10 by the second stage
    {16, 0, 24},
    {17, 0, 25},
    {18, 0, 26},
    {19, 0, 27},
    {20, 0, 28},
    {21, 0, 29},
    {22, 0, 30}, // stall RPM
    {27, 0, 45}, // vehicle: weight, axle ratio, axle locking
    {28, 0, 46},
    {29, 0, 47, As::AxleLocking},
    {30, 0, 50}, // % on the rear, C. G. height, wheelbase: to specs 7 to 9 in the second stage
    {31, 0, 51},
    {32, 0, 52},
    {33, 0, 55}, // frontal area and drag coefficient: to specs 13 and 14
    {34, 0, 56},
    {40, 0, 68, As::RadiusToDiameter}, // tires
    {41, 0, 70},
    {42, 0, 69, As::TireConstruction},
    {46, 0, 78}, // launch RPM
    {47, 0, 85}, // shift RPMs 1-2 to 3-4: to specs 10 to 12 in the second stage
    {48, 0, 86},
    {49, 0, 87},
    {59, 0, 98}, // conditions: barometer, temperature, humidity
    {60, 0, 99},
    {61, 0, 100},
    {62, 0, 101}, // and elevation
};

std::string commentOf(const std::vector<std::string>& lines, size_t from, size_t count, bool untilBlockEnd) {
    std::string text;
    for (size_t i = from; i < lines.size() && (untilBlockEnd || i < from + count); ++i) {
        if (untilBlockEnd && lines[i] == "-9999") break;
        text += lines[i];
        text += kCrLf;
    }
    return text;
}

// The Std v3.0 layout (and the second stage of DOS Std v2.2) into the current cells.
void fromStd30Positions(const std::vector<std::string>& old, spec::SpecTable& t) {
    for (auto it = kStd30Blocks.rbegin(); it != kStd30Blocks.rend(); ++it)
        for (int s = 0; s <= it->lastSpec; ++s) {
            const int oldLine = spec::cellIndex(it->menu, s) - it->shift;
            t.set(it->menu, s,
                  oldLine < static_cast<int>(old.size()) ? old[static_cast<size_t>(oldLine)] : "");
        }
}

void fixUps(spec::SpecTable& t, std::string& engineComment) {
    using namespace spec;
    // Engine: method 4 kept its own comment and its real method further down.
    if (t.get(kMenuEngine, 0) == "4") {
        engineComment = t.get(kMenuEngine, 13);
        t.set(kMenuEngine, 0, t.get(kMenuEngine, 14));
    }
    for (int s : {15, 17, 19, 27})
        t.set(kMenuEngine, s, "0"); // no hood scoop, default inertia, no throttle stop, no nitrous

    // Transmission.
    moveUp(t, kMenuTransmission, 27, 10, 3);
    for (int s = 19; s <= 23; ++s)
        t.set(kMenuTransmission, s, "0"); // no converter lock-up
    const std::string clutchType = t.get(kMenuTransmission, 4);
    moveUp(t, kMenuTransmission, 4, 2, 1);
    t.set(kMenuTransmission, 1, clutchType);
    t.set(kMenuTransmission, 7, "5");
    t.set(kMenuTransmission, 8, "5000");

    // Vehicle.
    t.set(kMenuVehicle, 20, t.get(kMenuVehicle, 16));
    t.set(kMenuVehicle, 19, t.get(kMenuVehicle, 15));
    t.set(kMenuVehicle, 14, t.get(kMenuVehicle, 11));
    t.set(kMenuVehicle, 13, t.get(kMenuVehicle, 10));
    moveUp(t, kMenuVehicle, 11, 5, 2);
    t.set(kMenuVehicle, 12, "0");
    t.set(kMenuVehicle, 15, ".3");
    t.set(kMenuVehicle, 16, ".3");
    t.set(kMenuVehicle, 17, "50");
    t.set(kMenuVehicle, 3, "1");
    t.set(kMenuVehicle, 4, "1");

    // Calculate Performance Conditions.
    t.set(kMenuConditions, 11, t.get(kMenuConditions, 8));
    t.set(kMenuConditions, 8, "60");
    t.set(kMenuConditions, 9, "0");
    t.set(kMenuConditions, 10, "500");
    for (int s = 12; s <= 25; ++s)
        t.set(kMenuConditions, s, s == 15 ? "2" : s == 17 ? "0" : (s == 18 || s == 22) ? "-1" : "");

    // Driving: shift RPMs and times two places up, the launch figures one.
    for (int s = 12; s >= 6; --s)
        t.set(kMenuDriving, s + 2, t.get(kMenuDriving, s));
    for (int s = 5; s >= 2; --s)
        t.set(kMenuDriving, s + 1, t.get(kMenuDriving, s));
    t.set(kMenuDriving, 6, "0");
    t.set(kMenuDriving, 2, base::fmt(t.value(kMenuDriving, 1) * 0.7, "#####0"));
    for (int s = 15; s <= 19; ++s)
        t.set(kMenuDriving, s, "");
}

OlderVehicle convertStd30(const std::vector<std::string>& lines) {
    OlderVehicle v;
    v.code = OlderFormat::Std30;
    std::vector<std::string> old(kStd30Lines);
    for (int i = 0; i < kStd30Lines; ++i)
        old[static_cast<size_t>(i)] = lineAt(lines, static_cast<size_t>(1 + i));
    fromStd30Positions(old, v.cells);
    fixUps(v.cells, v.engineComment);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 3; ++c)
            v.curve.setCell(r, c, old[static_cast<size_t>(191 + 3 * r + c)]);
    v.vehicleComment = commentOf(lines, 1 + kStd30Lines, 0, true);
    return v;
}

OlderVehicle convertDosStd22(const std::vector<std::string>& lines) {
    OlderVehicle v;
    v.code = OlderFormat::DosStd22;
    std::vector<std::string> old(kStd30Lines);
    for (const LineMap& m : kDosStd22Map)
        old[static_cast<size_t>(m.spec)] = converted(lineAt(lines, static_cast<size_t>(m.oldLine)), m.as);
    old[0].assign(1, '1'); // peak torque and HP
    fromStd30Positions(old, v.cells);
    fixUps(v.cells, v.engineComment);
    v.vehicleComment = commentOf(lines, 1 + kDosStd22Lines, kDosStd22CommentLines, false);
    v.cubicInches = CubicInchQuestion{'2', base::val(lineAt(lines, 3))};
    return v;
}

OlderVehicle convertDosPro11(const std::vector<std::string>& lines) {
    OlderVehicle v;
    v.code = OlderFormat::DosPro11;
    const size_t first = 1 + kDosPro11CommentLines;
    auto old = [&](int i) { return lineAt(lines, first + static_cast<size_t>(i)); };
    v.vehicleComment = commentOf(lines, 1, kDosPro11CommentLines, false);

    v.cells.set(spec::kMenuEngine, 0, "2"); // full power curve
    std::array<std::string, 4> weather{old(0), old(1), old(2), old(3)};
    const int standard = sim::curveRatingStandard(base::val(weather[0]), base::val(weather[1]),
                                                  base::val(weather[2]), base::val(weather[3]));
    v.cells.set(spec::kMenuEngine, 6, standard == sim::kCurveSae ? "1" : "0");
    v.storedWeather = weather;
    // A curve measured in that weather, corrected to no standard, is brought to the standard dyno's air
    // as a transferred curve is: its power divided by that weather's correction factor.
    double divisor = 1;
    if (standard == sim::kCurveUncorrected) {
        const sim::WeatherResult w =
            sim::evaluateWeather(sim::storedWeather(base::val(weather[0]), base::val(weather[1]),
                                                    base::val(weather[2]), base::val(weather[3])),
                                 sim::RatingStandard::StandardDyno);
        if (w.usable && w.correctionFactor > 0) divisor = w.correctionFactor;
    }
    // The weather also becomes the run's conditions, so the vehicle runs where it was described.
    v.cells.set(spec::kMenuConditions, 0, "1");
    for (int i = 0; i < 4; ++i)
        v.cells.set(spec::kMenuConditions, 1 + i, weather[static_cast<size_t>(i)]);

    double peakTq = 0, peakTqRpm = 0, peakHp = 0, peakHpRpm = 0;
    for (int r = 0; r < spec::kCurveRows; ++r) {
        const std::string rpm = old(kDosPro11CurveLine + 3 * r);
        std::string tq = old(kDosPro11CurveLine + 3 * r + 1);
        std::string hp = old(kDosPro11CurveLine + 3 * r + 2);
        if (divisor != 1) {
            if (!base::trim(tq).empty()) tq = base::fmt(base::val(tq) / divisor, "####.0");
            if (!base::trim(hp).empty()) hp = base::fmt(base::val(hp) / divisor, "####.0");
        }
        v.curve.setCell(r, 0, rpm);
        v.curve.setCell(r, 1, tq);
        v.curve.setCell(r, 2, hp);
        if (base::val(tq) > peakTq) {
            peakTq = base::val(tq);
            peakTqRpm = base::val(rpm);
        }
        if (base::val(hp) > peakHp) {
            peakHp = base::val(hp);
            peakHpRpm = base::val(rpm);
        }
    }
    v.cells.set(spec::kMenuEngine, 2, base::fmt(peakTq, "####0"));
    v.cells.set(spec::kMenuEngine, 3, base::fmt(peakTqRpm, "####0"));
    v.cells.set(spec::kMenuEngine, 4, base::fmt(peakHp, "####0"));
    v.cells.set(spec::kMenuEngine, 5, base::fmt(peakHpRpm, "####0"));

    for (const LineMap& m : kDosPro11Map)
        v.cells.set(m.menu, m.spec, converted(old(m.oldLine), m.as));
    v.cubicInches = CubicInchQuestion{'1', peakTq};
    return v;
}

} // namespace

std::string_view olderFormatTag(OlderFormat code) {
    switch (code) {
    case OlderFormat::Std30:
        return " (Std v3.0)";
    case OlderFormat::DosPro11:
        return " (DOS Pro v1.1)";
    case OlderFormat::DosStd22:
        return " (DOS Std v2.2)";
    case OlderFormat::None:
        break;
    }
    return " (unknown)";
}

OlderFormat recogniseOlderFormat(const std::vector<std::string>& lines) {
    const std::string first = lineAt(lines, 0);
    if (first == kStd30Magic) return OlderFormat::Std30;
    if (first == kDosPro11Magic) return OlderFormat::DosPro11;
    if (first.empty() && !lines.empty() &&
        std::all_of(kDosStd22Marks.begin(), kDosStd22Marks.end(),
                    [&](int i) { return isMark(lineAt(lines, static_cast<size_t>(i))); }))
        return OlderFormat::DosStd22;
    return OlderFormat::None;
}

std::optional<OlderVehicle> convertOlderFormat(const std::vector<std::string>& lines) {
    switch (recogniseOlderFormat(lines)) {
    case OlderFormat::Std30:
        return convertStd30(lines);
    case OlderFormat::DosPro11:
        return convertDosPro11(lines);
    case OlderFormat::DosStd22:
        return convertDosStd22(lines);
    case OlderFormat::None:
        break;
    }
    return std::nullopt;
}

std::string cubicInchQuestionText(const CubicInchQuestion& q) {
    return std::string("This Version ") + q.versionDigit +
           " vehicle file does not include an Engine Cubic Inches.\r\rEnter your estimate of the Cubic "
           "Inches "
           "or click on Cancel and the program will estimate it for you.";
}

std::string cubicInchesFromAnswer(const CubicInchQuestion& q, std::string_view answer) {
    const double t = q.peakTorque;
    const double a = base::val(answer);
    const bool taken = !base::trim(answer).empty() && a >= 0.1 * t && a <= t && a > 0;
    return base::fmt(taken ? a : std::min(0.9 * t, 650.0), "###0");
}

} // namespace lw::files
