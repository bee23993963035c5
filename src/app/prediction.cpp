/*
 * Connects the prediction screens to the session. The menu-8 help file supplies captions and
 * limits, and the throttle-stop one-run mode is kept in the result cell as a marker.
 * runSessionPrediction drives predict::runPrediction with a runner that calculates each column
 * through calculatePerformance and reads the column's figures from s.calc.last. Per-kind state
 * (shown text, comment, file name, file kind) is picked by small selectors that treat DialIn as
 * one kind and every other kind as throttle stop.
 */
#include "app/prediction.h"

#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "spec/list_file.h"
#include "spec/manual_pages.h"

namespace lw::app {

namespace {

using predict::Column;
using predict::PredictionKind;
namespace ps = predict::specs;

constexpr int kTs = spec::kMenuThrottleStop;

// Index into the two-element per-kind arrays: 0 for Dial In, 1 for any other kind.
size_t slot(PredictionKind kind) {
    return kind == PredictionKind::DialIn ? 0 : 1;
}

} // namespace

const spec::HelpFileLayout& predictionHelpLayout() {
    // Both prediction forms read the throttle-stop menu's help file, in the common record layout.
    static const spec::HelpFileLayout kLayout{spec::HelpScreen::Driving, "help8.txt", kTs, 0, ps::kFactor};
    return kLayout;
}

spec::ScreenMetadata predictionMetadata(const std::filesystem::path& programFolder) {
    // A missing or unreadable help file parses as no lines. setFileRead records whether it was
    // read, which later decides whether its limits apply to a request.
    const auto lines = base::readLines(base::resolve(programFolder, "\\LWPHelp\\help8.txt"));
    spec::ScreenMetadata meta =
        spec::parseHelpFile(lines.value_or(std::vector<std::string>{}), predictionHelpLayout());
    meta.setFileRead(lines.has_value());
    // When the help file has a factor row, its limits are replaced by the predict constants,
    // whatever the file gave.
    if (spec::SpecMeta* m = meta.find(ps::kFactor)) {
        m->minimum = predict::kFactorMinimum;
        m->maximum = predict::kFactorMaximum;
    }
    return meta;
}

std::string predictionSpecCaption(const spec::ScreenMetadata& meta, int method, int s) {
    const predict::ColumnCaptions c = predict::columnCaptions(method);
    // Specs 9 to 14 map to rows 0 to 5, and specs 20 to 28 map to rows 0 to 8, so they share
    // captions; for example, spec 23 takes row 3 and spec 11 takes row 2. Weather rows take their
    // caption from the method's column captions, all others from the help file.
    int row = s;
    if (s >= 9 && s <= 14) row = s - 9;
    if (s >= 20 && s <= 28) row = s - 20;
    switch (row) {
    case ps::kBarometer:
        return c.barometer;
    case ps::kMoisture:
        return c.moisture;
    case ps::kElevation:
        return c.elevation;
    default:
        return meta.at(row).name;
    }
}

std::string& shownPrediction(Session& s, PredictionKind kind) {
    return s.prediction.shown[slot(kind)];
}

std::string& kindComment(Session& s, PredictionKind kind) {
    return kind == PredictionKind::DialIn ? s.current.dialInComment : s.current.throttleStopComment;
}

std::string& kindFileName(Session& s, PredictionKind kind) {
    return kind == PredictionKind::DialIn ? s.current.dialInFile : s.current.throttleStopFile;
}

files::FileKind fileKindOf(PredictionKind kind) {
    return kind == PredictionKind::DialIn ? files::FileKind::DialIn : files::FileKind::ThrottleStop;
}

void loadThrottleStopMode(Session& s) {
    // oneRunFactor gives a factor only when the result cell holds the marker. Without one, one-run
    // mode goes off and the factor cell and current factor are left as they were.
    const auto factor = predict::oneRunFactor(s.specs.get(kTs, ps::kResult));
    s.prediction.oneRun = factor.has_value();
    if (factor) {
        s.specs.set(kTs, ps::kFactor, *factor);
        s.prediction.factor = base::val(*factor);
    }
}

void storeThrottleStopMode(Session& s) {
    s.specs.set(kTs, ps::kResult,
                s.prediction.oneRun ? predict::oneRunMarker(s.specs.get(kTs, ps::kFactor)) : std::string());
}

bool savePredictionFile(Session& s, base::Prompter& prompter, PredictionKind kind) {
    // A blank or whitespace-only name shows the blank-name message and saves nothing.
    if (base::trim(kindFileName(s, kind)).empty()) {
        prompter.message(std::string(predict::kNameBlankMessage));
        return false;
    }
    // The mode goes into the result cell before saving, so the file carries it.
    if (kind == PredictionKind::ThrottleStop) storeThrottleStopMode(s);
    return saveVehicleFile(s, prompter, fileKindOf(kind), SaveMode::SameName).ok;
}

predict::PredictionOutcome runSessionPrediction(Session& s, base::Prompter& prompter, PredictionKind kind,
                                                const PredictionRunOptions& o) {
    const int menu = predict::menuOf(kind);
    const spec::ScreenMetadata meta = predictionMetadata(s.programFolder);
    // A weather method that is not a whole number becomes -1 and is passed on as is.
    const int method = base::wholeNumber(s.specs.value(menu, ps::kWeatherMethod)).value_or(-1);

    predict::PredictionRequest request;
    request.kind = kind;
    request.oneRun = kind == PredictionKind::ThrottleStop && s.prediction.oneRun;
    request.threeDecimals = s.prefs.sw(files::kSwitchTimeStep) != 0;
    // The caption lambda captures the local meta by reference; it is used only during
    // runPrediction below, while meta is alive.
    request.caption = [&meta, method](int spec) { return predictionSpecCaption(meta, method, spec); };
    // Help-file limits are used only when the file was actually read.
    if (meta.fileRead()) request.limits = meta;
    // For each list spec whose list file can be read, the number of entries is recorded. Specs
    // with no readable list keep the request's default.
    for (int spec = 0; spec < ps::kCount; ++spec)
        if (predict::isPredictionList(spec))
            if (const auto items = spec::readListFile(s.programFolder, menu, spec))
                request.listItems[static_cast<size_t>(spec)] = static_cast<int>(items->size());

    // The runner captures the session, options and prompter by reference, so it is valid only
    // during this call. Each column runs with its own weather and wind override.
    const predict::ColumnRunner runner = [&](Column column) {
        CalcOptions c;
        c.context.caller = sim::CallerKind::Prediction;
        c.context.weatherOverride = predict::columnWeather(s.specs, menu, column);
        c.context.windOverride = predict::columnWind(s.specs, menu, column);
        // Only the run in the coming weather of a prediction the racer asked for is kept.
        c.writeHistory = !o.live && column == Column::Predicted;
        c.observer = o.observer;
        c.run = o.run;
        c.persistence = o.persistence;
        const CalcOutcome out = calculatePerformance(s, prompter, c);
        if (o.afterRun) o.afterRun();
        predict::ColumnRun r;
        r.code = out.code;
        r.cancelled = out.cancelled || (o.observer && o.observer->cancelled());
        // A negative code or a check refusal returns before s.calc.last is read. A refusal with a
        // nonnegative code is reported as kResultRefused.
        if (out.code < 0 || out.refusedByChecks) {
            if (r.code >= 0) r.code = sim::kResultRefused;
            return r;
        }
        const sim::RunResult& last = s.calc.last;
        // The ET is the time cell of the trace's last row, parsed from its text.
        r.et = base::val(last.trace.cell(last.trace.lastRow, sim::kColTime));
        r.mph = last.summary.mph;
        r.sixtyFt = last.summary.sixtyFtS;
        return r;
    };

    // In one-run mode the typed factor cell becomes the current factor before the run; a factor in
    // the outcome then replaces it.
    if (request.oneRun) s.prediction.factor = s.specs.value(kTs, ps::kFactor);
    predict::PredictionOutcome out = predict::runPrediction(s.specs, request, runner, prompter);
    if (out.factor) s.prediction.factor = out.factor;
    if (out.raceLengthChanged) s.specsChanged = true;
    // The label is cleared when there is no result, so an earlier prediction's text does not stay
    // shown.
    shownPrediction(s, kind) = out.hasResult ? out.text : std::string();
    return out;
}

} // namespace lw::app
