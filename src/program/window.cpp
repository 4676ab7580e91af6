// The SDL window with OpenGL 3 and ImGui. The loop sleeps until input, a worker's
// wake-up or the nearest requested repaint, so an idle window costs next to nothing.
#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "gui/shell/host.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "program/dialog_owner.h"
#include "program/frame_stats.h"
#include "program/input_pacing.h"
#include "program/redraw.h"
#include "program/window.h"
#include "gui/widgets/fonts.h"
#include "gui/widgets/layout_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"

extern const unsigned char icon_png[];
extern const std::size_t icon_png_size;

namespace {

constexpr const char* kTitle = "Ορβάντα";

void set_icon(SDL_Window* window) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load_from_memory(icon_png, static_cast<int>(icon_png_size), &w, &h, &n, 4);
  if (!px) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (s) {
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
  }
  stbi_image_free(px);
}

// Reads the back buffer and writes it as PNG; true when the file was written.
bool save_screenshot(SDL_Window* window, const std::string& path) {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL rows run bottom to top.
  std::vector<unsigned char> flipped(px.size());
  std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::copy_n(px.data() + static_cast<std::size_t>(h - 1 - y) * row, row, flipped.data() + static_cast<std::size_t>(y) * row);
  // Encoded in memory and written through the platform layer, so a UTF-8 path holds on Windows too.
  std::string png;
  auto append = [](void* to, void* data, int size) {
    static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, w, h, 4, flipped.data(), static_cast<int>(row))) return false;
  return !platform::write_file(platform::path_from_utf8(path), png);
}

// The window's size: 1360 x 860, or in demo mode ORVANTA_SIZE ("1920x1080") for
// screenshots at other widths; a value that does not read, or is below the minimum, is
// ignored.
void window_size(int& w, int& h) {
  w = 1360;
  h = 860;
  const char* demo = std::getenv("ORVANTA_DEMO");
  const char* size = std::getenv("ORVANTA_SIZE");
  if (!demo || !size) return;
  int sw = 0, sh = 0;
  char end = 0;
  if (std::sscanf(size, "%dx%d%c", &sw, &sh, &end) != 2) return;
  if (sw < 980 || sh < 600 || sw > 16384 || sh > 16384) return;
  w = sw;
  h = sh;
}

// The frame's draw data as one number. A frame whose drawing is exactly what is already
// on screen is not rendered again: timed repaints (the live pages' 0.5 s) often change
// nothing visible, and a software renderer pays for every frame it rasterises.
std::size_t draw_data_hash(const ImDrawData* d) {
  std::size_t h = 0;
  auto mix = [&h](const void* p, std::size_t n) {
    std::size_t v = std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(p), n));
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  };
  mix(&d->DisplaySize, sizeof d->DisplaySize);
  mix(&d->FramebufferScale, sizeof d->FramebufferScale);
  for (int l = 0; l < d->CmdListsCount; ++l) {
    const ImDrawList* list = d->CmdLists[l];
    mix(list->VtxBuffer.Data, static_cast<std::size_t>(list->VtxBuffer.Size) * sizeof(ImDrawVert));
    mix(list->IdxBuffer.Data, static_cast<std::size_t>(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
    for (const ImDrawCmd& c : list->CmdBuffer) {
      std::size_t fields[] = {static_cast<std::size_t>(c.ElemCount), static_cast<std::size_t>(c.IdxOffset),
                              static_cast<std::size_t>(c.VtxOffset), reinterpret_cast<std::size_t>(c.TextureId),
                              reinterpret_cast<std::size_t>(c.UserCallback)};
      mix(fields, sizeof fields);
      mix(&c.ClipRect, sizeof c.ClipRect);
    }
  }
  return h;
}

// Asks for an OpenGL 3.2 core context and opens the window, centred, at its starting size.
// Null (the reason printed, SDL closed) when either fails.
SDL_Window* open_window(int width, int height, SDL_GLContext& gl) {
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "Error: %s\n", SDL_GetError());
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "Error: %s\n", SDL_GetError());
    SDL_Quit();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, 980, 600);
  set_icon(window);
  gl = SDL_GL_CreateContext(window);
  if (!gl) {
    std::fprintf(stderr, "Error: %s\n", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, gl);
  give_dialogs_owner(window);
  SDL_GL_SetSwapInterval(1);
  return window;
}

// The toolkit's context on the fonts built meanwhile, with the program's style, drawing
// through SDL and OpenGL.
void start_imgui(SDL_Window* window, SDL_GLContext gl, ImFontAtlas* atlas) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext(atlas);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the toolkit keeps no file of its own
  io.LogFilename = nullptr;
  io.ConfigInputTextCursorBlink = false;  // a blinking caret would need a repaint twice a second
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;  // Tab moves between fields, keys move sliders
  apply_app_style();
  ImGui_ImplSDL2_InitForOpenGL(window, gl);
  ImGui_ImplOpenGL3_Init("#version 150");
}

