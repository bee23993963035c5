/*
 * Estimates a vehicle's weight from a table of stock weights read from a text file.
 * parseVehicleWeights skips the header and reads fixed seven-line records, and the make, model and
 * body lists collect distinct values in file order for cascading choices. estimateVehicleWeight
 * finds the matching records that bracket the query's year, interpolates the base and extra
 * weights by year, adds fuel and added weight, rounds to ten pounds and describes how close the
 * match was.
 */
#include "calc/vehicle_weight.h"

#include <algorithm>

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"

namespace lw::calc {

const char* const kVehicleWeightIntro =
    "This screen ESTIMATES a vehicle weight based on stock shipping weights of popular drag racing cars.  "
    "You are more accurate to weigh your particular car.";

namespace {

// Eight header lines come first; each record after them is seven lines: two-digit year, make,
// model, body, then base, automatic and convertible weights. A trailing partial record is ignored.
constexpr size_t kHeaderLines = 8;
constexpr size_t kRecordLines = 7;

// Keeps first-seen order, so each list follows the file.
void addDistinct(std::vector<std::string>& list, const std::string& s) {
    if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
}

// An lb of -1 marks that neither record has the extra.
struct Extra {
    double lb = 0;
    std::string noteWord; // empty: no note
};

// An extra weight from the records that bracket the year. Both having it interpolates by year like the
// base weight; only one having it takes its value and says it may not have been offered.
Extra extraFrom(const VehicleRecord* earlier, const VehicleRecord* later, double VehicleRecord::*field,
                double fraction) {
    // A negative stored weight means a record lacks the extra. With both having it, 120 and 160 at
    // fraction 0.25 give 130; a single record that has it gives its own value with no note.
    const bool e = earlier && earlier->*field >= 0;
    const bool l = later && later->*field >= 0;
    const bool eMissing = earlier && !e;
    const bool lMissing = later && !l;
    if ((e || l) && !eMissing && !lMissing) {
        if (e && l) return {earlier->*field + fraction * (later->*field - earlier->*field), ""};
        return {e ? earlier->*field : later->*field, ""};
    }
    // One bracketing record has the extra and the other lacks it: that record's value is used,
    // with a note that it may not have been offered.
    if (e || l) return {e ? earlier->*field : later->*field, "may not have been "};
    return {-1, "probably was not "};
}

} // namespace

std::vector<VehicleRecord> parseVehicleWeights(const std::vector<std::string>& lines) {
    std::vector<VehicleRecord> out;
    for (size_t i = kHeaderLines; i + kRecordLines <= lines.size(); i += kRecordLines) {
        VehicleRecord r;
        const auto yy = base::wholeNumber(base::val(lines[i]));
        // A year that is no count (a damaged line) can match no query; the record is left out.
        if (!yy || *yy < 0 || *yy > 99) continue;
        r.year = *yy + (*yy < 40 ? 2000 : 1900);
        r.make = base::trim(lines[i + 1]);
        r.model = base::trim(lines[i + 2]);
        r.body = base::trim(lines[i + 3]);
        r.baseLb = base::val(lines[i + 4]);
        r.automaticLb = base::val(lines[i + 5]);
        r.convertibleLb = base::val(lines[i + 6]);
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<VehicleRecord> readVehicleWeights(const std::filesystem::path& programFolder) {
    // A file that cannot be read gives an empty list, so every later lookup finds nothing.
    const auto lines = base::readLines(base::resolve(programFolder, "\\lwpexmp\\vehweight.txt"));
    if (!lines) return {};
    return parseVehicleWeights(*lines);
}

std::vector<std::string> vehicleMakes(const std::vector<VehicleRecord>& records) {
    std::vector<std::string> out;
    for (const auto& r : records)
        addDistinct(out, r.make);
    return out;
}

std::vector<std::string> vehicleModels(const std::vector<VehicleRecord>& records, const std::string& make) {
    std::vector<std::string> out;
    for (const auto& r : records)
        if (r.make == make) addDistinct(out, r.model);
    return out;
}

std::vector<std::string> vehicleBodies(const std::vector<VehicleRecord>& records, const std::string& make,
                                       const std::string& model) {
    std::vector<std::string> out;
    for (const auto& r : records)
        if (r.make == make && r.model == model) addDistinct(out, r.body);
    return out;
}

WeightEstimate estimateVehicleWeight(const std::vector<VehicleRecord>& records, const WeightQuery& q) {
    const VehicleRecord* earlier = nullptr;
    const VehicleRecord* later = nullptr;
    for (const auto& r : records) {
        // Make and body must match exactly, but the model only needs to contain the query's text.
        // later is the nearest record at or after the year (the last of equal years wins); earlier
        // is the nearest before it (the first of equal years wins).
        if (r.make != q.make || r.model.find(q.model) == std::string::npos || r.body != q.body) continue;
        if (r.year >= q.year) {
            if (!later || r.year <= later->year) later = &r;
        } else if (!earlier || r.year > earlier->year) {
            earlier = &r;
        }
    }
    WeightEstimate est;
    if (!earlier && !later) {
        est.description = "No close match was found.";
        return est;
    }
    double base = 0;
    Extra automatic, convertible;
    std::string intro;
    // Runs when the year is bracketed or matched exactly. With no earlier record, ey and eb are 0,
    // so fraction is q.year / later->year = 1 and the base is the later record's. Example: 1968 at
    // 3200 and 1972 at 3400, queried for 1970, give fraction 0.5 and base 3300.
    if ((earlier && later) || (later && later->year == q.year)) {
        const double ey = earlier ? earlier->year : 0, eb = earlier ? earlier->baseLb : 0;
        const double fraction = (q.year - ey) / (later->year - ey);
        base = eb + fraction * (later->baseLb - eb);
        automatic = extraFrom(earlier, later, &VehicleRecord::automaticLb, fraction);
        convertible = extraFrom(earlier, later, &VehicleRecord::convertibleLb, fraction);
    } else {
        // A record on one side only: its figures are used as they are, and the description names
        // that record.
        const VehicleRecord* r = earlier ? earlier : later;
        base = r->baseLb;
        automatic = extraFrom(r, nullptr, &VehicleRecord::automaticLb, 0);
        convertible = extraFrom(r, nullptr, &VehicleRecord::convertibleLb, 0);
        intro = "Estimated weight is based on the closest match found: " +
                base::str(static_cast<double>(r->year)) + " " + r->make + " " + r->model + " " + r->body;
    }
    // An extra not asked for adds nothing; the automatic note is still kept, while the convertible
    // note is dropped.
    if (!q.automatic) automatic.lb = 0;
    if (!q.convertible) {
        convertible.lb = 0;
        convertible.noteWord.clear();
    }
    std::vector<std::string> notes;
    if (!automatic.noteWord.empty())
        notes.push_back("This vehicle " + automatic.noteWord + "available with an automatic.");
    if (!convertible.noteWord.empty())
        notes.push_back("This vehicle " + convertible.noteWord + "available as a convertible.");
    // With no closest-match intro, any note turns the text into a relatively good match.
    if (intro.empty())
        intro = std::string("A ") + (notes.empty() ? "" : "relatively ") + "good match was found.";
    est.description = intro;
    if (!notes.empty()) {
        est.description += "  Note: " + notes[0];
        for (size_t i = 1; i < notes.size(); ++i)
            est.description += "  " + notes[i];
    }
    // An extra the car was not offered with adds nothing; the note says so.
    const double weight = base + std::max(automatic.lb, 0.0) + std::max(convertible.lb, 0.0) +
                          5.9976 * (q.fuelGallons - 5) + q.addedLb;
    // Rounded to the nearest ten: 3304.9 gives 3300, 3305 gives 3310.
    est.weightLb = base::Int(weight / 10 + 0.5) * 10;
    return est;
}

} // namespace lw::calc
