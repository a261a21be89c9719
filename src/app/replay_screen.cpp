/*
 * Builds the replay's control layer as scene objects, sizes it for the window and turns pointer
 * events into camera moves, time line jumps and key presses. show() must come first: it creates
 * the objects and fills the handles that update() places and pointer() tests against a fresh
 * layout. A pointer going down is entered in held_ with what it landed on, and that choice governs
 * its moves and its release. A button let go inside its rect runs its click list, which queues a
 * key in the world's ReplayButtonPresses service until takePresses() empties it.
 */
#include "app/replay_screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/world.h"
#include "platform/frame/frame_snapshot.h"
#include "platform/input/input_devices.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/key_hint.h"
#include "platform/ui/pointer_dispatch.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_scaling.h"

namespace aloft {

namespace {

// Canvas units unless said otherwise.
constexpr int kSortOrder = 1000;     // over every canvas a scene has
constexpr float kButtonHeight = 96;  // 48 device-independent pixels at the smallest scale
constexpr float kNarrowest = 100;
constexpr float kGap = 10;
constexpr float kPad = 12;
constexpr float kEdge = 16;  // from the window's edges
constexpr float kWidest = 1400;
constexpr float kLabelFont = 22;
constexpr float kTimeFont = 26;
constexpr float kCaptionFont = 20;
constexpr float kTrackHeight = 18;
constexpr float kKnob = 40;
// Shares of a line a letter is wide, a little over the typeface's own, so labels never crowd.
constexpr float kBoldLetter = 0.68f;
constexpr float kLetter = 0.5f;
// The zoom factor is this to the power of the notches: two notches away from the player give 0.77,
// nearer, and one towards gives 1.14.
constexpr float kZoomPerNotch = 0.88f;

const glm::vec4 kPanelColour{0.04f, 0.06f, 0.09f, 0.85f};
const glm::vec4 kButtonColour{0.17f, 0.21f, 0.29f, 0.95f};
const glm::vec4 kOnColour{0.2f, 0.5f, 0.8f, 0.95f};  // the camera button while the camera is free
const glm::vec4 kTrackColour{1.0f, 1.0f, 1.0f, 0.28f};
const glm::vec4 kPlayedColour{0.35f, 0.75f, 1.0f, 1.0f};

struct ButtonSpec {
  const char* name;
  const char* label;
  ReplayKey key;
};
// In reading order; the speed between Slower and Faster.
constexpr ButtonSpec kButtons[] = {
    {"Back", "BACK", ReplayKey::Stop},
    {"Start", "START", ReplayKey::ToStart},
    {"Jump Back", "\u22125 s", ReplayKey::JumpBack},
    {"Pause", "PAUSE", ReplayKey::Pause},
    {"Jump On", "+5 s", ReplayKey::JumpOn},
    {"Slower", "\u2212", ReplayKey::Slower},
    {"Faster", "+", ReplayKey::Faster},
    {"Camera", "CAMERA", ReplayKey::Camera},
    {"Take Control", "TAKE OVER", ReplayKey::TakeControl},
};
// Places in kButtons, which must move with the table; Faster has to stay right after Slower
// because the layout reaches it as kSlower + 1.
constexpr std::size_t kSlower = 5;
constexpr std::size_t kPause = 3;
constexpr std::size_t kCamera = 7;

// The key a layer button stands for; its click list presses it.
class ReplayScreenButton : public Behaviour {
 public:
  ReplayKey key = ReplayKey::Pause;
};

// The cast is unchecked, so this may only be put in a click list together with a
// ReplayScreenButton, as show() does.
const Operation kPressReplayKey{
    "PressReplayKey", ArgumentKind::None, [](Behaviour& b, const Argument&) {
      auto& button = static_cast<ReplayScreenButton&>(b);
      button.world().service<ReplayButtonPresses>().keys.push_back(button.key);
    }};

// Counts UTF-8 characters by leaving out continuation bytes (10xxxxxx). The label for 5 s back has
// 6 bytes, its minus sign taking three, but counts as 4.
std::size_t glyphs(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// After the last newline find() gives npos, which min() cuts to the size, and start then steps
// past it to end the loop. Empty text goes round once and returns 0.
std::size_t longestLine(std::string_view text) {
  std::size_t longest = 0;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    longest = std::max(longest, glyphs(text.substr(start, end - start)));
    start = end + 1;
  }
  return longest;
}

// Anchors and pivot all sit in the parent's bottom-left corner, which is what lets place() give
// plain offsets from there.
SceneObject& element(World& world, const char* name, SceneObject& parent) {
  SceneObject& object = world.createObject(name, &parent);
  auto& rect = object.addComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.0f};
  return object;
}

// Bottom-left corner and size in the parent, in canvas units.
void place(const Ref<SceneObject>& object, glm::vec2 at, glm::vec2 size) {
  if (SceneObject* o = object.get()) {
    auto* rect = o->component<RectTransform>();
    rect->position = at;
    rect->size = size;
  }
}

Text& addText(SceneObject& object, float fontSize, bool bold) {
  Text& text = object.addComponent<Text>();
  text.fontSize = fontSize;
  text.bold = bold;
  return text;
}

Image& addImage(SceneObject& object, glm::vec4 colour, ImageShape shape, float corner = 16.0f) {
  Image& image = object.addComponent<Image>();
  image.color = colour;
  image.shape = shape;
  image.cornerRadius = corner;
  return image;
}

template <class T>
T* part(const Ref<SceneObject>& object) {
  SceneObject* o = object.get();
  return o ? o->component<T>() : nullptr;
}

const UiElement* elementOf(const std::vector<UiElement>& elements, const SceneObject* object) {
  for (const UiElement& e : elements)
    if (e.object == object) return &e;
  return nullptr;
}

}  // namespace