// The loop of the open window and what it keeps from one frame to the next.
class FrameLoop {
 public:
  FrameLoop(SDL_Window* window, AppHost& app, FrameStats& stats, int width, int height)
      : window_(window), app_(app), ui_(app.ui()), stats_(stats),
        windowed_{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height} {
    redraw_.init();
  }

  // Until the window is closed: wait for something to happen, then draw the frames it asks for.
  void run() {
    while (!done_) {
      if (held_) {
        SDL_Event next = *held_;
        held_.reset();
        handle(next);
      }
      wait_for_work();
      SDL_Event e;
      while (!held_ && SDL_PollEvent(&e)) handle(e);
      if (done_) break;
      if (extra_frames_ <= 0 && !repaint_due()) continue;
      if (extra_frames_ > 0) --extra_frames_;
      if (repaint_due()) ui_.repaint_at.reset();
      draw_frame();
      apply_window_requests();
      plan_next_frames();
    }
  }

 private:
  bool repaint_due() const { return ui_.repaint_at && *ui_.repaint_at <= Clock::now(); }

  void handle(SDL_Event& e) {
    if (pacing_.holds(e)) {
      held_ = e;
      extra_frames_ = std::max(extra_frames_, 1);
      return;
    }
    // SDL counts a wheel turned to the right as positive, the toolkit as scrolling left; its
    // backend passes the sign on as it is, so a tilt right would move the view left.
    if (e.type == SDL_MOUSEWHEEL) {
      e.wheel.x = -e.wheel.x;
      e.wheel.preciseX = -e.wheel.preciseX;
    }
    ImGui_ImplSDL2_ProcessEvent(&e);
    pacing_.applied(e, ImGui::GetIO());
    shown_stale_ = true;  // exposed, resized, or input: draw afresh
    if (e.type == SDL_QUIT) done_ = true;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
        e.window.windowID == SDL_GetWindowID(window_))
      done_ = true;
    extra_frames_ = 2;
  }

  // Sleeps until input, a worker's wake-up or the nearest requested repaint, unless a
  // frame is already due.
  void wait_for_work() {
    if (extra_frames_ > 0) return;
    Instant now = Clock::now();
    if (ui_.repaint_at && *ui_.repaint_at <= now) return;
    int timeout = -1;
    if (ui_.repaint_at) {
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(*ui_.repaint_at - now).count() + 1;
      timeout = static_cast<int>(std::clamp<long long>(ms, 1, 60 * 60 * 1000));
    }
    SDL_Event e;
    int got = timeout < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeout);
    if (got) handle(e);
  }

  // Builds the frame and shows it when its drawing differs from what is on screen; a
  // screenshot or the end of a measurement exits here.
  void draw_frame() {
    if (stats_.active()) stats_.frame_begin();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    pacing_.begin_frame(ImGui::GetIO());
    ImGui::NewFrame();
    app_.frame();
    pacing_.end_frame();
    ImGui::Render();
    if (layout_recording()) {
      int wx = 0, wy = 0, ww = 0, wh = 0;
      SDL_GetWindowPosition(window_, &wx, &wy);
      SDL_GetWindowSize(window_, &ww, &wh);
      layout_frame_done(wx, wy, ww, wh);
    }
    std::size_t drawn = draw_data_hash(ImGui::GetDrawData());
    // While measuring, every frame is rendered: the figure is a frame that changed.
    if (ui_.screenshot || shown_stale_ || shown_ != drawn || stats_.active()) {
      int dw = 0, dh = 0;
      SDL_GL_GetDrawableSize(window_, &dw, &dh);
      // Measured and screenshot frames, and frames after input or exposure, are drawn whole.
      const Redraw::Shown how =
          redraw_.draw(ImGui::GetDrawData(), dw, dh, ui_.screenshot || shown_stale_ || stats_.active());
      if (stats_.active()) stats_.frame_end(ui_.loading);
      if (!font_pixels_freed_) {
        // The first frame uploaded the font texture; the atlas's own copy of it can go.
        ImGui::GetIO().Fonts->ClearTexData();
        font_pixels_freed_ = true;
      }

      if (ui_.screenshot) {
        bool ok = save_screenshot(window_, *ui_.screenshot);
        if (!ok) std::fprintf(stderr, "Error: the screenshot %s could not be written\n", ui_.screenshot->c_str());
        std::fflush(stderr);
        std::_Exit(ok ? 0 : 1);
      }
      if (how == Redraw::Shown::NeedsSwap) SDL_GL_SwapWindow(window_);
      shown_ = drawn;
      shown_stale_ = false;
    }
    if (stats_.active()) {
      if (stats_.frame_shown()) {
        stats_.print();
        std::_Exit(0);
      }
      extra_frames_ = std::max(extra_frames_, 1);  // frames back to back while measuring
    }
  }

  // The title and full screen the application asked for.
  void apply_window_requests() {
    if (ui_.window_title) {
      title_ = *ui_.window_title;
      ui_.window_title.reset();
      SDL_SetWindowTitle(window_, title_.c_str());
    }
    bool want_full = ui_.fullscreen;
    if (want_full == fullscreen_) return;
    fullscreen_ = want_full;
    if (fullscreen_) {
      SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
      SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
      // Full screen is the window manager's work; with none, nobody answers the request and
      // SDL would still take the window to be the screen's size. Cover the screen first.
      SDL_Rect screen;
      const int display = SDL_GetWindowDisplayIndex(window_);
      if (display >= 0 && SDL_GetDisplayBounds(display, &screen) == 0) {
        SDL_SetWindowPosition(window_, screen.x, screen.y);
        SDL_SetWindowSize(window_, screen.w, screen.h);
      }
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(window_, 0);
      // Back to the place and size it had, set explicitly: without a window manager SDL
      // keeps the screen's size, and the picture would be drawn for a taller window.
      SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    extra_frames_ = 2;
    shown_stale_ = true;
  }

  // The frames the one just drawn asks for without waiting for input.
  void plan_next_frames() {
    // A spinner turns at about ten frames a second: enough to show work goes on.
    if (take_animation_request()) request_repaint_after(ui_, 0.1);
    // A layout sized from the last frame changed: draw again now, without waiting for input
    // (a few frames in a row at most, should two sizes ever chase each other).
    // So does a window whose contents changed size: its scroll range and bars follow a frame
    // later (a page that grew a vertical bar is a bar's width narrower than its contents were).
    const bool resized = window_contents_resized();
    if ((take_settling_request() || resized) && settling_frames_ < 4) {
      ++settling_frames_;
      extra_frames_ = std::max(extra_frames_, 1);
    } else {
      settling_frames_ = 0;
    }
    // A click takes effect in the frame its button is released in; draw two more so
    // what it changed is on screen without waiting for the next input.
    const ImGuiIO& io = ImGui::GetIO();
    for (int b = 0; b < 5; ++b)
      if (io.MouseDown[b] || io.MouseReleased[b]) extra_frames_ = std::max(extra_frames_, 2);
  }

  SDL_Window* window_;
  AppHost& app_;
  UiRequests& ui_;
  FrameStats& stats_;
  Redraw redraw_;
  bool done_ = false;
  int extra_frames_ = 2;  // ImGui settles layout over a frame or two after any change
  std::string title_ = kTitle;
  bool fullscreen_ = false;
  SDL_Rect windowed_;  // the place and size before full screen
  bool font_pixels_freed_ = false;
  int settling_frames_ = 0;  // frames in a row drawn again for a size that changed
  // The drawing on screen; when stale, the next frame is rendered. (Two fields, not an
  // optional: GCC 12 reports a false maybe-uninitialized on the optional's compare.)
  std::size_t shown_ = 0;
  bool shown_stale_ = true;
  // The first event the frame being built may not take (stops the reading of events until
  // that frame is drawn), and what the frame takes of the events before it.
  std::optional<SDL_Event> held_;
  InputPacing pacing_;
};

}  // namespace

