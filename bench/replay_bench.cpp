// The replay writer: one frame of a flight's records (three moving axes, the frame, a check every
// 60 frames) with its heap allocations per frame (the count must read 0) and the bytes it adds,
// and the crash report's copy of a run a minute long, as the fatal-signal handler makes it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "allocation_count.h"
#include "app/replay_file.h"

namespace {

using namespace aloft;
namespace fs = std::filesystem;

const fs::path kFolder = fs::temp_directory_path() / "aloft-bench-replay";

void writeFrame(ReplayWriter& writer, long frame) {
  const float t = static_cast<float>(frame % 600) / 600.0f;
  writer.write(ReplayAct::Kind::Axis, "Mouse X", t);
  writer.write(ReplayAct::Kind::Axis, "Mouse Y", -t);
  writer.write(ReplayAct::Kind::Axis, "Horizontal", t * 0.5f);
  writer.frame(1.0 / 60.0);
  if (frame % 60 == 59) writer.check({0, frame, 12, 0x1234, 0x5678, 0x9abc});
}

void replayWriterFrame(benchmark::State& state) {
  fs::create_directories(kFolder);
  ReplayWriter writer;
  if (!writer.open(kFolder / "frames.replay", "bench", ReplayStart{}).empty()) {
    state.SkipWithError("the replay file cannot be written");
    return;
  }
  long frame = 0;
  for (int warm = 0; warm < 600; ++warm)
    writeFrame(writer, frame++);
  const auto bytesBefore = fs::file_size(kFolder / "frames.replay");
  const long first = frame;
  const long before = bench::threadAllocationCount();
  for (auto _ : state)
    writeFrame(writer, frame++);
  const long frames = frame - first;
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::threadAllocationCount() - before) / static_cast<double>(frames);
  writer.close();
  const auto bytes = fs::file_size(kFolder / "frames.replay") - bytesBefore;
  state.counters["bytes_per_minute"] =
      static_cast<double>(bytes) / static_cast<double>(frames) * 60.0 * 60.0;
}
BENCHMARK(replayWriterFrame)->Unit(benchmark::kNanosecond);

void crashCopyOfAMinute(benchmark::State& state) {
  fs::create_directories(kFolder);
  ReplayWriter writer;
  if (!writer.open(kFolder / "minute.replay", "bench", ReplayStart{}).empty()) {
    state.SkipWithError("the replay file cannot be written");
    return;
  }
  for (long frame = 0; frame < 60 * 60; ++frame)
    writeFrame(writer, frame);
  const fs::path copy = kFolder / "copy.replay";
  for (auto _ : state) {
    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    benchmark::DoNotOptimize(writer.writeSoFar(fd));
    ::close(fd);
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(copy));
}
BENCHMARK(crashCopyOfAMinute)->Unit(benchmark::kMicrosecond);

}  // namespace
