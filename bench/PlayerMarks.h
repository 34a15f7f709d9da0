#pragma once

// The two lines that a player under bench_firstframe prints: when the player is started, and
// where its video shows.
#include <QWidget>
#include <cstdio>
#include <time.h>

// "start <ns>": the monotonic clock right before the player is started.
inline void printStart() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    std::printf("start %lld\n", static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec);
    std::fflush(stdout);
}

// "video <window> <x> <y> <w> <h>": the X window of the video's top-level window and where in it
// the video shows.
inline void printVideo(const QWidget* video) {
    const QPoint at = video->mapTo(video->window(), QPoint(0, 0));
    std::printf("video %llu %d %d %d %d\n", static_cast<unsigned long long>(video->window()->winId()), at.x(), at.y(),
                video->width(), video->height());
    std::fflush(stdout);
}
