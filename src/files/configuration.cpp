/*
 * Reads and writes the configuration by running one field list, visitFields, over either a
 * LineFieldReader or a Writer, so both walk the same fields in the same order. parseConfiguration
 * and formatConfiguration wrap those two passes. The history helpers lift the history slots and
 * their timers out as HistoryFields, so a copy can merge them with another copy's before writing.
 */
#include "files/configuration.h"

#include "base/logical_path.h"
#include "base/text_io.h"
#include "files/config_fields.h"

namespace lw::files {

namespace {

// The one field order, shared by reading and writing so they cannot drift apart.
template <typename Io> void visitFields(Io& io, Configuration& c) {
    // Each call here is one line of the file. Inserting or moving a call shifts every later line
    // for both reading and writing, so existing files would read into the wrong fields.
    io.integer(c.graphOption);
    io.integer(c.graphStyle);
    io.text(c.reserved3);
    io.integer(c.specsChanged);
    io.text(c.reserved5);
    io.integer(c.graphFormat);
    for (auto& r : c.reserved7to9)
        io.text(r);
    io.integer(c.graphColourScheme);
    io.real(c.clutchReportStartRpm);
    io.real(c.clutchReportEndRpm);
    for (auto& p : c.printOptions)
        io.integer(p);
    for (auto& r : c.reserved18to25)
        io.text(r);
    // Each history slot takes twelve lines, so the hundred slots fill 1200 lines in a row. Their
    // timer texts come in a separate block further on.
    for (auto& h : c.history) {
        io.text(h.title);
        io.text(h.et);
        io.real(h.mph);
        io.real(h.raceLengthFt);
        io.real(h.densityAltitudeFt);
        io.real(h.dryDensityAltitudeFt);
        io.text(h.firstSplit);
        io.text(h.fileNumber);
        io.integer(h.graphMark);
        io.text(h.graphTitle);
        io.integer(h.saveMark);
        io.integer(h.graphChannelMark);
    }
    io.integer(c.engineLinkChoice);
    for (auto& f : c.engineProgramFolders)
        io.text(f);
    io.text(c.customEngineProgram);
    io.text(c.customEngineProgramTitle);
    io.integer(c.historyDisplay);
    io.integer(c.beginnerLevel);
    io.integer(c.clutchReportKind);
    io.integer(c.clutchReportWithEngine);
    for (auto& t : c.historyTimers) {
        io.text(t.timer);
        io.text(t.timerCondition);
    }
    io.integer(c.importHistoryOption);
    for (auto& s : c.graphScales)
        io.real(s);
    for (auto& o : c.textOutputOptions)
        io.integer(o);
    for (auto& w : c.weatherSettings)
        io.integer(w);
    io.text(c.manualViewerWord);
}

// The writer side of visitFields: the same calls on values it only reads.
struct Writer {
    // Its methods take non-const references only to match the reader's signatures; they copy
    // values into lines and change nothing.
    LineFieldWriter w;
    void text(std::string& s) { w.text(s); }
    void integer(int& v) { w.integer(v); }
    void real(double& v) { w.real(v); }
    void real(float& v) { w.real(v); }
};

} // namespace

int parseConfiguration(std::string_view bytes, Configuration& config) {
    LineFieldReader reader(splitFileLines(bytes));
    // Fields beyond the last line keep the values config already had, so callers pass in the
    // defaults or the current settings.
    visitFields(reader, config);
    return reader.errors();
}

std::string formatConfiguration(const Configuration& config) {
    // visitFields needs a non-const Configuration, so the writer runs over a copy to keep config
    // const.
    Configuration copy = config;
    Writer writer;
    visitFields(writer, copy);
    return base::joinCrLf(writer.w.lines());
}

HistoryFields historyFields(const Configuration& config) {
    return HistoryFields{config.history, config.historyTimers};
}

void setHistoryFields(Configuration& config, const HistoryFields& fields) {
    config.history = fields.history;
    config.historyTimers = fields.timers;
}

const HistoryFields& mergeHistory(const HistoryFields& base, const HistoryFields& mine,
                                  const HistoryFields& theirs) {
    // Returns a reference to one of the arguments, so the result must not outlive them. If theirs
    // equals base, mine is kept; otherwise theirs is returned.
    return theirs == base ? mine : theirs;
}

std::filesystem::path configurationPath(const std::filesystem::path& programFolder) {
    return base::resolve(programFolder, "lwpcnfg.kvn");
}

int readConfiguration(const std::filesystem::path& programFolder, Configuration& config) {
    auto bytes = base::readBytes(configurationPath(programFolder));
    // When no bytes come back, 0 is returned and config is left as it was.
    if (!bytes) return 0;
    return parseConfiguration(*bytes, config);
}

bool writeConfiguration(const std::filesystem::path& programFolder, const Configuration& config,
                        std::string* error) {
    return base::writeFileAtomic(configurationPath(programFolder), formatConfiguration(config), error);
}

} // namespace lw::files
