// Deterministic mutations of a file's bytes for the fuzz harness: the same seed gives the same cases on
// every machine, so a failing case can be named by its number and run again alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lw::fuzz {

// splitmix64: small, fast and the same everywhere (the standard distributions are not).
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t next();
    // Uniform in 0..n-1 (n > 0).
    size_t below(size_t n);
    bool oneIn(size_t n) { return below(n) == 0; }

private:
    uint64_t m_state;
};

uint64_t mixSeed(uint64_t a, uint64_t b);
uint64_t hashText(const std::string& s);

// Applies one to four mutations to seed and says which, in a few words each.
std::string mutate(const std::string& seed, Rng& rng, std::vector<std::string>& applied);

} // namespace lw::fuzz
