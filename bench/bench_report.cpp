// Figures of the benchmark runs and the table that sums them up.
#include "bench/bench_report.h"

#include <algorithm>
#include <cstdio>

namespace bench {
namespace {

// NaN prints as "-". Anything else is fixed-point with the given decimals: (12.345, 1) gives
// "12.3".
std::string Format(double value, int decimals) {
  if (std::isnan(value)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

// Builds one Metric per Figure, reading the member named by the figure's pointer from every run in
// order. Index i of game and of reference therefore comes from the i-th run of each side.
std::vector<Metric> PairRuns(std::initializer_list<Figure> figures,
                             const std::vector<RunFigures>& game,
                             const std::vector<RunFigures>& reference) {
  std::vector<Metric> metrics;
  for (const Figure& figure : figures) {
    Metric metric{figure.name, {}, {}};
    for (const RunFigures& run : game) metric.game.push_back(run.*figure.field);
    for (const RunFigures& run : reference) metric.reference.push_back(run.*figure.field);
    metrics.push_back(metric);
  }
  return metrics;
}

// Pools every click of every run into one list per side. MedianRatio then pairs clicks by position
// across the pooled lists.
Metric PoolClicks(const std::vector<RunFigures>& game, const std::vector<RunFigures>& reference) {
  Metric clicks{"click to message box (ms)", {}, {}};
  for (const RunFigures& run : game) {
    clicks.game.insert(clicks.game.end(), run.clickMs.begin(), run.clickMs.end());
  }
  for (const RunFigures& run : reference) {
    clicks.reference.insert(clicks.reference.end(), run.clickMs.begin(), run.clickMs.end());
  }
  return clicks;
}

// Works on a copy, so the caller's order survives the sort. NaN values are dropped first, and an
// empty result yields kMissing. Even counts average the middle pair: {4, 1, 3, 2} gives 2.5.
double Median(std::vector<double> values) {
  std::erase_if(values, [](double v) { return std::isnan(v); });
  if (values.empty()) return kMissing;
  std::sort(values.begin(), values.end());
  size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

double MedianRatio(const Metric& metric) {
  std::vector<double> ratios;
  // Pairing stops at the shorter list. A pair with NaN on either side or a zero reference is
  // skipped.
  for (size_t i = 0; i < metric.game.size() && i < metric.reference.size(); ++i) {
    double game = metric.game[i], reference = metric.reference[i];
    if (!std::isnan(game) && !std::isnan(reference) && reference != 0) {
      ratios.push_back(game / reference);
    }
  }
  // Returns the median of the per-pair ratios, not the ratio of the medians: game {10, 30} against
  // reference {5, 10} gives 2.5, where 20 / 7.5 would be about 2.67.
  return Median(ratios);
}

void PrintRun(const char* who, int index, const RunFigures& figures) {
  // Run numbers print from 1. Widths keep the columns of successive runs aligned.
  std::printf(
      "  run %d %-9s trap %7s ms (cpu %6s)  painted %7s ms  idle cpu %5s ms"
      "  wake-ups %4s  rss %6s KiB",
      index + 1, who, Format(figures.trapMs, 1).c_str(), Format(figures.trapCpuMs, 1).c_str(),
      Format(figures.paintedMs, 1).c_str(), Format(figures.idleCpuMs, 2).c_str(),
      Format(figures.idleSwitches, 0).c_str(), Format(figures.rssKb, 0).c_str());
  // Click latencies are appended only when the run measured any.
  if (!figures.clickMs.empty()) {
    std::printf("  click-to-box");
    for (double ms : figures.clickMs) std::printf(" %s", Format(ms, 1).c_str());
    std::printf(" ms");
  }
  std::printf("\n");
  // Flushed after each run so progress shows at once when stdout is a pipe or a file.
  std::fflush(stdout);
}

void PrintRunRatios(const char* who, int index, const RunFigures& game,
                    const RunFigures& reference) {
  // Uses the same guard as MedianRatio: NaN on either side or a zero reference gives kMissing.
  const auto ratio = [](double g, double r) {
    return std::isnan(g) || std::isnan(r) || r == 0 ? kMissing : g / r;
  };
  std::printf("  run %d %-9s trap %5s  cpu to trap %5s  rss %5s   (game/reference)\n", index + 1,
              who, Format(ratio(game.trapMs, reference.trapMs), 2).c_str(),
              Format(ratio(game.trapCpuMs, reference.trapCpuMs), 2).c_str(),
              Format(ratio(game.rssKb, reference.rssKb), 2).c_str());
  std::fflush(stdout);
}

void PrintTable(const std::string& title, const std::vector<Metric>& metrics,
                const Columns& columns) {
  std::printf("\n%s\n", title.c_str());
  // Header labels come from columns, with the same widths as the rows below.
  std::printf("  %-34s %14s %14s %12s\n", "metric", columns.game, columns.reference, columns.ratio);
  for (const Metric& metric : metrics) {
    // Each row shows both sides' medians to one decimal and the median of their paired ratios to
    // two.
    std::printf("  %-34s %14s %14s %12s\n", metric.name.c_str(),
                Format(Median(metric.game), 1).c_str(), Format(Median(metric.reference), 1).c_str(),
                Format(MedianRatio(metric), 2).c_str());
  }
  std::fflush(stdout);
}

}  // namespace bench
