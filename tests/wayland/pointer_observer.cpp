/*
 * Reads the observer's log file afresh on every query instead of keeping state. Events parses all
 * lines from the start, so an index into its result stays meaningful, and the queries take such an
 * index as `since`. The constructor starts the observer and waits up to 10 s for its "mapped"
 * line; it does not fail, and Mapped tells the caller whether that line came. NextPosition,
 * SettledPosition and LeftSince poll Events until their condition holds or the limit passes.
 * Positions are shifted by origin_ as they are read.
 */
#include "pointer_observer.h"

#include <fstream>
#include <sstream>

#include "polling.h"

namespace wayland_e2e {

using namespace std::chrono_literals;

PointerObserver::PointerObserver(const std::string& program, const desktop::EnvChanges& env,
                                 const std::string& logPath)
    : logPath_(logPath), child_(desktop::Child::Spawn({program}, env, logPath)) {
  desktop::PollUntil(10s, [&] { return Mapped() || !child_.Running(); });
}

bool PointerObserver::Mapped() {
  std::ifstream in(logPath_);
  std::string word;
  return in >> word && word == "mapped";
}

std::optional<desktop::Point> PointerObserver::MappedSize() {
  std::ifstream in(logPath_);
  std::string word;
  desktop::Point size;
  // The size is read from the first line, which is the "mapped" one.
  if (in >> word && word == "mapped" && in >> size.x >> size.y) return size;
  return std::nullopt;
}

std::vector<PointerEvent> PointerObserver::Events() {
  std::vector<PointerEvent> events;
  std::ifstream in(logPath_);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    PointerEvent event;
    words >> event.what;
    if (event.what == "enter" || event.what == "motion") {
      // Lines that do not parse are skipped; they can be lines the observer is still writing.
      if (!(words >> event.at.x >> event.at.y)) continue;  // a line still being written
      // With origin (0, 32), surface point (5, 7) becomes screen point (5, 39).
      event.at = {event.at.x + origin_.x, event.at.y + origin_.y};
    } else if (event.what == "button") {
      if (!(words >> event.button >> event.pressed)) continue;
    } else if (event.what != "leave") {
      continue;
    }
    events.push_back(event);
  }
  return events;
}

std::optional<desktop::Point> PointerObserver::NextPosition(std::size_t since,
                                                            std::chrono::milliseconds limit) {
  std::optional<desktop::Point> found;
  desktop::PollUntil(
      limit,
      [&] {
        const auto events = Events();
        // Each poll rescans from since and stops at the first position found.
        for (std::size_t i = since; i < events.size() && !found; ++i) {
          if (events[i].what == "enter" || events[i].what == "motion") found = events[i].at;
        }
        return found.has_value();
      },
      10ms);
  return found;
}

std::optional<desktop::Point> PointerObserver::SettledPosition(std::size_t since,
                                                               std::chrono::milliseconds limit) {
  std::optional<desktop::Point> last;
  std::size_t seen = 0;
  int quiet = 0;
  desktop::PollUntil(
      limit,
      [&] {
        const auto events = Events();
        // Done after 10 polls in a row, 20 ms apart (about 200 ms), with no new event and a
        // position known. With no position, it waits until the limit and returns nothing.
        if (events.size() == seen && last) return ++quiet >= 10;
        quiet = 0;
        seen = events.size();
        // Rescans only when the event count changed, keeping the latest position after since.
        for (std::size_t i = since; i < events.size(); ++i) {
          if (events[i].what == "enter" || events[i].what == "motion") last = events[i].at;
        }
        return false;
      },
      20ms);
  return last;
}

bool PointerObserver::LeftSince(std::size_t since, std::chrono::milliseconds limit) {
  return desktop::PollUntil(
      limit,
      [&] {
        const auto events = Events();
        for (std::size_t i = since; i < events.size(); ++i) {
          if (events[i].what == "leave") return true;
        }
        return false;
      },
      10ms);
}

std::string PointerObserver::Describe(std::size_t since) {
  std::ostringstream out;
  const auto events = Events();
  // The last few tell where the pointer went.
  const std::size_t from = events.size() > since + 16 ? events.size() - 16 : since;
  if (from > since) out << "(" << from - since << " earlier) ";
  for (std::size_t i = from; i < events.size(); ++i) {
    out << events[i].what;
    if (events[i].what == "button") out << " " << events[i].button << "/" << events[i].pressed;
    if (events[i].what == "enter" || events[i].what == "motion") out << " " << events[i].at;
    out << "; ";
  }
  return out.str();
}
}  // namespace wayland_e2e