bool ReplayScreen::shown() const {
  return root_.get() != nullptr;
}

void ReplayScreen::show(World& world) {
  if (shown()) return;
  // A finger held on the time line stays held while the scene loads again under it.
  SceneObject& root = world.createObject("Replay Screen");
  root.addComponent<Canvas>().sortOrder = kSortOrder;
  root_ = &root;
  // Takes every pointer meant for the scene beneath, which belongs to the recording.
  addImage(world.createObject("Shade", &root), glm::vec4(0.0f), ImageShape::Rect);
  SceneObject& panel = element(world, "Panel", root);
  addImage(panel, kPanelColour, ImageShape::Rounded, 18.0f);
  panel_ = &panel;
  SceneObject& caption = element(world, "Keys", panel);
  addText(caption, kCaptionFont, false);
  caption_ = &caption;
  SceneObject& time = element(world, "Time", panel);
  addText(time, kTimeFont, true);
  timeText_ = &time;
  SceneObject& line = element(world, "Time Line", panel);
  addImage(line, glm::vec4(0.0f), ImageShape::Rect);
  timeLine_ = &line;
  // These three are children of the line, so press() counts a hit on them as a hit on it. The
  // names given here must match the findChild() calls.
  addImage(element(world, "Track", line), kTrackColour, ImageShape::Rounded, kTrackHeight / 2);
  track_ = line.findChild("Track");
  addImage(element(world, "Played", line), kPlayedColour, ImageShape::Rounded, kTrackHeight / 2);
  played_ = line.findChild("Played");
  addImage(element(world, "Knob", line), glm::vec4(1.0f), ImageShape::Circle);
  knob_ = line.findChild("Knob");
  // After a scene load the old handles are still in the list; left there, they would shift every
  // index taken from the button table.
  buttons_.clear();
  for (const ButtonSpec& spec : kButtons) {
    SceneObject& object = element(world, spec.name, panel);
    addImage(object, kButtonColour, ImageShape::Rounded, 14.0f);
    auto& key = object.addComponent<ReplayScreenButton>();
    key.key = spec.key;
    // The click list hands `key` to kPressReplayKey, which reads the key from it, so one operation
    // serves every button. update() finds the label by the name "Label".
    object.addComponent<Button>().onClick.push_back({Ref<Behaviour>(&key), &kPressReplayKey, {}});
    addText(world.createObject("Label", &object), kLabelFont, true).text = spec.label;
    buttons_.push_back(&object);
  }
  SceneObject& speed = element(world, "Speed", panel);
  addText(speed, kTimeFont, true);
  speedText_ = &speed;
}

void ReplayScreen::hide(World& world) {
  if (SceneObject* root = root_.get()) world.destroy(*root);
  root_.reset();
  // Unlike a scene load, hiding forgets the held pointers, so their later moves and releases find
  // no entry and do nothing.
  held_.clear();
}

