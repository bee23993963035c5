// The engine program's transfer file (ENGCURVE.KVN): a power curve handed over with the engine size and
// the weather it was measured in. Reading, the plausibility check, the choice of at most 14 rows and the
// conversion into the Engine menu's cells and power-curve table.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/prompter.h"
#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::link {

inline constexpr std::string_view kTransferFile = "ENGCURVE.KVN";
// A transfer file larger than any curve's is refused before reading.
constexpr size_t kMaxTransferBytes = 1u << 20;
constexpr int kMaxTransferRows = 20;

struct TransferRow {
    std::string rpm; // as written
    double torque = 0;
    double hp = 0;
};

struct TransferFile {
    std::string windowTitle;            // the engine program's window, to activate it again
    std::string displacement;           // cubic inches, as written
    std::array<std::string, 4> weather; // barometer, temperature, dew point, elevation
    std::vector<TransferRow> rows;      // up to 20, as read; reading stops at the end of the file
};

// Items separated by commas or line breaks; a quoted item keeps its commas. A file that ends early
// leaves the later items empty.
TransferFile parseTransferFile(std::string_view bytes);

struct TransferSummary {
    int lastRow = -1; // L: rows with an RPM above 0, less one
    double peakHp = 0, peakHpRpm = 0;
    int peakHpRow = 0;
    double peakTorque = 0, peakTorqueRpm = 0;
    int peakTorqueRow = 0;
    int standard = 0;      // 0 corrected to no standard, 1 standard dyno, 2 SAE
    double correction = 1; // the power correction factor of the file's weather
};
TransferSummary summarise(const TransferFile& f);

inline constexpr std::string_view kUnusableCurveText =
    "Power Curve not in correct format or too unusual to be used by program.";
// True when the curve makes no sense: no engine size, no peaks, a peak below 500 RPM, one peak under a
// tenth of the other.
bool unusable(const TransferFile& f, const TransferSummary& s);
// "Summary of Power Curve": the question before the curve replaces the current one.
base::Prompt summaryPrompt(const TransferFile& f, const TransferSummary& s);
std::string_view standardText(int standard);

// The rows that go into the 14-row table, in file order.
std::vector<int> chooseRows(const TransferFile& f, const TransferSummary& s);

// Empties the table, fills it from the chosen rows (torque and HP brought to the standard dyno's air when
// the curve is corrected to no standard), and sets the engine size, the rating standard and the full-curve
// method, breaking any example link.
void applyTransfer(const TransferFile& f, const TransferSummary& s, spec::SpecTable& specs,
                   spec::PowerCurveTable& curve);

} // namespace lw::link
