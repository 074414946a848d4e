#include "engine/window/window.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <future>

#include <SDL_syswm.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/audio/audio_device.h"
#include "engine/base/diagnostics.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/net/network.h"
#include "engine/render/damage.h"
#include "engine/render/renderer.h"
#include "engine/scene/screen.h"
#include "engine/text/font.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

/// Each copy into the window waits for the X server to take it, which costs about as much as the server copying this
/// many pixels more: areas whose bounding box adds no more are copied as one.
constexpr int64_t kPixelsWorthACopy = int64_t{128} * 256;

}  // namespace

std::chrono::steady_clock::time_point NextFrameDue(std::chrono::steady_clock::time_point due,
                                                   std::chrono::steady_clock::time_point now,
                                                   std::chrono::steady_clock::duration period) {
  const std::chrono::steady_clock::time_point next = due + period;
  return next < now ? now + period : next;
}

std::chrono::steady_clock::time_point FrameTime(std::chrono::steady_clock::time_point due,
                                                std::chrono::steady_clock::time_point now,
                                                std::chrono::steady_clock::duration period) {
  return now < due + period ? std::min(due, now) : now;
}

glm::ivec2 FirstWindowSize() {
  constexpr float kShareOfDesktop = 0.92f;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) ThrowSdlError("open the display");
  SDL_Rect desktop;
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) return Screen::kDesignSize;
  return Screen::kDesignSize * std::min(1.0f, static_cast<float>(desktop.h) * kShareOfDesktop / Screen::kDesignSize.y);
}

namespace {

void SetIcon(SDL_Window* window, const Image& icon) {
  if (!icon) return;
  const Bitmap page = icon.data().texture->Load();
  const Vec2 pageSize(page.width, page.height);
  const glm::ivec2 corner = icon.data().uv.min * pageSize, size = icon.data().uv.size() * pageSize;
  Bitmap pixels(size.x, size.y);
  for (int i = 0; i < size.x * size.y; ++i) pixels.pixels[i] = page.at(corner.x + i % size.x, corner.y + i / size.x);
  SDL_SetWindowIcon(window, SurfaceOver(pixels.pixels.data(), size.x, size.y).get());
}

/// Dear ImGui on top of the game, while this lives.
class DeveloperOverlay {
 public:
  DeveloperOverlay(const Renderer& renderer, std::function<void()> panels)
      : sdl_(renderer.sdl()), panels_(std::move(panels)) {
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForSDLRenderer(renderer.window());
    AddFonts();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    font_.reset(
        SDL_CreateTextureFromSurface(sdl_, SurfaceOver(reinterpret_cast<uint32_t*>(pixels), width, height).get()));
  }
  ~DeveloperOverlay() {
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  DeveloperOverlay(const DeveloperOverlay&) = delete;
  DeveloperOverlay& operator=(const DeveloperOverlay&) = delete;

  /// True when the event was meant for a panel and not for the game.
  bool Take(const SDL_Event& event) const {
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (event.type == SDL_KEYDOWN) return ImGui::GetIO().WantCaptureKeyboard;
    return (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEWHEEL) && ImGui::GetIO().WantCaptureMouse;
  }

  void Draw() const {
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    CatchAndReport(panels_);
    ImGui::Render();
    const ImDrawData& frame = *ImGui::GetDrawData();
    SDL_RenderSetScale(sdl_, frame.FramebufferScale.x, frame.FramebufferScale.y);
    for (const ImDrawList* list : std::span(frame.CmdLists, frame.CmdListsCount)) Submit(*list);
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_RenderSetScale(sdl_, 1, 1);
  }

 private:
  // Debian builds the library's SDL input back end, but not the one that draws through SDL.
  void Submit(const ImDrawList& list) const {
    constexpr int kStride = sizeof(ImDrawVert);
    const ImDrawVert* first = list.VtxBuffer.Data;
    for (const ImDrawCmd& command : list.CmdBuffer) {
      const glm::ivec2 from(command.ClipRect.x, command.ClipRect.y), to(command.ClipRect.z, command.ClipRect.w);
      const SDL_Rect clip{from.x, from.y, to.x - from.x, to.y - from.y};
      SDL_RenderSetClipRect(sdl_, &clip);
      SDL_RenderGeometryRaw(sdl_, font_.get(), &first->pos.x, kStride, reinterpret_cast<const SDL_Color*>(&first->col),
                            kStride, &first->uv.x, kStride, list.VtxBuffer.Size,
                            list.IdxBuffer.Data + command.IdxOffset, static_cast<int>(command.ElemCount),
                            sizeof(ImDrawIdx));
    }
  }

  // The panels print the game's names and captions, so they take its CJK face (Korean forms) over their own Latin
  // one: the Hangul syllables, and the kana and common kanji.
  static void AddFonts() {
    ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
    fonts.AddFontDefault();
    ImVector<ImWchar> ranges;
    ImFontGlyphRangesBuilder wanted;
    wanted.AddRanges(fonts.GetGlyphRangesKorean());
    wanted.AddRanges(fonts.GetGlyphRangesJapanese());
    wanted.BuildRanges(&ranges);
    ImFontConfig merged;
    merged.MergeMode = true;
    const Font::FaceFile cjk = Font::CjkFace("kr");
    if (!std::filesystem::exists(cjk.path))
      return Log::Warning("The developer panels have no CJK face ({0})", cjk.path);
    merged.FontNo = cjk.index;
    // Kept by the atlas until it builds, which is below.
    static ImVector<ImWchar> kept;
    kept.swap(ranges);
    fonts.AddFontFromFileTTF(cjk.path.c_str(), kDeveloperFontPixels, &merged, kept.Data);
  }
  static constexpr float kDeveloperFontPixels = 14;

  SDL_Renderer* sdl_;
  SdlPtr<SDL_Texture> font_;
  std::function<void()> panels_;
};

class Window {
 public:
  explicit Window(const WindowOptions& options)
      : renderer_(options.title, FirstWindowSize(), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI, /*vsync=*/true) {
    const glm::ivec2 smallest = Screen::kDesignSize / 4.0f;
    SDL_SetWindowMinimumSize(renderer_.window(), smallest.x, smallest.y);
    renderer_.HoldFramesForPages(true);
    SetIcon(renderer_.window(), options.icon);
    if (options.developerPanels) overlay_.emplace(renderer_, options.developerPanels);
    // The renderer says it waits for the refresh when asked to, even where OpenGL cannot (as under Xvfb).
    waitsForRefresh_ = SDL_GL_GetSwapInterval() != 0;
    // A display that waits for its refresh swaps whole frames, which never tear and cost a graphics card little.
    if (!overlay_ && !waitsForRefresh_) copyParts_ = PartCopierFor(renderer_.window());
  }

