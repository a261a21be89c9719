#include "app/ui_drawer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/advert_layout.h"
#include "app/gl.h"
#include "app/ui_pass.h"
#include "platform/core/threads.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

namespace aloft {

namespace {

constexpr float kFontSteps[] = {12, 16, 22, 30, 40, 54, 72};  // canvas units, before scaling
// Glyphs are rasterised at no more than this many pixels per canvas unit (a 3840 x 2160 canvas).
// The atlas grows with the square of the scale: beyond it, it outgrows the largest texture many
// phones' graphics take (4096 pixels a side) and costs hundreds of megabytes of the page's heap.
// Larger text is drawn from the largest glyphs, which still have pixels enough.
constexpr float kMaxFontRasterScale = 3.0f;

// Window pixels per unit of the 1280 x 720 reference canvas.
float canvasScale(glm::vec2 window) {
  // The tighter side decides, so the whole reference canvas fits: 1920 x 720 gives min(1.5, 1) =
  // 1. The floor keeps a tiny or zero-sized window from giving a scale of zero.
  return std::max(0.25f, std::min(window.x / 1280.0f, window.y / 720.0f));
}

ImU32 rgba(glm::vec4 c) {
  return ImGui::ColorConvertFloat4ToU32(
      ImVec4(std::clamp(c.x, 0.0f, 1.0f), std::clamp(c.y, 0.0f, 1.0f), std::clamp(c.z, 0.0f, 1.0f),
             std::clamp(c.w, 0.0f, 1.0f)));
}
ImVec2 iv(glm::vec2 v) {
  return ImVec2(v.x, v.y);
}

// The largest centred square in the rectangle, shrunk by `share`: 100 x 60 at 0.7 gives a side of
// 42.
Rect square(const Rect& r, float share) {
  const float side = std::min(r.size().x, r.size().y) * share;
  const glm::vec2 c = r.centre();
  return {c - side * 0.5f, c + side * 0.5f};
}

void fillShape(ImDrawList* l, const Rect& r, ImageShape shape, float radius, ImU32 colour,
               bool outline, float thickness) {
  switch (shape) {
    case ImageShape::None:
      return;
    case ImageShape::Circle: {
      // Fitted to the shorter side, so a wide rectangle gets a centred circle and not an ellipse.
      const float rad = std::min(r.size().x, r.size().y) * 0.5f;
      if (outline)
        l->AddCircle(iv(r.centre()), rad, colour, 48, thickness);
      else
        l->AddCircleFilled(iv(r.centre()), rad, colour, 48);
      return;
    }
    case ImageShape::Rounded:
    case ImageShape::Rect: {
      // The radius is capped at half the shorter side, past which the corners would overlap: a bar
      // 40 pixels high asked for 30 gets 20.
      const float rr = shape == ImageShape::Rounded
                           ? std::min(radius, std::min(r.size().x, r.size().y) * 0.5f)
                           : 0.0f;
      if (outline)
        l->AddRect(iv(r.min), iv(r.max), colour, rr, 0, thickness);
      else
        l->AddRectFilled(iv(r.min), iv(r.max), colour, rr);
      return;
    }
  }
}

// Draws an icon's parts in its square; a part without a colour of its own takes `c`.
void drawIcon(ImDrawList* l, const IconDrawing* icon, const Rect& area, ImU32 c) {
  if (!icon) return;
  const Rect b = square(area, 0.7f);
  const glm::vec2 o = b.min;
  const float s = b.size().x;
  // Part points are fractions of the square's side, measured from its top left corner. In a 100 x
  // 60 area at the origin the square is 42 wide and starts at (29, 9), so (0.5, 0.5) lands on (50,
  // 30).
  auto P = [&](glm::vec2 p) { return iv(o + p * s); };
  // The base stroke grows with the icon but never drops below 1.5 pixels, so small icons keep
  // visible lines; stroked parts multiply it by their own width.
  const float line = std::max(1.5f, s * 0.09f);
  for (const IconPart& part : *icon) {
    const ImU32 colour = part.colour ? rgba(*part.colour) : c;
    const auto& at = part.points;
    using Kind = IconPart::Kind;
    // Each kind checks that it has the points it reads, so an incomplete part is skipped.
    // part.radius is also a fraction of the side, and serves as circle radius, corner rounding or,
    // for a label, text height.
    switch (part.kind) {
      case Kind::Disc:
        if (!at.empty()) l->AddCircleFilled(P(at[0]), s * part.radius, colour, 32);
        break;
      case Kind::Ring:
        if (!at.empty()) l->AddCircle(P(at[0]), s * part.radius, colour, 32, line * part.width);
        break;
      case Kind::Box:
        if (at.size() >= 2) l->AddRectFilled(P(at[0]), P(at[1]), colour, s * part.radius);
        break;
      case Kind::Frame:
        if (at.size() >= 2)
          l->AddRect(P(at[0]), P(at[1]), colour, s * part.radius, 0, line * part.width);
        break;
      case Kind::Polygon: {
        ImVec2 points[16];  // an icon's polygons have a handful of points
        // Points past the sixteenth are dropped to stay inside the array, and fewer than three
        // enclose no area.
        const std::size_t n = std::min(at.size(), std::size(points));
        for (std::size_t i = 0; i < n; ++i)
          points[i] = P(at[i]);
        if (n >= 3) l->AddConvexPolyFilled(points, static_cast<int>(n), colour);
        break;
      }
      case Kind::Line:
        if (at.size() >= 2) l->AddLine(P(at[0]), P(at[1]), colour, line * part.width);
        break;
      case Kind::Arc:
        if (at.empty()) break;
        // PathArcTo() only gathers points; PathStroke() draws them and empties the path for the
        // next arc.
        l->PathArcTo(P(at[0]), s * part.radius, part.from, part.to, 24);
        l->PathStroke(colour, 0, line * part.width);
        break;
      case Kind::Label:
        if (!at.empty()) l->AddText(nullptr, s * part.radius, P(at[0]), colour, part.text.c_str());
        break;
    }
  }
}

Rect inset(const Rect& r, float by) {
  return {r.min + by, r.max - by};
}

}  // namespace

// Defined here and not in the header because destroying the unique_ptr to ImFontAtlas needs the
// complete type, which the header only forward-declares.
UiDrawer::UiDrawer() = default;

UiDrawer::~UiDrawer() {
  awaitFonts();
  pass_.reset();  // while GL is still there
  if (glStarted_) ImGui_ImplOpenGL3_Shutdown();
  if (started_) ImGui::DestroyContext();
}

void UiDrawer::start(World& world, glm::vec2 expectedWindow) {
  icons_ = &world.types().content<IconShapes>();
  IMGUI_CHECKVERSION();
  atlas_ = std::make_unique<ImFontAtlas>();
  // The context uses our atlas and leaves it alone until the first frame, so the thread below
  // may fill it meanwhile.
  ImGui::CreateContext(atlas_.get());
  started_ = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the game keeps no window layout
  io.LogFilename = nullptr;
  const std::filesystem::path dejavu = "/usr/share/fonts/truetype/dejavu";
  regularFile_ = (dejavu / "DejaVuSans.ttf").string();
  boldFile_ = (dejavu / "DejaVuSans-Bold.ttf").string();
  if (!std::filesystem::exists(regularFile_) || !std::filesystem::exists(boldFile_)) {
    world.log().writef("The DejaVu fonts are not in {}; the UI uses a plain built-in font",
                       dejavu.string());
    regularFile_.clear();
    boldFile_.clear();
  }
  const float scale = canvasScale(expectedWindow);
  if constexpr (kHasThreads)
    fontsBuilding_ = std::thread([this, scale] { buildFonts(scale); });
  else
    buildFonts(scale);
}

// Null before start() as well; drawIcon() takes a null and draws nothing.
const IconDrawing* UiDrawer::icon(std::string_view name) const {
  return icons_ ? icons_->find(name) : nullptr;
}

std::string UiDrawer::startGl() {
  if (glStarted_) return "";
  awaitFonts();
  if (!ImGui_ImplOpenGL3_Init(kUiShaderVersion)) return "the UI renderer could not start";
  glStarted_ = true;
  // Its shaders and the fonts' texture, once.
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  pass_ = std::make_unique<UiPass>();
  // Without our own pass the UI still draws, only dearer.
  if (!pass_->start().empty()) pass_.reset();
  return "";
}

void UiDrawer::awaitFonts() {
  // A thread can be joined only once; afterwards, or if start() never ran, joinable() is false and
  // this does nothing.
  if (fontsBuilding_.joinable()) fontsBuilding_.join();
}

void UiDrawer::buildFonts(float scale) {
  ImFontAtlas& atlas = *atlas_;
  atlas.Clear();
  regular_.clear();
  bold_.clear();
  const float raster = std::min(scale, kMaxFontRasterScale);
  for (float step : kFontSteps) {
    const float pixels = std::max(8.0f, std::round(step * raster));
    if (regularFile_.empty()) {
      ImFontConfig plain;
      plain.SizePixels = pixels;
      ImFont* f = atlas.AddFontDefault(&plain);
      regular_.emplace_back(pixels, f);
      bold_.emplace_back(pixels, f);
      continue;
    }
    // Latin-1, and the minus sign of the ghost's time differences ("\u22121.4 s").
    static const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2212, 0x2212, 0};
    ImFontConfig config;
    // Sideways oversampling sharpens small text; large glyphs have pixels enough of their own.
    config.OversampleH = pixels < 32.0f ? 2 : 1;
    config.OversampleV = 1;
    regular_.emplace_back(pixels,
                          atlas.AddFontFromFileTTF(regularFile_.c_str(), pixels, &config, kGlyphs));
    bold_.emplace_back(pixels,
                       atlas.AddFontFromFileTTF(boldFile_.c_str(), pixels, &config, kGlyphs));
  }
  atlas.Build();
  // The backend uploads RGBA: converted here too, off the frame.
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
  fontScale_ = scale;
}

