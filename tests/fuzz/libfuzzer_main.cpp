// A libFuzzer target for one reader (LW_FUZZ_READER): libFuzzer's own mutations instead of the harness's,
// the same reader and judge. A finding is a crash, so the judge's failures abort.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/readers.h"

namespace {

struct Target {
    lw::fuzz::Workspace ws;
    std::vector<std::unique_ptr<lw::fuzz::Reader>> readers = lw::fuzz::makeReaders(ws);
    lw::fuzz::Reader* reader = nullptr;
    Target() {
        for (auto& r : readers)
            if (r->name() == LW_FUZZ_READER) reader = r.get();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Target t;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Which file of the reader the input stands for: its first byte picks one of the seeds.
    const auto& seeds = t.reader->seeds();
    const auto& seed = seeds[size > 0 ? data[0] % seeds.size() : 0];
    const lw::fuzz::Outcome out = t.reader->run(seed, bytes);
    for (const auto& f : out.failures) {
        std::fprintf(stderr, "%s: %s\n", LW_FUZZ_READER, f.c_str());
        std::abort();
    }
    return 0;
}