  void Run(Runtime& runtime) {
    const Application& application = Application::Current();
    Clock::time_point last = Clock::now(), due = last;
    while (!application.quitRequested) {
      if (application.paused) SDL_WaitEvent(nullptr);
      TakeEvents();
      if (application.paused) {
        if (audio_) audio_->Update();
        wholeFrameDue_ = true;
        continue;
      }
      const Clock::time_point now = Clock::now();
      const Clock::time_point stands = waitsForRefresh_ ? now : FrameTime(due, now, FramePeriod());
      runtime.Step(std::chrono::duration<double>(stands - std::exchange(last, stands)).count());
      if (audio_) audio_->Update();
      Present();
      // The sound opens once the first frame is on the screen, which it would otherwise hold back by as long as the
      // device takes to open (a tenth of a second where there is none to find), and on a thread of its own, so that
      // no frame waits for it either.
      if (!audio_ && presented_) TakeAudio();
      due = NextFrame(due, now);
      Network::SleepUntil(due);
    }
  }

 private:
  void TakeAudio() {
    if (!openingAudio_.valid()) {
      openingAudio_ = std::async(std::launch::async, [] { return std::make_unique<AudioDevice>(); });
    } else if (openingAudio_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      audio_ = openingAudio_.get();
    }
  }

  /// The display's refresh, or the game's wish when that is slower. Rounded up to the clock's tick, so that frames
  /// never add up to less than the time they stand for: six periods at 60 a second are a tenth of a second at least.
  Clock::duration FramePeriod() const {
    constexpr int kUnknownRefresh = 60;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(renderer_.window());
    const int refresh = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                            ? mode.refresh_rate
                            : kUnknownRefresh;
    const int wished = Application::Current().targetFrameRate;
    return std::chrono::ceil<Clock::duration>(
        std::chrono::duration<double>(1.0 / (wished > 0 ? std::min(wished, refresh) : refresh)));
  }

  Clock::time_point NextFrame(Clock::time_point due, Clock::time_point now) const {
    const Clock::duration period = FramePeriod();
    if (waitsForRefresh_) {
      // The display paces the frames; a frame falls a little short of it, so that no refresh is missed.
      constexpr double kShareOfFrame = 0.97;
      return now + std::chrono::duration_cast<Clock::duration>(period * kShareOfFrame);
    }
    return NextFrameDue(due, now, period);
  }

  void TakeEvents() {
    glm::ivec2 pixels, points;
    SDL_GetRendererOutputSize(renderer_.sdl(), &pixels.x, &pixels.y);
    SDL_GetWindowSize(renderer_.window(), &points.x, &points.y);
    Screen::SetWindowPixels(pixels);
    pointToScreen_ = Screen::ScreenToWindow().Inverse() * Affine::From({}, 0, Vec2(pixels) / Vec2(glm::max(points, 1)));
    for (SDL_Event event; SDL_PollEvent(&event);) {
      if (!overlay_ || !overlay_->Take(event)) Handle(event);
    }
  }

