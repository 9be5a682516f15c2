// Xrm's matching, for a resource of two levels: each specifier is split into components with the
// binding before each (tight '.', loose '*'), lined up against Xft and dpi, and ranked level by
// level: a component matching the level over one that skips it, name over class over '?', tight
// over loose.
#include "platform/x11/xft_dpi.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace zelkoria::x11 {
namespace {

struct Component {
  bool loose;  // '*' before it: any number of levels may be skipped first
  std::string_view text;
};

struct Level {
  std::string_view name, className;
};
constexpr std::array<Level, 2> kQuery{{{"Xft", "Xft"}, {"dpi", "Dpi"}}};

// How one level was met: skipped (0), or by '?' (1), class (2) or name (3), then the binding.
struct LevelRank {
  int match = 0;
  bool tight = false;
  auto operator<=>(const LevelRank&) const = default;
};
using Rank = std::array<LevelRank, kQuery.size()>;

std::vector<Component> Split(std::string_view specifier) {
  std::vector<Component> components;
  bool loose = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= specifier.size(); ++i) {
    const bool end = i == specifier.size();
    if (!end && specifier[i] != '.' && specifier[i] != '*') continue;
    if (i > start) components.push_back({loose, specifier.substr(start, i - start)});
    if (i > start || end) loose = false;
    if (!end && specifier[i] == '*') loose = true;
    start = i + 1;
  }
  return components;
}

int MatchOf(std::string_view text, const Level& level) {
  if (text == level.name) return 3;
  if (text == level.className) return 2;
  return text == "?" ? 1 : 0;
}

// The rank of a specifier against the query, when it matches it at all.
std::optional<Rank> RankOf(std::string_view specifier) {
  const std::vector<Component> components = Split(specifier);
  if (components.empty() || components.size() > kQuery.size()) return std::nullopt;
  Rank rank{};
  // Components fill the last levels; the levels before the first are skipped, which only a
  // loose binding allows. With two levels nothing else can be skipped.
  const std::size_t first = kQuery.size() - components.size();
  if (first > 0 && !components.front().loose) return std::nullopt;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const int match = MatchOf(components[i].text, kQuery[first + i]);
    if (match == 0) return std::nullopt;
    rank[first + i] = {match, !components[i].loose};
  }
  return rank;
}

std::string_view Trim(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") + 1 - begin);
}

}  // namespace

std::optional<double> XftDpiResource(std::string_view resources) {
  std::optional<Rank> best;
  std::optional<double> dpi;
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    const std::string_view line = resources.substr(0, end);
    resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
    const std::string_view entry = Trim(line);
    const std::size_t colon = entry.find(':');
    if (entry.empty() || entry.front() == '!' || entry.front() == '#' ||
        colon == std::string_view::npos) {
      continue;
    }
    const std::optional<Rank> rank = RankOf(Trim(entry.substr(0, colon)));
    if (!rank || (best && *rank < *best)) continue;
    const std::string value(Trim(entry.substr(colon + 1)));
    char* parsed = nullptr;
    const double read = std::strtod(value.c_str(), &parsed);
    best = rank;  // the best entry decides, even when its value is no number
    dpi = parsed != value.c_str() && read > 0 ? std::optional<double>(read) : std::nullopt;
  }
  return dpi;
}

}  // namespace zelkoria::x11