// Rasterises on the calling thread and replaces the GL texture, which would otherwise still hold
// the old glyphs. It must run outside an ImGui frame, because the atlas is locked while one is
// open.
void UiDrawer::loadFonts(float scale) {
  buildFonts(scale);
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
}

glm::ivec2 UiDrawer::fontAtlasSize() {
  awaitFonts();
  return atlas_ ? glm::ivec2(atlas_->TexWidth, atlas_->TexHeight) : glm::ivec2(0);
}

ImFont* UiDrawer::font(float pixels, bool bold) const {
  const auto& fonts = bold ? bold_ : regular_;
  // The smallest rasterised size at least as big: drawn a little smaller, it stays sharp.
  for (const auto& [size, f] : fonts)
    if (size >= pixels * 0.92f) return f;
  return fonts.back().second;
}

void UiDrawer::beginFrame(glm::vec2 window, float seconds, float uiScale) {
  startGl();
  // The canvases' scale decides the font sizes; rebuild when it moves noticeably.
  const float scale = uiScale > 0.0f ? uiScale : canvasScale(window);
  // The change is relative: with fonts built for 1.0, a scale of 1.03 keeps them and 1.05 rebuilds
  // them, so small steps of a resize do not each cost a rasterisation. This comes before
  // NewFrame(), while the atlas may still be changed.
  if (fontScale_ <= 0.0f || std::abs(scale / fontScale_ - 1.0f) > 0.04f) loadFonts(scale);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(window.x, window.y);
  // ImGui expects time to move forward, so a step of zero or less counts as a sixtieth of a
  // second.
  io.DeltaTime = seconds > 0.0f ? seconds : 1.0f / 60.0f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
}

