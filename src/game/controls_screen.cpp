/*
 * Shows one page of the rebinding table kept by the ControlRebinding service and passes the
 * player's choices back to it. Listen turns a clicked row and slot into an action to rebind, and
 * Turn moves first_, the table index of the top row, by whole pages. Both end in refresh, which
 * redraws the rows and the prompt from the table. The frame hook redraws as well when the
 * service's version number moves on, so a binding made elsewhere appears here.
 */
#include "game/controls_screen.h"

#include <fmt/format.h>

#include <sstream>

#include "platform/core/world.h"
#include "platform/input/control_rebinding.h"

namespace aloft {

namespace {

// Indexed by slot number, so the order must match the slots in the table, with the pad at
// kPadSlot.
constexpr const char* kSlotNames[] = {"Key 1", "Key 2", "Pad"};

void setText(SceneObject* object, const std::string& value) {
  if (!object) return;
  if (Text* text = object->component<Text>()) text->text = value;
}

// Looks at direct children only and returns the first match, or null, which setText accepts.
SceneObject* childNamed(SceneObject& parent, const std::string& name) {
  for (std::size_t i = 0; i < parent.childCount(); ++i)
    if (parent.child(i).name() == name) return &parent.child(i);
  return nullptr;
}

}  // namespace

void ControlsScreen::describe(TypeBuilder<ControlsScreen>& type) {
  type.field("rows", &ControlsScreen::rows);
  type.field("promptText", &ControlsScreen::promptText);
  type.operation("Listen", &ControlsScreen::Listen);
  type.operation("Turn", &ControlsScreen::Turn);
}

void ControlsScreen::activated() {
  refresh();
}

// Leaving the page stops listening, so a key pressed later is not taken by surprise.
void ControlsScreen::deactivated() {
  auto& rebinding = world().service<ControlRebinding>();
  if (rebinding.listening()) rebinding.finish();
}

void ControlsScreen::frame() {
  if (world().service<ControlRebinding>().version() != shownVersion_) refresh();
}

void ControlsScreen::Listen(const std::string& rowAndSlot) {
  std::istringstream in(rowAndSlot);
  int row = -1, slot = -1;
  in >> row >> slot;
  auto& rebinding = world().service<ControlRebinding>();
  const auto& table = rebinding.table();
  // Rows count from the top of the page: with first_ at 3, "1 2" means table index 4, pad slot.
  const int index = first_ + row;
  if (!in || row < 0 || slot < 0 || slot > kPadSlot || index >= static_cast<int>(table.size())) {
    world().log().warnf("Controls: no binding \"{}\" to change", rowAndSlot);
    return;
  }
  rebinding.listen(table[static_cast<std::size_t>(index)].action, slot);
  refresh();
}

void ControlsScreen::Turn(const std::string& direction) {
  const int count = static_cast<int>(world().service<ControlRebinding>().table().size());
  const int perPage = static_cast<int>(rows.size());
  if (perPage == 0 || count == 0) return;
  const int step = direction == "previous" ? -perPage : perPage;
  // Rounds up so a part-filled last page counts: 8 actions at 3 a page make 3 pages.
  const int pages = (count + perPage - 1) / perPage;
  // Adding pages before the remainder keeps it from going negative, so paging wraps both ways: of
  // 3 pages, previous from page 0 gives (0 - 1 + 3) % 3 = 2, and first_ becomes 6.
  first_ = ((first_ / perPage + (step > 0 ? 1 : -1) + pages) % pages) * perPage;
  refresh();
}

void ControlsScreen::refresh() {
  auto& rebinding = world().service<ControlRebinding>();
  shownVersion_ = rebinding.version();
  const auto& table = rebinding.table();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SceneObject* row = rows[r].get();
    if (!row) continue;
    const std::size_t index = static_cast<std::size_t>(first_) + r;
    const bool used = index < table.size();
    // The last page may have fewer actions than rows; the spare rows are hidden, and a later page
    // shows them again.
    row->setActive(used);
    if (!used) continue;
    setText(childNamed(*row, "Label"), table[index].label);
    for (int slot = 0; slot <= kPadSlot; ++slot) {
      SceneObject* button = childNamed(*row, kSlotNames[slot]);
      if (!button) continue;
      const auto& listening = rebinding.listening();
      const bool waiting =
          listening && listening->action == table[index].action && listening->slot == slot;
      const std::string& name = table[index].slots[static_cast<std::size_t>(slot)];
      const std::string none = slot == kPadSlot ? "Pad -" : "-";  // says which column it is
      setText(childNamed(*button, "Label"), waiting ? "..." : name.empty() ? none : name);
    }
  }
  Text* prompt = promptText.get();
  if (!prompt) return;
  if (const auto& listening = rebinding.listening()) {
    // The action's own name stands in if no table row supplies a label.
    std::string label = listening->action;
    for (const BoundAction& row : table)
      if (row.action == listening->action) label = row.label;
    prompt->text = listening->slot == kPadSlot
                       ? fmt::format("Press a pad button for {} (Back cancels)", label)
                       : fmt::format("Press a key for {} (Esc cancels)", label);
  } else if (table.empty()) {
    prompt->text = "Keys can be changed in the game window";
  } else {
    // Capped at the table's size: 8 actions with first_ at 6 and 3 rows read "7-8 of 8".
    const std::size_t last = std::min(table.size(), static_cast<std::size_t>(first_) + rows.size());
    prompt->text =
        fmt::format("{}-{} of {}: pick one to change it", first_ + 1, last, table.size());
  }
}

}  // namespace aloft