std::vector<ReplayKey> ReplayScreen::takePresses(World& world) {
  return std::exchange(world.service<ReplayButtonPresses>().keys, {});
}

namespace {

// Rects that do not meet give an overlap with negative sides; clamped to 0 they have no area,
// where -10 by -5 would otherwise count as 50.
float area(const Rect& r) {
  const glm::vec2 size = glm::max(r.size(), glm::vec2(0.0f));
  return size.x * size.y;
}

Rect overlapOf(const Rect& a, const Rect& b) {
  return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}

}  // namespace

// The scene's own UI belongs to the recording: what of it the bar hides more than half of, or a
// line of keys to fly by, would read through the bar as clutter.
void ReplayScreen::coverScene(const std::vector<UiElement>& elements, FrameSnapshot& frame) const {
  const SceneObject* root = root_.get();
  const SceneObject* panel = panel_.get();
  // Entries are matched by index below, so lists of different length leave the frame as it is.
  if (!root || !panel || elements.size() != frame.ui.size()) return;
  std::optional<Rect> bar;
  for (const UiElement& e : elements)
    if (e.object == panel) bar = e.rect;
  if (!bar) return;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const SceneObject& object = *elements[i].object;
    if (&object == root || object.isDescendantOf(*root)) continue;
    const Rect& rect = elements[i].rect;
    const bool keyLine = object.component<KeyHint>() != nullptr;
    // Exactly half hidden still stays: an element of area 100 is kept with 50 under the bar and
    // blanked with 51.
    if (!keyLine && area(overlapOf(rect, *bar)) * 2 <= area(rect)) continue;
    // Emptied rather than erased, which keeps later entries at the index of their element.
    frame.ui[i] = UiView{rect, frame.ui[i].scale, {}, {}, {}, {}};
  }
}

