/*
 * Implements the helpers of `test_support.h`. `ScriptedPrompter` takes its answers and typed
 * inputs from two queues and records every prompt it is shown. `TempDir` owns a randomly named
 * folder under the system temporary folder. The remaining functions build paths, write and read
 * files byte for byte, split text, and make small power-curve tables and run results.
 */
#include "support/test_support.h"
#include "base/prompter.h"
#include "base/text_number.h"

#include <fstream>
#include <random>
#include <sstream>

namespace lw::test {

base::Answer ScriptedPrompter::ask(const base::Prompt& prompt) {
    m_asked.push_back(prompt);
    // Once the script is used up, each question gets the prompt's default answer.
    if (m_answers.empty()) return base::defaultAnswer(prompt);
    base::Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

std::string ScriptedPrompter::input(const base::InputPrompt& prompt) {
    // Input prompts are recorded as OkCancel prompts, so asked() and texts() list them in order
    // with the ask() questions.
    m_asked.push_back(base::Prompt{prompt.title, prompt.text, base::Buttons::OkCancel, base::Icon::None, 1});
    // With no input queued, the prompt's default text is returned as if the user accepted it.
    if (m_inputs.empty()) return prompt.defaultText;
    std::string s = m_inputs.front();
    m_inputs.pop_front();
    return s;
}

std::vector<std::string> ScriptedPrompter::texts() const {
    std::vector<std::string> out;
    for (const auto& p : m_asked)
        out.push_back(p.text);
    return out;
}

TempDir::TempDir() {
    std::random_device rd;
    // create_directory returns false when the name already exists, so a taken name simply draws
    // another random number.
    for (;;) {
        auto p = std::filesystem::temp_directory_path() / ("lwtest-" + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(p, ec)) {
            m_path = p;
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path fixture(const std::string& relative) {
    return std::filesystem::path(LW_FIXTURES_DIR) / relative;
}

std::filesystem::path deliveredData() {
    return std::filesystem::path(LW_SOURCE_DATA_DIR);
}

void writeText(const std::filesystem::path& path, const std::string& bytes) {
    // Missing parent folders are created first, so a test can write straight into a nested help or
    // data folder.
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps "\r\n" exactly as given on every platform.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

spec::PowerCurveTable curveTable(const std::vector<std::array<const char*, 3>>& rows) {
    spec::PowerCurveTable t;
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 3; ++c)
            t.setCell(static_cast<int>(r), c, rows[r][static_cast<size_t>(c)]);
    return t;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        // Each separator closes the current piece, so "a,,b" gives "a", "" and "b".
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece is always added, so "" yields one empty piece and "a," yields "a" and "".
    parts.push_back(cur);
    return parts;
}

sim::RunResult temperatureRunResult(double temperatureF) {
    sim::RunResult r;
    r.code = 9;
    r.trace.lastRow = 5;
    // ET is 10 s at 60 F and moves 0.01 s per degree. At 80 F it is 10.2 s, formatted with
    // "#####.000", and the summary copies that same text.
    r.trace.rows[5].text[sim::kColTime] = base::fmt(10 + (temperatureF - 60) * 0.01, "#####.000");
    r.summary.et = r.trace.rows[5].text[sim::kColTime];
    r.summary.sixtyFtS = 1.4;
    r.summary.mph = 120;
    // Two empty graph rows, with lastRow set to match.
    r.samples.rows.assign(2, sim::GraphRow{});
    r.samples.lastRow = 1;
    return r;
}

} // namespace lw::test