  // SDL turns the first finger into mouse events, which is all the touch that the game wants.
  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT: return Application::Quit();
      case SDL_MOUSEMOTION: return Input::FeedMove(pointToScreen_.Apply(Vec2(event.motion.x, event.motion.y)));
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (event.button.button != SDL_BUTTON_LEFT) return;
        const Vec2 position = pointToScreen_.Apply(Vec2(event.button.x, event.button.y));
        return event.type == SDL_MOUSEBUTTONDOWN ? Input::FeedPress(position) : Input::FeedRelease(position);
      }
      case SDL_MOUSEWHEEL: return Input::FeedWheel(event.wheel.preciseY);
      case SDL_KEYDOWN:
        if (!event.key.repeat) Input::FeedKey(KeyOf(event.key.keysym.sym));
        return;
      case SDL_WINDOWEVENT: return Handle(event.window);
      default: return;
    }
  }

  void Handle(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED: wholeFrameDue_ = true; return;
      case SDL_WINDOWEVENT_MINIMIZED: return Application::SetPaused(true);
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED: return Application::SetPaused(false);
      case SDL_WINDOWEVENT_FOCUS_GAINED: return Application::SetFocused(true);
      case SDL_WINDOWEVENT_FOCUS_LOST: return Application::SetFocused(false);
      default: return;
    }
  }

  static Key KeyOf(SDL_Keycode code) {
    if (code == SDLK_AC_BACK) return Key::Escape;
    return static_cast<Key>(code >= SDLK_F1 && code <= SDLK_F12 ? static_cast<int>(Key::F1) + (code - SDLK_F1) : code);
  }

  // A frame that changed nothing is not shown. Where GLX copies parts of the frame into the window, as Mesa's does, and
  // no refresh is waited for, only what changed is drawn and copied, and the frame behind stays whole; elsewhere a
  // change is drawn and shown whole.
  void Present() {
    Application::Current().keepScreenAwake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    const bool whole = overlay_ || std::exchange(wholeFrameDue_, false);
    std::vector<SDL_Rect> areas;
    if (whole) {
      // Held back for its pages, the window keeps the frame before.
      if (!renderer_.DrawScene()) {
        wholeFrameDue_ = true;
        return;
      }
      const glm::ivec2 pixels = Screen::WindowPixels();
      areas = {{0, 0, pixels.x, pixels.y}};
    } else {
      areas = renderer_.DrawChanges(copyParts_.has_value());
      if (areas.empty()) return;
    }
    if (overlay_) overlay_->Draw();
    // Never swapped, the back buffer keeps the frame.
    if (copyParts_) {
      SDL_RenderFlush(renderer_.sdl());
      const glm::ivec2 pixels = Screen::WindowPixels();
      // Outside the areas the back buffer holds what the window shows, so a copy may take in more than they hold.
      const size_t most = areas.size();
      for (const SDL_Rect& area : JoinedAddingLeast(std::move(areas), most, kPixelsWorthACopy))
        copyParts_->copy(copyParts_->display, copyParts_->window, area.x, pixels.y - area.y - area.h, area.w, area.h);
    } else {
      SDL_RenderPresent(renderer_.sdl());
    }
    // The launch benchmark waits for this line.
    if (!presented_) Log::Info("Presented the first frame");
    presented_ = true;
  }

  /// How GLX copies a part of the back buffer into the window, leaving the back buffer as it was.
  struct PartCopier {
    using Copy = void(void* display, unsigned long window, int x, int y, int width, int height);
    Copy* copy;
    void* display;
    unsigned long window;
  };
  static std::optional<PartCopier> PartCopierFor(SDL_Window* window) {
    SDL_SysWMinfo system;
    SDL_VERSION(&system.version);
    using Extensions = const char*(void* display, int screen);
    auto* copy = reinterpret_cast<PartCopier::Copy*>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    auto* extensions = reinterpret_cast<Extensions*>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (!copy || !extensions || !SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11) {
      return std::nullopt;
    }
    const char* names = extensions(system.info.x11.display, SDL_GetWindowDisplayIndex(window));
    if (!names || std::string_view(names).find("GLX_MESA_copy_sub_buffer") == std::string_view::npos)
      return std::nullopt;
    return PartCopier{copy, system.info.x11.display, system.info.x11.window};
  }

  Renderer renderer_;
  std::unique_ptr<AudioDevice> audio_;
  std::future<std::unique_ptr<AudioDevice>> openingAudio_;
  std::optional<DeveloperOverlay> overlay_;
  Affine pointToScreen_;
  bool presented_ = false;
  std::optional<PartCopier> copyParts_;
  /// After a pause, a change of size or a part of the window uncovered, the frame is drawn whole.
  bool wholeFrameDue_ = true;
  bool waitsForRefresh_ = false;
};

}  // namespace

void RunInWindow(Runtime& runtime, const WindowOptions& options) {
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  Window(options).Run(runtime);
}

void ShowErrorBox(const std::string& title, const std::string& text) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0)
    Log::Error("No message box: {0}", SDL_GetError());
}

bool OpenInBrowser(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Error("Cannot open {0}: {1}", url, SDL_GetError());
  return false;
}

}  // namespace engine
