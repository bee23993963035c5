// What one run leaves behind: the event table as the results screen shows it (with the numbers behind
// each cell), the headline results, the time-sampled graph table and the run's result code. Every later
// reader (results screen, graphs, history, match search, predictions, chains) takes its figures from here.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace lw::sim {

// Result codes besides the index of the finish row.
constexpr int kResultRefused = -1;      // refused, cancelled, rolled back or no longer finite
constexpr int kResultEngineFailed = -5; // the engine could not be evaluated

// Event table: rows 0..100; the screens show rows up to kTraceDisplayRows, but the run keeps every row
// it records and always stores its finish row at the result-code index.
constexpr int kTraceRows = 101;
constexpr int kTraceLastRow = kTraceRows - 1;
constexpr int kTraceDisplayRows = 40;
constexpr int kTraceColumns = 14;

enum TraceColumn : int {
    kColGear = 0,
    kColTime = 1,
    kColMph = 2,
    kColAccelG = 3,
    kColFeet = 4,
    kColClutchRpm = 5,
    kColEngineRpm = 6,
    kColTorqueMult = 7,
    kColClutchSlip = 8,
    kColEngineHp = 9,
    kColThrottle = 10,
    kColTireSlip = 11,
    kColTractionWt = 12,
    kColSteeringWt = 13,
};

// One recorded row: the texts exactly as shown and the numbers they were formatted from.
// values[kColGear] is the gear number (the old gear on a shift row, 0 on the rollout row);
// values[kColFeet] is always in feet, even when the text shows miles.
struct TraceRow {
    std::array<std::string, kTraceColumns> text;
    std::array<double, kTraceColumns> values{};
    bool written = false;
};

struct RunTrace {
    std::array<TraceRow, kTraceRows> rows;
    int lastRow = 0; // index of the last row recorded (the finish row after a finished run)

    const std::string& cell(int row, int column) const {
        return rows[static_cast<size_t>(row)].text[static_cast<size_t>(column)];
    }
    double value(int row, int column) const {
        return rows[static_cast<size_t>(row)].values[static_cast<size_t>(column)];
    }
};

// Formatting of the trace's cells; the run and the readers must agree on them.
struct TraceFormat {
    bool extraDecimals = false; // preference switch 3
    bool feetInMiles = false;   // the mile-based race lengths (conditions codes 2, 3, 4)
};
const char* timePattern(bool extraDecimals); // "#####.00" / "#####.000"
const char* mphPattern(bool extraDecimals);  // "#####.0" / "#####.00"
// The history and batch-file form of a time ("####.00" / "####.000").
const char* shortTimePattern(bool extraDecimals);

// Fills row.text[1..13] from row.values with the column formats; column 0 and the spin mark are the
// caller's (gearText, shiftLabel).
void formatTraceCells(TraceRow& row, const TraceFormat& format, bool tiresSpinning);
std::string gearText(int gear);                   // " 1"
std::string shiftLabel(int oldGear, int newGear); // " 1-2"
constexpr const char* kRolloutLabel = "RO";

// Standard mark slots in the order the run fills them (60 ft, 1/8, 330, 1000) plus the finish.
struct MarkResult {
    double distanceFt = 0;
    double timeS = 0;
    double mph = 0;
    bool reached = false;
};
enum MarkSlot : int { kMark60 = 0, kMarkEighth = 1, kMark330 = 2, kMark1000 = 3 };

// Headline figures. Minimum RPM and its gear are separate; packedMinimumRpm() gives the packed number
// the notes read.
struct RunSummary {
    int resultCode = 0;
    std::string et; // text of the finish row's time cell
    double etS = 0; // the number behind that text
    double mph = 0; // trap speed / 1.467, or the finish row's MPH without a trap
    double trapSpeedFtPerS = 0;
    double trapEntrySpeedFtPerS = 0;
    double finishSpeedFtPerS = 0;
    double sixtyFtS = 0; // time of the first mark slot
    std::array<MarkResult, 4> marks{};

    bool hasSpecialTimer = false;
    double specialTimerS = 0;
    std::string specialTimerDefinition; // Conditions spec 39 as the run read it

