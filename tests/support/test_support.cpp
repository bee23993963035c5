#include "support/test_support.h"

#include <fstream>
#include <random>
#include <sstream>

namespace lw::test {

app::Answer ScriptedPrompter::ask(const app::Prompt& prompt) {
    m_asked.push_back(prompt);
    if (m_answers.empty()) return app::defaultAnswer(prompt);
    app::Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

std::string ScriptedPrompter::input(const app::InputPrompt& prompt) {
    m_asked.push_back(app::Prompt{prompt.title, prompt.text, app::Buttons::OkCancel, app::Icon::None, 1});
    if (m_inputs.empty()) return prompt.defaultText;
    std::string s = m_inputs.front();
    m_inputs.pop_front();
    return s;
}

std::vector<std::string> ScriptedPrompter::texts() const {
    std::vector<std::string> out;
    for (const auto& p : m_asked) out.push_back(p.text);
    return out;
}

TempDir::TempDir() {
    std::random_device rd;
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
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path fixture(const std::string& relative) {
    return std::filesystem::path(LW_FIXTURES_DIR) / relative;
}

std::filesystem::path deliveredData() { return std::filesystem::path(LW_DATA_DIR); }

void writeText(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace lw::test
