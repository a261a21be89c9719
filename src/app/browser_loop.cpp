#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "app/browser_page.h"
#include "app/platform_services.h"
#include "app/program.h"
#include "platform/core/world.h"
#include "platform/settings/player_settings.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_dump.h"
#include "platform/ui/ui_layout.h"

namespace aloft {

namespace {

// What the game writes between scene changes (a plane bought, a reward claimed, a setting
// changed) is copied to the browser's storage at the end of the frame that wrote it, not only at
// the next scene change: a player may close the tab right after, and a closing page cannot wait
// for its storage. The files hold every write at once (the store's pending writes).
class SavedFiles {
 public:
  void copyWhenChanged(World& world) {
    const std::uint64_t storeChanges = world.store().changes();
    const auto* settings = world.findService<PlayerSettingsService>();
    const int settingsVersion = settings ? settings->version() : 0;
    if (storeChanges == storeChanges_ && settingsVersion == settingsVersion_) return;
    storeChanges_ = storeChanges;
    settingsVersion_ = settingsVersion;
    page::persist();
  }

 private:
  std::uint64_t storeChanges_ = 0;
  int settingsVersion_ = 0;
};

struct PageRun {
  std::unique_ptr<Program> program;
  SavedFiles savedFiles;
};

PageRun* running = nullptr;  // the page's one run, from its first frame on

// Called by the page for every frame it shows until the run ends; then the end-of-run output
// comes from here, since nothing after main()'s return runs.
void browserFrame(void* run_) {
  auto* run = static_cast<PageRun*>(run_);
  Program& program = *run->program;
  const std::optional<int> end = program.frame();
  run->savedFiles.copyWhenChanged(program.world());
  if (!end) return;
  emscripten_cancel_main_loop();
  const int status = program.finishRun(*end);
  program.world().store().flush();
  progressFlushed();
  runEnded(status);
}

}  // namespace

void runFramesFromTheBrowser(std::unique_ptr<Program> program) {
  // The program stays until the page goes: its last frame is still on the screen.
  running = std::make_unique<PageRun>(PageRun{std::move(program), {}}).release();
  showToThePhone(running->program.get());
  emscripten_set_main_loop_arg(browserFrame, running, 0, false);
}

}  // namespace aloft

// What --dump-ui prints, at any moment, with each button's place on the canvas in its pixels
// ("places": {path: [left, top, width, height]}), so a script can tap the page like a player.
extern "C" EMSCRIPTEN_KEEPALIVE const char* aloft_ui() {
  static std::string line;
  if (!aloft::running) return "";
  aloft::World& world = aloft::running->program->world();
  nlohmann::json ui = nlohmann::json::parse(aloft::uiAsJsonLine(world));
  nlohmann::json places = nlohmann::json::object();
  const glm::vec2 window(aloft::page::canvasWidth(), aloft::page::canvasHeight());
  for (const aloft::UiElement& element : aloft::layoutUi(world, window)) {
    const auto* button = element.object->component<aloft::Button>();
    if (!button || !button->clickable()) continue;
    const aloft::Rect& r = element.rect;
    places[element.object->path()] = {r.min.x, r.min.y, r.max.x - r.min.x, r.max.y - r.min.y};
  }
  ui["places"] = std::move(places);
  line = ui.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return line.c_str();
}
