/*
 * Walks the object tree depth first from each root, turns the texts and clickable buttons it meets
 * into a JSON array, and wraps that array in a single line.
 */
#include "platform/ui/ui_dump.h"

#include <nlohmann/json.hpp>

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/progress_notice.h"
#include "platform/ui/text.h"

namespace aloft {

namespace {

void collect(const SceneObject& object, nlohmann::json& out) {
  // An inactive object ends the walk for its whole subtree.
  if (!object.activeInHierarchy()) return;
  for (const auto& component : object.components()) {
    if (!component->isActiveAndEnabled()) continue;
    if (const auto* text = dynamic_cast<const Text*>(component.get()))
      out.push_back({{"path", object.path()}, {"text", text->text}});
    else if (const auto* button = dynamic_cast<const Button*>(component.get());
             button && button->clickable())
      out.push_back({{"path", object.path()}, {"button", true}});
  }
  for (std::size_t i = 0; i < object.childCount(); ++i)
    collect(object.child(i), out);
}

}  // namespace

std::string uiAsJsonLine(const World& world) {
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& root : world.roots())
    collect(*root, entries);
  nlohmann::json line{{"ui", entries}};
  // The notice is looked up as a service, not found by the walk, and its key is left out when it
  // has no text.
  if (const ProgressNotice* notice = world.findService<ProgressNotice>();
      notice && !notice->text().empty())
    line["notice"] = notice->text();
  // An indent of -1 keeps the output on one line. The replace handler swaps invalid UTF-8 for
  // U+FFFD; the default handler would throw.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace aloft