int run_window(std::chrono::steady_clock::time_point start) {
  FrameStats stats(start);
  // The font atlas takes the longest at start: build it while the window and GL open.
  auto atlas = std::make_unique<ImFontAtlas>();
  std::thread font_thread([a = atlas.get()] {
    if (!install_fonts(a)) a->Clear();
  });
  struct Joiner {
    std::thread& t;
    ~Joiner() {
      if (t.joinable()) t.join();
    }
  } joiner{font_thread};

  int width = 0, height = 0;
  window_size(width, height);
  SDL_GLContext gl = nullptr;
  SDL_Window* window = open_window(width, height, gl);
  if (!window) return 1;
  font_thread.join();
  start_imgui(window, gl, atlas.get());

  Uint32 wake_event = SDL_RegisterEvents(1);
  auto app = std::make_unique<AppHost>();
  app->set_waker([wake_event] {
    SDL_Event e{};
    e.type = wake_event;
    SDL_PushEvent(&e);
  });
  if (app->ui().screenshot_run || stats.active()) SDL_GL_SetSwapInterval(0);
  {
    FrameLoop loop(window, *app, stats, width, height);
    loop.run();
  }

  app.reset();
  finish_audio();  // the players' devices close in the background; SDL_Quit must not race them
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  atlas.reset();
  give_dialogs_owner(nullptr);
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
