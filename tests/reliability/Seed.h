#pragma once
// The seed of a randomised test: RUROZI_SEED when set (to repeat a failure),
// otherwise a fresh one. Printed either way, so a failure names its seed.
#include <QtGlobal>
#include <cstdio>
#include <random>

namespace reliability {

inline quint64 testSeed(const char* what) {
    quint64 seed = 0;
    bool ok = false;
    const QString env = qEnvironmentVariable("RUROZI_SEED");
    if (!env.isEmpty()) seed = env.toULongLong(&ok);
    if (!ok) seed = (quint64(std::random_device{}()) << 32) ^ std::random_device{}();
    std::printf("%s: seed %llu (RUROZI_SEED=%llu repeats it)\n", what, seed, seed);
    std::fflush(stdout);
    return seed;
}

} // namespace reliability