void UiDrawer::text(ImDrawList* list, std::string_view s, const Rect& r, float pixels,
                    glm::vec4 colour, glm::vec2 align, bool bold, bool shadow) {
  if (s.empty() || pixels <= 0.5f || colour.w <= 0.0f) return;
  ImFont* f = font(pixels, bold);
  const float lineHeight = pixels * 1.15f;
  const auto lineCount = 1 + std::count(s.begin(), s.end(), '\n');
  const float blockHeight = lineHeight * static_cast<float>(lineCount);
  // align.y: 1 top, 0 bottom (canvas +Y up).
  float y = r.min.y + (r.size().y - blockHeight) * (1.0f - align.y);
  // Each line drawn where it lies in `s`: nothing is copied.
  for (std::size_t start = 0; start <= s.size();) {
    const std::size_t end = std::min(s.find('\n', start), s.size());
    const char* first = s.data() + start;
    const char* last = s.data() + end;
    start = end + 1;
    const ImVec2 size = f->CalcTextSizeA(pixels, 1e9f, 0.0f, first, last);
    const float x = r.min.x + (r.size().x - size.x) * align.x;
    const float yOffset = (lineHeight - pixels) * 0.5f;
    if (shadow) {
      const float d = std::max(1.0f, pixels * 0.05f);
      list->AddText(f, pixels, ImVec2(x + d, y + yOffset + d), rgba({0, 0, 0, 0.45f * colour.w}),
                    first, last);
      // Light text also gets a thin dark rim: a drop shadow alone vanishes over snow or sand.
      if (0.2126f * colour.x + 0.7152f * colour.y + 0.0722f * colour.z > 0.6f) {
        const float o = std::max(1.0f, pixels * 0.04f);
        const ImU32 rim = rgba({0, 0, 0, 0.55f * colour.w});
        for (const ImVec2 offset : {ImVec2(-o, 0), ImVec2(o, 0), ImVec2(0, -o), ImVec2(0, o)})
          list->AddText(f, pixels, ImVec2(x + offset.x, y + yOffset + offset.y), rim, first, last);
      }
    }
    list->AddText(f, pixels, ImVec2(x, y + yOffset), rgba(colour), first, last);
    y += lineHeight;
  }
}

