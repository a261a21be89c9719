#pragma once
// Clicks scripted by path (the command line's --click, tests, the autopilot). Each click waits
// until its object exists, is active and its button interactable, and no full-screen advert covers
// the game, then is pressed through PointerDispatch::press, as a pointer click is; the next click
// waits for the one before it. A full-screen advert whose countdown has run out is closed by a
// waiting click (in a window no one else would close it).

#include <deque>
#include <string>

namespace aloft {

class World;

class ClickQueue {
 public:
  void push(std::string path) { pending_.push_back(std::move(path)); }
  bool empty() const { return pending_.empty(); }
  std::size_t size() const { return pending_.size(); }
  // Performs the next click if its button is ready; returns whether a click happened.
  bool poll(World& world);

 private:
  std::deque<std::string> pending_;
};

}  // namespace aloft
