#pragma once

#include <QList>
#include <algorithm>
#include <cstdio>

// The least, the middle and the largest of a benchmark's figures (for the ratios of interleaved
// pairs: what the machine's busier and quieter moments did to them).
struct Spread {
    double min = 0, median = 0, max = 0;
};

inline Spread spreadOf(QList<double> v) {
    if (v.isEmpty())
        return {};
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {v.first(), median, v.last()};
}

// One row of the printed tables: "| what | ours | yardstick | min | median | max |", the first two
// figures the medians of the programs' own values.
inline void printRatioRow(const char* what, const char* unit, const QList<double>& ours, const QList<double>& theirs) {
    QList<double> ratios;
    for (qsizetype i = 0; i < std::min(ours.size(), theirs.size()); ++i)
        ratios.append(theirs[i] > 0 ? ours[i] / theirs[i] : 0);
    const Spread r = spreadOf(ratios);
    std::printf("| %s | %.1f %s | %.1f %s | %.2f | %.2f | %.2f |\n", what, spreadOf(ours).median, unit,
                spreadOf(theirs).median, unit, r.min, r.median, r.max);
}

inline void printRatioHeader(const char* ours, const char* theirs) {
    std::printf("| What | %s (median) | %s (median) | Ratio min | Ratio median | Ratio max |\n", ours, theirs);
    std::printf("|---|---|---|---|---|---|\n");
}