void UiDrawer::drawCanvases(const FrameSnapshot& frame) {
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  backdrops_.clear();
  for (const UiView& e : frame.ui) {
    backdrops_.drew(e);
    if (e.image && e.image->fill > 0.0f) {
      const UiImageView& image = *e.image;
      const Rect& r = e.rect;
      if (image.fill < 1.0f)
        list->PushClipRect(iv(r.min), ImVec2(r.min.x + r.size().x * image.fill, r.max.y), true);
      // A clear image (a hit area, a faded-out flash) adds no pixel: nothing is drawn for it.
      if (image.colour.w > 0.0f)
        fillShape(list, r, image.shape, image.cornerRadius, rgba(image.colour), image.outline,
                  std::max(1.0f, 3.0f * e.scale));
      if (image.fill < 1.0f) list->PopClipRect();
      drawIcon(list, image.icon.drawing, r, rgba(image.iconColour));
    }
    if (e.slider) {
      const UiSliderView& s = *e.slider;
      const Rect& r = e.rect;
      const float radius = r.size().y * 0.5f;
      list->AddRectFilled(iv(r.min), iv(r.max), rgba(s.background), radius);
      if (s.value > 0.0f)
        list->AddRectFilled(iv(r.min), ImVec2(r.min.x + r.size().x * s.value, r.max.y),
                            rgba(s.fill), radius);
      if (s.showHandle)
        list->AddCircleFilled(ImVec2(r.min.x + r.size().x * s.value, r.centre().y), radius * 1.3f,
                              rgba(s.handle), 24);
    }
    if (e.scrollbar) {
      const UiScrollbarView& s = *e.scrollbar;
      const Rect& r = e.rect;
      list->AddRectFilled(iv(r.min), iv(r.max), rgba(s.background), 6.0f * e.scale);
      const float start = s.value * (1.0f - s.size);
      Rect h = r;
      if (s.direction == ScrollDirection::BottomToTop) {
        h.max.y = r.max.y - r.size().y * start;
        h.min.y = h.max.y - r.size().y * s.size;
      } else {
        h.min.x = r.min.x + r.size().x * start;
        h.max.x = h.min.x + r.size().x * s.size;
      }
      list->AddRectFilled(iv(inset(h, 2.0f * e.scale).min), iv(inset(h, 2.0f * e.scale).max),
                          rgba(s.handle), 6.0f * e.scale);
    }
    if (e.text)
      text(list, e.text->text, e.rect, e.text->pixels, e.text->colour, e.text->align, e.text->bold,
           e.text->shadow && !backdrops_.onDark(e.rect));
  }
}

