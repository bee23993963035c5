// Shared test helpers: a scripted Prompter, temporary program folders and fixture paths.
#pragma once

#include <array>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "sim/run_results.h"
#include "spec/power_curve_table.h"

namespace lw::test {

// Answers prompts from a script, in order, and records every prompt asked. When the script runs out it
// answers with the default button (and the test can check that nothing unexpected was asked).
class ScriptedPrompter : public base::Prompter {
public:
    ScriptedPrompter() = default;
    explicit ScriptedPrompter(std::vector<base::Answer> answers)
        : m_answers(answers.begin(), answers.end()) {}
    void push(base::Answer a) { m_answers.push_back(a); }
    void pushInput(std::string text) { m_inputs.push_back(std::move(text)); }

    base::Answer ask(const base::Prompt& prompt) override;
    std::string input(const base::InputPrompt& prompt) override;

    const std::vector<base::Prompt>& asked() const { return m_asked; }
    std::vector<std::string> texts() const;
    void clear() { m_asked.clear(); }

private:
    std::deque<base::Answer> m_answers;
    std::deque<std::string> m_inputs;
    std::vector<base::Prompt> m_asked;
};

// A fresh empty folder under the system temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

std::filesystem::path fixture(const std::string& relative);
// The checkout's delivered data tree (data/).
std::filesystem::path deliveredData();

void writeText(const std::filesystem::path& path, const std::string& bytes);
std::string readText(const std::filesystem::path& path);

// The pieces of s between the separators (an empty piece where two meet; one piece more than separators).
std::vector<std::string> split(const std::string& s, char sep);

// A power-curve table from rows of RPM, torque and HP texts.
spec::PowerCurveTable curveTable(const std::vector<std::array<const char*, 3>>& rows);

// A stand-in for a finished run whose ET moves 0.01 s per degree F from 10.000 s at 60 F (60 ft 1.4 s,
// 120 MPH), so a test sees in which weather a prediction ran.
sim::RunResult temperatureRunResult(double temperatureF);

// The two carriage returns that end a line of a program message and leave a blank line after it.
inline std::string cr2() {
    return std::string(2, '\r');
}

// What a command's entry point returned and printed.
struct CommandRun {
    int code;
    std::string out, err;
};

} // namespace lw::test