    double raceLengthFt = 1320;
    double pressureAltitudeFt = 0;
    double dryPressureAltitudeFt = 0;
    double densityAltitudeFt = 0;
    double dryDensityAltitudeFt = 0;
    double relativeAirDensity = 0;
    double correctionFactor = 1;

    double earlyRpm = 0;        // Int(engine RPM) 0.3 s after launch
    double minimumRpm = 100000; // lowest engine RPM after 0.05 s
    int minimumRpmGear = 0;     // the gear it happened in
    double totalClutchSlipS = 0;
    double totalTireSpinS = 0;
    double totalTractionLimitedS = 0;
    std::array<double, 8> shiftDurationS{}; // per gear 1..7, index 0 unused

    double finishRpmForMatch = 0; // driveshaft or axle RPM at the finish
    double launchRpm = 0;         // engine RPM the first time the vehicle moves

    bool converter = false; // launch device: true torque converter, false clutch
    double weightLb = 0;    // Body/Axle spec 0 as a number
    std::string weightText; // Body/Axle spec 0 as written
    double peakHp = 0;      // corrected curve
    double rpmAtPeakHp = 0;
    double peakTorque = 0;
    double rpmAtPeakTorque = 0;
    double endRpm = 0;
    int graphSampleRate = 20;
    bool extraDecimals = false;
    bool clutchLimitStop = false; // the clutch model's stop signal during the match search
    std::string summaryLine;      // "ET: ...    MPH: ..." for graph titles

    double packedMinimumRpm() const { return minimumRpm + (minimumRpmGear + 1) * 10000.0; }
};

// Graph samples: rows 0..lastRow valid (lastRow 1..308), columns 0..22 (22 unused).
constexpr int kGraphColumns = 23;
constexpr int kGraphMaxRow = 308;
using GraphRow = std::array<double, kGraphColumns>;
struct GraphSamples {
    std::vector<GraphRow> rows; // rows[0] is the spare first row
    int lastRow = 0;            // count of samples minus 1, limited to 0..308
};

// A spec value the run wants written back (match converter fix, chain value, clutch switch, duplicate
// curve RPM); the driver applies them after the run, in order.
struct SpecEdit {
    int cell = -1;        // global SpecTable index, or -1 for a power-curve table cell
    int curveRow = -1;    // 0..13
    int curveColumn = -1; // 0 RPM, 1 torque, 2 HP
    std::string text;
};

// A message the run raised (converter check and the like); the driver shows it or logs it in batch mode.
struct RunMessage {
    std::string title;
    std::string text;
};

// Progress and cancel for one run; parallel callers pass none.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void progress(double fractionOfRace) { (void)fractionOfRace; }
    virtual void markReached(double distanceFt) { (void)distanceFt; }
    virtual bool cancelled() const { return false; }
};

struct RunResult {
    int code = kResultRefused;
    RunTrace trace;
    RunSummary summary;
    GraphSamples samples;
    std::vector<SpecEdit> edits;
    std::vector<RunMessage> messages;
    bool cancelled = false;  // ended by the user's Cancel: the caller keeps everything as it was
    bool rolledBack = false; // ended because the car rolled back past the start line
    // Where a car that rolled back had been: a stall after it moved off and shifted is another fault than
    // too little thrust at the start.
    struct RollBack {
        int gear = 1;          // the gear it was in (1 until its first shift is done)
        bool shifting = false; // a shift was under way
        double farthestFt = 0; // the farthest it got
    } rollBack;

    bool finished() const { return code > 0; }
};

// The marks a time slip shows, in increasing distance, ending with the finish: the summary's mark slots
// when the run filled them, else the trace rows recorded exactly at those distances. Marks at or beyond
// the race length are left out (the finish stands for them).
std::vector<MarkResult> timeSlipMarks(const RunResult& run);

// The history summary line: "ET: 10.50    MPH: 128.30    60 ft: 1.45    Ft: 1320    Dens Alt:  1234
// Dry Dens Alt: 1100" (blanks from the number-to-text conversion kept as they are).
std::string summaryLine(const std::string& etText, double mph, const std::string& sixtyFtText,
                        double raceLengthFt, double densityAltitudeFt, double dryDensityAltitudeFt);

} // namespace lw::sim