// Draws whichever adverts are showing and returns the same rectangles it drew, so pointer tests
// match the picture; an empty member means that one is not showing. The full-screen advert is
// drawn last and covers the others, whose rectangles are still returned.
Adverts UiDrawer::drawAdverts(const AdScreen& ads, glm::vec2 window) {
  Adverts out;
  ImDrawList* list = ImGui::GetForegroundDrawList();
  const float scale = advertScale(window);
  if (ads.banner) {
    const Rect r = bannerRect(window);
    list->AddRectFilled(iv(r.min), iv(r.max), IM_COL32(250, 250, 250, 255));
    list->AddRect(iv(r.min), iv(r.max), IM_COL32(40, 110, 220, 255), 0, 0, 2.0f * scale);
    text(list, "Test banner advert", r, 24 * scale, {0.15f, 0.2f, 0.3f, 1}, {0.5f, 0.5f}, true,
         false);
    out.banner = r;
  }
  if (ads.mrec) {
    const Rect r = mrecRect(window);
    list->AddRectFilled(iv(r.min), iv(r.max), IM_COL32(250, 250, 250, 255), 6.0f * scale);
    list->AddRect(iv(r.min), iv(r.max), IM_COL32(40, 110, 220, 255), 6.0f * scale, 0, 2.0f * scale);
    text(list, "Test advert\n300 x 250", r, 26 * scale, {0.15f, 0.2f, 0.3f, 1}, {0.5f, 0.5f}, true,
         false);
    out.mrec = r;
  }
  if (const auto& showing = ads.fullscreen) {
    const Rect whole{{0.0f, 0.0f}, window};
    list->AddRectFilled(iv(whole.min), iv(whole.max), IM_COL32(18, 22, 34, 255));
    const char* kind = showing->kind == AdKind::Rewarded  ? "Rewarded test advert"
                       : showing->kind == AdKind::AppOpen ? "App-open test advert"
                                                          : "Test advert";
    text(list, kind, {{0, window.y * 0.3f}, {window.x, window.y * 0.45f}}, 56 * scale, {1, 1, 1, 1},
         {0.5f, 0.5f}, true, true);
    text(list, showing->networkName, {{0, window.y * 0.45f}, {window.x, window.y * 0.55f}},
         28 * scale, {0.7f, 0.75f, 0.85f, 1}, {0.5f, 0.5f}, false, false);
    out.fullscreen = whole;
    const float side = 56.0f * scale;
    // A square near the top right: in a window 1280 wide at scale 1 it spans x from 1208 to 1264.
    Rect corner{{window.x - side - 16 * scale, 16 * scale},
                {window.x - 16 * scale, 16 * scale + side}};
    if (showing->secondsLeft > 0.0) {
      list->AddCircleFilled(iv(corner.centre()), side * 0.5f, IM_COL32(255, 255, 255, 40), 32);
      // Rounded up, so 4.2 seconds reads 5 and the count shows 1 until the time is really over.
      text(list, std::to_string(static_cast<int>(std::ceil(showing->secondsLeft))), corner,
           30 * scale, {1, 1, 1, 1}, {0.5f, 0.5f}, true, false);
      if (showing->closable()) {
        // Closing early is allowed for the others; the close sits beside the countdown.
        Rect close{{corner.min.x - side - 12 * scale, corner.min.y},
                   {corner.min.x - 12 * scale, corner.max.y}};
        list->AddCircleFilled(iv(close.centre()), side * 0.5f, IM_COL32(255, 255, 255, 60), 32);
        drawIcon(list, icon("close"), close, IM_COL32(255, 255, 255, 255));
        out.closeButton = close;
      }
    } else {
      // With the countdown over, the close button takes its place in the corner.
      list->AddCircleFilled(iv(corner.centre()), side * 0.5f, IM_COL32(255, 255, 255, 70), 32);
      drawIcon(list, icon("close"), corner, IM_COL32(255, 255, 255, 255));
      out.closeButton = corner;
    }
  }
  return out;
}

