// The readers the fuzz harness drives: each takes one (mutated) file, puts it where the program reads it
// and runs the program's own reading path on it, then judges what came out. Shared by the deterministic
// harness and the libFuzzer targets.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lw::fuzz {

// A delivered file a reader mutates, and where in the program folder the mutated copy goes (empty: the
// reader's own input file outside the program folder).
struct Seed {
    std::filesystem::path source;
    std::string target; // program-folder relative, '/' separated
};

// What a case found beyond a crash or a sanitizer report, which end the process.
struct Outcome {
    std::vector<std::string> failures; // each names its class first: "absurd success: ..."
    bool refused = false;              // the program refused the file (with its reason)
};

class Reader {
public:
    virtual ~Reader() = default;
    virtual std::string name() const = 0;
    virtual std::string summary() const = 0;
    const std::vector<Seed>& seeds() const { return m_seeds; }
    // Runs one case. The program folder is left as it was found.
    virtual Outcome run(const Seed& seed, const std::string& bytes) = 0;

protected:
    std::vector<Seed> m_seeds;
};

// A program folder filled from the delivered data, removed at the end.
class Workspace {
public:
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    const std::filesystem::path& home() const { return m_home; }
    const std::filesystem::path& root() const { return m_root; }
    // Writes bytes to the target (or to the reader's input file) and returns its path.
    std::filesystem::path place(const Seed& seed, const std::string& bytes) const;
    // Puts the seed's original back.
    void restore(const Seed& seed) const;

private:
    std::filesystem::path m_root;
    std::filesystem::path m_home;
};

// Every reader, in the order the harness runs them: cells, calc, startup, help, list, logger, transfer,
// calculators, clutch arms, prediction files, chain ranges.
std::vector<std::unique_ptr<Reader>> makeReaders(const Workspace& ws);

} // namespace lw::fuzz