void ReplayScreen::update(World& world, glm::vec2 view, const ReplayControls& controls) {
  Canvas* canvas = part<Canvas>(root_);
  if (!canvas) return;
  const UiScaling& scaling = world.service<UiScaling>();
  const float unit = canvas->scaleFor(view, scaling);  // window pixels per canvas unit
  const glm::vec2 size = view / unit;
  // All layout below is in canvas units: at 2 pixels per unit a window 1000 pixels wide is 500
  // units, leaving 468 between the edges.
  const float room = std::min(size.x - 2 * kEdge, kWidest);
  const auto lineOf = [&](float font) { return scaling.textPixels(font, unit) / unit; };

  // What the controls say now.
  if (Text* label = part<Text>(buttons_[kPause]->findChild("Label")))
    label->text = controls.paused() ? "PLAY" : "PAUSE";
  if (Image* camera = part<Image>(buttons_[kCamera]))
    camera->color = controls.freeCamera() ? kOnColour : kButtonColour;
  if (Text* speed = part<Text>(speedText_)) speed->text = fmt::format("{:g}x", controls.speed());
  if (Text* time = part<Text>(timeText_)) time->text = controls.timeText();
  const float share = controls.share();
  if (Image* played = part<Image>(played_)) played->fillAmount = share;

  // The buttons as wide as their labels, in rows that fit, the first row on top.
  const float labelLine = lineOf(kLabelFont);
  // Room for five letters whatever the speed is, so Faster does not shift when the text changes
  // from "1x" to "0.25x".
  const float speedWidth = glyphs("0.25x") * kBoldLetter * lineOf(kTimeFont);
  std::vector<float> widths;
  for (const ButtonSpec& spec : kButtons)
    widths.push_back(std::max(kNarrowest, glyphs(spec.label) * kBoldLetter * labelLine + 28));
  std::vector<std::vector<std::size_t>> rows(1);
  float used = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    // Slower takes the speed and Faster along, so the three stay together.
    const float need = i == kSlower ? widths[i] + speedWidth + widths[i + 1] + 2 * kGap : widths[i];
    // Faster gets no entry of its own: its width was counted with Slower's and it is placed with
    // it.
    if (i == kSlower + 1) continue;
    if (!rows.back().empty() && used + kGap + need > room - 2 * kPad) {
      rows.emplace_back();
      used = 0;
    }
    used += (rows.back().empty() ? 0 : kGap) + need;
    rows.back().push_back(i);
  }
  const float panelWidth = room;
  const auto rowWidth = [&](const std::vector<std::size_t>& row) {
    // Each entry adds a gap after itself, one too many, which the negative start takes back: three
    // buttons of 100 give -10 + 330 = 320.
    float width = -kGap;
    for (const std::size_t i : row)
      width += widths[i] + kGap + (i == kSlower ? speedWidth + widths[i + 1] + 2 * kGap : 0.0f);
    return width;
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Y goes up from the panel's bottom, so the first row gets the largest offset: with two rows,
    // 118 for the first and 12 for the last.
    const float y = kPad + static_cast<float>(rows.size() - 1 - r) * (kButtonHeight + kGap);
    float x = (panelWidth - rowWidth(rows[r])) / 2;  // each row centred
    for (const std::size_t i : rows[r]) {
      place(buttons_[i], {x, y}, {widths[i], kButtonHeight});
      x += widths[i] + kGap;
      if (i != kSlower) continue;
      place(speedText_, {x, y}, {speedWidth, kButtonHeight});
      x += speedWidth + kGap;
      place(buttons_[i + 1], {x, y}, {widths[i + 1], kButtonHeight});
      x += widths[i + 1] + kGap;
    }
  }

  // The time line above them: the time, then the bar to drag.
  const float timeY = kPad + static_cast<float>(rows.size()) * (kButtonHeight + kGap);
  const float timeWidth = glyphs(controls.timeText()) * kBoldLetter * lineOf(kTimeFont) + 16;
  place(timeText_, {kPad, timeY}, {timeWidth, kButtonHeight});
  const float lineX = kPad + timeWidth + kGap;
  const float lineWidth = std::max(panelWidth - lineX - kPad, kNarrowest);
  place(timeLine_, {lineX, timeY}, {lineWidth, kButtonHeight});
  // Shorter than the line by one knob, so the knob's centre can run from end to end of the track
  // while its edges stay inside the line: its left edge goes from 0 to lineWidth - 40.
  const float trackWidth = lineWidth - kKnob;
  const glm::vec2 trackAt{kKnob / 2, (kButtonHeight - kTrackHeight) / 2};
  place(track_, trackAt, {trackWidth, kTrackHeight});
  place(played_, trackAt, {trackWidth, kTrackHeight});
  place(knob_, {trackAt.x + share * trackWidth - kKnob / 2, (kButtonHeight - kKnob) / 2},
        {kKnob, kKnob});

  // The keys on top, on four shorter lines where two long ones do not fit; not while the player
  // uses touch.
  float height = timeY + kButtonHeight + kPad;
  Text* caption = part<Text>(caption_);
  const InputDevices* devices = world.findService<InputDevices>();
  const bool keysShown = caption && !(devices && devices->touchOnly());
  if (caption) caption->setEnabled(keysShown);
  if (keysShown) {
    const float captionLine = lineOf(kCaptionFont);
    std::string text = controls.caption(false);
    if (longestLine(text) * kLetter * captionLine > panelWidth - 2 * kPad)
      text = controls.caption(true);
    const float lines = 1.0f + static_cast<float>(std::count(text.begin(), text.end(), '\n'));
    caption->text = std::move(text);
    // Starts one gap above the time line, in place of the top padding that `height` already holds;
    // adding the gap and the lines then leaves that padding above the caption.
    place(caption_, {kPad, height - kPad + kGap}, {panelWidth - 2 * kPad, lines * captionLine});
    height += kGap + lines * captionLine;
  }
  place(panel_, {(size.x - panelWidth) / 2, kEdge / 2}, {panelWidth, height});
}

void ReplayScreen::pointer(World& world, glm::vec2 view, const ReplayPointer& event,
                           ReplayControls& controls, ReplayCamera& camera) {
  if (!shown()) return;
  switch (event.kind) {
    case ReplayPointer::Kind::Wheel:
      camera.zoom(std::pow(kZoomPerNotch, event.wheel));
      controls.setFreeCamera(true);
      break;
    case ReplayPointer::Kind::Down:
      press(world, view, event, controls);
      break;
    case ReplayPointer::Kind::Move:
      drag(world, view, event, controls, camera);
      break;
    case ReplayPointer::Kind::Up:
      release(world, view, event);
      break;
  }
}

std::vector<ReplayScreen::Held>::iterator ReplayScreen::heldBy(std::int64_t id) {
  return std::find_if(held_.begin(), held_.end(), [id](const Held& h) { return h.id == id; });
}