void UiDrawer::drawNotice(const std::string& notice, const std::vector<UiView>& ui,
                          glm::vec2 window) {
  if (notice.empty()) return;
  ImDrawList* list = ImGui::GetForegroundDrawList();
  const float scale = advertScale(window);
  // Never under 16 pixels, so a phone held sideways still reads it at arm's length.
  const float pixels = std::max(16.0f, 22.0f * scale);
  const glm::vec2 padding(pixels * 0.6f, pixels * 0.5f);
  auto widest = [&](const std::string& lines, std::size_t& longest) {
    float width = 0.0f;
    longest = 0;
    for (std::size_t start = 0; start <= lines.size();) {
      const std::size_t end = std::min(lines.find('\n', start), lines.size());
      const char* first = lines.data() + start;
      width = std::max(
          width,
          font(pixels, false)->CalcTextSizeA(pixels, 1e9f, 0.0f, first, lines.data() + end).x);
      longest = std::max(longest, end - start);
      start = end + 1;
    }
    return width;
  };
  // A line too wide for the window (a phone upright), or too long to read at a glance, is broken
  // into shorter ones.
  const std::string* shown = &notice;
  std::string wrapped;
  std::size_t longest = 0;
  float width = widest(notice, longest);
  const float room = std::min(window.x - 2.0f * padding.x - 24.0f * scale, 36.0f * pixels);
  if (width > room && room > 0.0f) {
    const auto fitting = static_cast<std::size_t>(static_cast<float>(longest) * room / width);
    wrapped = wrappedLines(notice, std::max<std::size_t>(12, fitting));
    shown = &wrapped;
    width = widest(wrapped, longest);
  }
  const float lines = 1.0f + static_cast<float>(std::count(shown->begin(), shown->end(), '\n'));
  const glm::vec2 size =
      glm::min(glm::vec2(width, pixels * 1.15f * lines) + 2.0f * padding, window);
  // Bottom centre, where the menus leave room between their corner buttons and no top bar is
  // hidden.
  const float bottom = noticeBottom(ui, window, size, 12.0f * scale);
  const Rect box{{(window.x - size.x) * 0.5f, bottom - size.y},
                 {(window.x + size.x) * 0.5f, bottom}};
  list->AddRectFilled(iv(box.min), iv(box.max), IM_COL32(20, 24, 36, 225), pixels * 0.5f);
  list->AddRect(iv(box.min), iv(box.max), IM_COL32(255, 196, 64, 255), pixels * 0.5f, 0,
                std::max(1.5f, 2.0f * scale));
  text(list, *shown, box, pixels, {1, 1, 1, 1}, {0.5f, 0.5f}, false, false);
}

// A text over the middle of the window's lower half: what a notice centred at the foot covers.
bool acrossTheMiddle(const Rect& r, glm::vec2 window) {
  return r.min.y >= window.y * 0.5f && r.min.x < window.x * 0.5f && r.max.x > window.x * 0.5f;
}

float noticeBottom(const std::vector<UiView>& ui, glm::vec2 window, glm::vec2 size, float margin) {
  const float foot = window.y - margin;
  for (float bottom = foot; bottom - size.y >= window.y * 0.5f;) {
    const Rect box{{(window.x - size.x) * 0.5f, bottom - size.y},
                   {(window.x + size.x) * 0.5f, bottom}};
    const UiView* covered = nullptr;
    for (const UiView& view : ui) {
      if (!view.text || view.text->text.empty() || !acrossTheMiddle(view.rect, window)) continue;
      const Rect& r = view.rect;
      if (r.min.x < box.max.x && box.min.x < r.max.x && r.min.y < box.max.y &&
          box.min.y < r.max.y) {
        covered = &view;
        break;
      }
    }
    if (!covered) return bottom;
    bottom = covered->rect.min.y - margin;
  }
  return foot;  // no room clear of them below the middle: at the foot after all
}

