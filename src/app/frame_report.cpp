/*
 * Turns the frame costs gathered over a run into one line of JSON. jsonLine hands percentiles a
 * getter for each figure; percentiles copies that figure out of every frame and sorts the copy, so
 * the stored frames keep their order and each figure is ranked on its own.
 */
#include "app/frame_report.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace aloft {

namespace {

// Nearest-rank percentiles and the maximum of one figure over every frame.
template <class Field>
nlohmann::ordered_json percentiles(const std::vector<FrameCosts>& frames, Field field) {
  std::vector<double> values;
  values.reserve(frames.size());
  for (const FrameCosts& f : frames)
    values.push_back(static_cast<double>(field(f)));
  std::sort(values.begin(), values.end());
  auto at = [&values](double p) {
    // A run without frames reports 0; this must come before the clamp, whose upper bound would
    // otherwise lie below its lower one.
    if (values.empty()) return 0.0;
    // The rank counts from 1, hence the - 1 below: with 10 frames p95 gives ceil(9.5) = 10, index
    // 9, the slowest frame.
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
  };
  // Milliseconds to the microsecond; counts as whole numbers.
  auto rounded = [](double v) -> nlohmann::ordered_json {
    // The getter's return type picks the branch at compile time: size_t counts stay integers,
    // doubles keep three decimals (16.66667 becomes 16.667).
    if constexpr (std::is_integral_v<decltype(std::declval<Field>()(FrameCosts{}))>)
      return static_cast<std::int64_t>(std::llround(v));
    else
      return std::round(v * 1000.0) / 1000.0;
  };
  return {{"p50", rounded(at(0.50))},
          {"p95", rounded(at(0.95))},
          {"p99", rounded(at(0.99))},
          {"max", rounded(values.empty() ? 0.0 : values.back())}};
}

}  // namespace

std::string FrameReport::jsonLine(const std::string& scene, const std::string& outcome) const {
  // A start-up time never set is held as -1 and comes out as 0.
  const nlohmann::ordered_json report = {
      {"scene", scene},
      {"frames", frames_.size()},
      {"outcome", outcome},
      {"frame_ms", percentiles(frames_, [](const FrameCosts& f) { return f.totalMs; })},
      {"simulation_ms", percentiles(frames_, [](const FrameCosts& f) { return f.simulationMs; })},
      {"rendering_ms", percentiles(frames_, [](const FrameCosts& f) { return f.renderMs; })},
      {"ui_ms", percentiles(frames_, [](const FrameCosts& f) { return f.uiMs; })},
      {"audio_ms", percentiles(frames_, [](const FrameCosts& f) { return f.audioMs; })},
      {"draws", percentiles(frames_, [](const FrameCosts& f) { return f.draws; })},
      {"triangles", percentiles(frames_, [](const FrameCosts& f) { return f.triangles; })},
      {"ui_draws", percentiles(frames_, [](const FrameCosts& f) { return f.uiDraws; })},
      {"startup_ms", std::round(std::max(startupMs_, 0.0) * 10.0) / 10.0},
  };
  return nlohmann::ordered_json{{"benchmark", report}}.dump();
}

}  // namespace aloft