// Measured along the track, not the whole line, to match the run of the knob's centre. Not
// clamped: on a track from 200 to 600, x = 300 gives 0.25 and x = 700 gives 1.25. A missing or
// zero-width track gives 0.
float ReplayScreen::timeLineShare(World& world, glm::vec2 view, glm::vec2 at) const {
  const std::vector<UiElement> elements = layoutUi(world, view);
  const UiElement* track = elementOf(elements, track_.get());
  if (!track || track->rect.size().x <= 0.0f) return 0.0f;
  return (at.x - track->rect.min.x) / track->rect.size().x;
}

void ReplayScreen::press(World& world, glm::vec2 view, const ReplayPointer& event,
                         ReplayControls& controls) {
  // One entry per pointer: a second down for an id still held is ignored.
  if (heldBy(event.id) != held_.end()) return;
  // Stays on View if nothing below claims it, so a press on the bare panel steers the camera as
  // well.
  Held held{event.id, Held::On::View, {}, event.at};
  const std::vector<UiElement> elements = layoutUi(world, view);
  const SceneObject* root = root_.get();
  const SceneObject* line = timeLine_.get();
  // The topmost of the layer's own elements under the pointer that takes it.
  for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
    const SceneObject* object = e->object;
    if (!e->rect.contains(event.at) || !object->isDescendantOf(*root)) continue;
    if (object == line || object->isDescendantOf(*line)) {
      held.on = Held::On::TimeLine;
      break;
    }
    if (Button* button = object->component<Button>(); button && button->clickable()) {
      held.on = Held::On::Button;
      held.button = button;
      button->setPointerState(true, true);
      break;
    }
  }
  if (held.on == Held::On::TimeLine) controls.moveToShare(timeLineShare(world, view, event.at));
  held_.push_back(held);
  const auto onView = std::count_if(held_.begin(), held_.end(),
                                    [](const Held& h) { return h.on == Held::On::View; });
  if (onView == 2) {
    const Held* first = nullptr;
    for (const Held& h : held_)
      if (h.on == Held::On::View && h.id != event.id) first = &h;
    pinchSpan_ = glm::distance(first->at, event.at);
  }
}

void ReplayScreen::drag(World& world, glm::vec2 view, const ReplayPointer& event,
                        ReplayControls& controls, ReplayCamera& camera) {
  const auto it = heldBy(event.id);
  if (it == held_.end()) return;  // the mouse moving with no button down
  // Kept before it is overwritten, since turn() needs the step made since the last event.
  const glm::vec2 from = it->at;
  it->at = event.at;
  if (it->on == Held::On::TimeLine) {
    controls.moveToShare(timeLineShare(world, view, event.at));
    return;
  }
  if (it->on != Held::On::View) return;
  std::vector<glm::vec2> fingers;
  for (const Held& h : held_)
    if (h.on == Held::On::View) fingers.push_back(h.at);
  controls.setFreeCamera(true);
  if (fingers.size() >= 2) {
    const float span = glm::distance(fingers[0], fingers[1]);
    // Spans of a pixel or less skip the zoom, which keeps the ratio from blowing up. From 100 to
    // 200 pixels gives 0.5, and as the span is stored on each move, successive ratios multiply up
    // to the whole pinch.
    if (pinchSpan_ > 1.0f && span > 1.0f) camera.zoom(pinchSpan_ / span);  // apart: nearer
    pinchSpan_ = span;
    return;
  }
  camera.turn(event.at - from);
}

void ReplayScreen::release(World& world, glm::vec2 view, const ReplayPointer& event) {
  const auto it = heldBy(event.id);
  if (it == held_.end()) return;
  // Copied because erase() ends `it`, and taken off the list first so that no path below leaves
  // the pointer held.
  const Held held = *it;
  held_.erase(it);
  // Null when a scene load removed the button while it was held; the release then presses nothing.
  Button* button = held.button.get();
  if (held.on != Held::On::Button || !button) return;
  button->setPointerState(false, false);
  // Laid out again since the bar may have changed since the press; the position must be inside the
  // button's present rect for its click list to run.
  const std::vector<UiElement> elements = layoutUi(world, view);
  if (const UiElement* e = elementOf(elements, &button->object()); e && e->rect.contains(event.at))
    PointerDispatch::press(world, *button);
}

}  // namespace aloft
