#include "platform/Random.h"

#include "platform/Clock.h"

#include <cstdint>
#include <cstring>

namespace {
// A 24-bit linear congruential generator with the forms run time's constants, so that a run
// draws from the same initial state every time until it is first re-seeded.
struct Generator {
    std::uint32_t state = 0x50000;

    float next() {
        state = (state * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
        return static_cast<float>(state) / 16777216.0f;
    }

    void seed(double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        const auto high = static_cast<std::uint32_t>(bits >> 32);
        const std::uint32_t mixed = ((high & 0xFFFFu) ^ (high >> 16)) << 8;
        state = ((state & 0xFF0000FFu) | mixed) & 0xFFFFFFu;
    }
};

Generator& generator() {
    static Generator g;
    return g;
}

std::function<float()>& nextHook() {
    static std::function<float()> f;
    return f;
}
std::function<void(double)>& seedHook() {
    static std::function<void(double)> f;
    return f;
}
} // namespace

float Rnd() {
    if (nextHook())
        return nextHook()();
    return generator().next();
}

void Randomize(double seed) {
    if (seedHook()) {
        seedHook()(seed);
        return;
    }
    if (nextHook())
        return;
    generator().seed(seed);
}

void Randomize() { Randomize(Clock::current().secondsSinceMidnight()); }

void RandomSeam::install(std::function<float()> next, std::function<void(double)> seed) {
    nextHook() = std::move(next);
    seedHook() = std::move(seed);
}