TouchLayout touchLayout(glm::vec2 window) {
  // Sized by the window's shorter side, as the scene's own panels are, so a finger fits them on a
  // phone held either way. They keep clear of the scene's buttons in the same corners: the
  // speed-up buttons on the left and the THROTTLE button bottom right.
  const float longSide = std::max(window.x, window.y);
  const float shortSide = std::min(window.x, window.y);
  const float scale = std::max(0.25f, std::min(longSide / 1280.0f, shortSide / 720.0f));
  const bool upright = window.y > window.x;
  TouchLayout t;
  t.stickRadius = 110.0f * scale;
  t.stickCentre = {290.0f * scale, window.y - 170.0f * scale};
  const glm::vec2 pad(280.0f * scale, 100.0f * scale);
  const float padBottom =
      upright ? t.stickCentre.y - t.stickRadius - 20.0f * scale : window.y - 24.0f * scale;
  t.yawPad = {{window.x * 0.5f - pad.x * 0.5f, padBottom - pad.y},
              {window.x * 0.5f + pad.x * 0.5f, padBottom}};
  const float side = 110.0f * scale;
  // Beside the THROTTLE button when the window lies wide, above it when upright.
  const glm::vec2 brakeCorner =
      upright ? glm::vec2(window.x - 30.0f * scale, window.y - 240.0f * scale)
              : glm::vec2(window.x - 240.0f * scale, window.y - 40.0f * scale);
  t.brakeButton = {brakeCorner - glm::vec2(side), brakeCorner};
  return t;
}

void UiDrawer::drawTouch(const TouchState& touch, glm::vec2 window) {
  if (!touch.shown) return;
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  const TouchLayout t = touchLayout(window);
  const ImU32 ring = IM_COL32(255, 255, 255, 90);
  const ImU32 fill = IM_COL32(255, 255, 255, 150);
  if (touch.stickShown) {
    list->AddCircleFilled(iv(t.stickCentre), t.stickRadius, IM_COL32(0, 0, 0, 50), 48);
    list->AddCircle(iv(t.stickCentre), t.stickRadius, ring, 48, 3.0f);
    const glm::vec2 knob = t.stickCentre + glm::vec2(touch.stick.x, -touch.stick.y) * t.stickRadius;
    list->AddCircleFilled(iv(knob), t.stickRadius * 0.4f, fill, 32);
  }
  list->AddRectFilled(iv(t.yawPad.min), iv(t.yawPad.max), IM_COL32(0, 0, 0, 50), 20.0f);
  list->AddRect(iv(t.yawPad.min), iv(t.yawPad.max), ring, 20.0f, 0, 3.0f);
  const float knobX = t.yawPad.centre().x + touch.yaw * t.yawPad.size().x * 0.4f;
  list->AddCircleFilled(ImVec2(knobX, t.yawPad.centre().y), t.yawPad.size().y * 0.35f, fill, 24);
  list->AddCircleFilled(iv(t.brakeButton.centre()), t.brakeButton.size().x * 0.5f,
                        touch.brake ? IM_COL32(240, 120, 60, 200) : IM_COL32(0, 0, 0, 60), 32);
  drawIcon(list, icon("brake"), t.brakeButton, fill);
}

void UiDrawer::drawStats(const FrameStats& stats) {
  ImDrawList* list = ImGui::GetForegroundDrawList();
  char line[200];
  std::snprintf(line, sizeof line,
                "%.0f fps   simulation %.2f ms   rendering %.2f ms   UI %.2f ms   audio %.2f ms   "
                "%zu draws   %zu triangles   %zu UI draws",
                stats.fps, stats.simulationMs, stats.renderMs, stats.uiMs, stats.audioMs,
                stats.draws, stats.triangles, stats.uiDraws);
  ImFont* f = font(16.0f * fontScale_, false);
  const float pixels = 16.0f * fontScale_;
  const ImVec2 size = f->CalcTextSizeA(pixels, 1e9f, 0.0f, line);
  list->AddRectFilled(ImVec2(4, 4), ImVec2(size.x + 16, size.y + 12), IM_COL32(0, 0, 0, 160), 4.0f);
  list->AddText(f, pixels, ImVec2(10, 8), IM_COL32(255, 255, 255, 255), line);
}

std::size_t UiDrawer::endFrame() {
  ImGui::Render();
  ImDrawData* drawn = ImGui::GetDrawData();
  if (pass_) {
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    return pass_->draw(*drawn, glm::vec2(white.x, white.y));
  }
  ImGui_ImplOpenGL3_RenderDrawData(drawn);
  std::size_t draws = 0;
  for (int i = 0; i < drawn->CmdListsCount; ++i)
    for (const ImDrawCmd& command : drawn->CmdLists[i]->CmdBuffer)
      if (!command.UserCallback && command.ElemCount > 0) ++draws;
  return draws;
}

}  // namespace aloft
