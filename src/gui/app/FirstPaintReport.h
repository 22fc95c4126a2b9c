#pragma once
// For measuring start-up (bench/bench_startup.cpp): when the environment
// variable ORX_EDITOR_QUIT_AFTER_FIRST_PAINT holds the CLOCK_MONOTONIC time
// of the program's start in nanoseconds, prints the time from then to now
// and the CPU the process has used, as "first_paint wall_ms=.. cpu_ms=..".
// Header only, so the bare-window baseline of the benchmark prints the same
// line the same way.
#include <time.h>

#include <QByteArray>
#include <cstdio>

namespace orx {

inline void ReportFirstPaint() {
  const QByteArray start = qgetenv("ORX_EDITOR_QUIT_AFTER_FIRST_PAINT");
  bool number = false;
  const long long startNs = start.toLongLong(&number);
  if (!number) return;
  timespec now{};
  timespec cpu{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  const double wallMs = (now.tv_sec * 1e9 + now.tv_nsec - static_cast<double>(startNs)) / 1e6;
  std::printf("first_paint wall_ms=%.3f cpu_ms=%.3f\n", wallMs, cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6);
  std::fflush(stdout);
}

}  // namespace orx
