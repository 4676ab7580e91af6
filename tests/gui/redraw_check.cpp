// Checks the partial redraw under X11: frames that change in a few places without input
// are drawn by Redraw into its kept picture and copied onto the window in parts; what the
// X server then holds must equal, pixel for pixel, the same frame drawn whole.
//   redraw_check   (needs DISPLAY; exits 0 when every frame matched)
#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "program/redraw.h"

namespace {
constexpr int kWidth = 800, kHeight = 600;

struct Step {
  int tick;              // what the changing texts show
  bool longer;           // one text gets longer: more vertices, the whole picture again
  Redraw::Shown expect;  // how Redraw must show it
};

// One frame: static text and shapes, twelve pairs of ageing labels spread over the window
// (one row of them under a translucent band, so a pixel blended twice would show), a band
// changing its shade over four of them, and a turning arc.
void build(const Step& s) {
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(kWidth, kHeight));
  ImGui::Begin("frame", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
  for (int i = 0; i < 30; ++i) ImGui::Text("Static line %d of the page, drawn the same in every frame", i);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  for (int i = 0; i < 12; ++i) {
    const float x = 40.0f + static_cast<float>(i % 4) * 190.0f, y = 60.0f + static_cast<float>(i / 4) * 180.0f;
    char label[32];
    std::snprintf(label, sizeof label, "%02d:%02d", (s.tick * (i + 1)) / 60 % 100, (s.tick * (i + 1)) % 60);
    std::string text = label;
    if (s.longer && i == 5) text += " and more";
    dl->AddText(ImVec2(x, y), IM_COL32(20, 20, 120, 255), text.c_str());
    dl->AddText(ImVec2(x + 48, y), IM_COL32(150, 20, 20, 255), label);  // a neighbour closer than a gap
  }
  dl->AddRectFilled(ImVec2(20, 50), ImVec2(780, 80), IM_COL32(40, 160, 40, 90));
  // A band whose shade changes over four labels that changed apart: its place joins theirs.
  dl->AddRectFilled(ImVec2(30, 415), ImVec2(330, 435), IM_COL32(200, 100, 0, 60 + s.tick % 5 * 20));
  const float a = 0.4f * static_cast<float>(s.tick);
  dl->PathArcTo(ImVec2(700, 520), 30, a, a + 4.0f, 24);
  dl->PathStroke(IM_COL32(42, 120, 214, 255), 0, 4.0f);
  ImGui::End();
  ImGui::Render();
}

// The window's pixels as the X server holds them, RGB top row first.
std::vector<unsigned char> on_screen(SDL_Window* w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  std::vector<unsigned char> out;
  if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return out;
  XImage* img = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
  if (!img) return out;
  out.resize(static_cast<std::size_t>(kWidth) * kHeight * 3);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const unsigned long p = XGetPixel(img, x, y);
      unsigned char* o = &out[(static_cast<std::size_t>(y) * kWidth + x) * 3];
      o[0] = static_cast<unsigned char>((p & img->red_mask) >> __builtin_ctzl(img->red_mask));
      o[1] = static_cast<unsigned char>((p & img->green_mask) >> __builtin_ctzl(img->green_mask));
      o[2] = static_cast<unsigned char>((p & img->blue_mask) >> __builtin_ctzl(img->blue_mask));
    }
  XDestroyImage(img);
  return out;
}

// The frame drawn whole into the back buffer (never swapped), RGB top row first.
std::vector<unsigned char> drawn_whole(ImDrawData* d) {
  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0.97f, 0.97f, 0.97f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(d);
  std::vector<unsigned char> px(static_cast<std::size_t>(kWidth) * kHeight * 4), out(px.size() / 4 * 3);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      std::memcpy(&out[(static_cast<std::size_t>(y) * kWidth + x) * 3],
                  &px[(static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4], 3);
  return out;
}

const char* name_of(Redraw::Shown s) {
  switch (s) {
    case Redraw::Shown::NeedsSwap: return "needs a swap";
    case Redraw::Shown::InPlace: return "in place";
    case Redraw::Shown::Unchanged: return "unchanged";
  }
  return "?";
}
}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "redraw_check: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("redraw_check", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
  SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!gl) {
    std::fprintf(stderr, "redraw_check: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_MakeCurrent(window, gl);
  SDL_GL_SetSwapInterval(0);
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  ImGui_ImplSDL2_InitForOpenGL(window, gl);
  ImGui_ImplOpenGL3_Init("#version 150");
  Redraw redraw;
  redraw.init();
  // Let the window be mapped and settle at its size before the first frame.
  for (int i = 0; i < 20; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_Delay(10);
  }

  const std::vector<Step> steps = {
      {1, false, Redraw::Shown::InPlace},   {2, false, Redraw::Shown::InPlace},
      {3, false, Redraw::Shown::InPlace},   {3, false, Redraw::Shown::Unchanged},
      {4, true, Redraw::Shown::InPlace},    {5, true, Redraw::Shown::InPlace},
      {6, false, Redraw::Shown::InPlace},   {67, false, Redraw::Shown::InPlace},
  };
  int failures = 0;
  auto frame = [](const Step& s) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    build(s);
    return ImGui::GetDrawData();
  };
  // A whole frame first, as after input; the steps follow without input.
  if (redraw.draw(frame({0, false, Redraw::Shown::NeedsSwap}), kWidth, kHeight, true) != Redraw::Shown::NeedsSwap) {
    std::fprintf(stderr, "redraw_check: a whole frame was not drawn whole\n");
    ++failures;
  }
  SDL_GL_SwapWindow(window);
  for (const Step& s : steps) {
    ImDrawData* d = frame(s);
    const Redraw::Shown how = redraw.draw(d, kWidth, kHeight, false);
    glFinish();
    if (how != s.expect) {
      std::fprintf(stderr, "redraw_check: tick %d was shown %s, not %s\n", s.tick, name_of(how), name_of(s.expect));
      ++failures;
    }
    if (how == Redraw::Shown::NeedsSwap) SDL_GL_SwapWindow(window);
    const std::vector<unsigned char> shown = on_screen(window), whole = drawn_whole(d);
    if (shown.size() != whole.size()) {
      std::fprintf(stderr, "redraw_check: the window's pixels could not be read\n");
      return 1;
    }
    int differ = 0, fx = -1, fy = -1;
    // The kept picture and the window are blended in different formats, which may round
    // an antialiased edge one step apart; a missed or doubled part is tens of steps off.
    auto off = [&](std::size_t i) {
      for (std::size_t c = i; c < i + 3; ++c)
        if (std::abs(int{shown[c]} - int{whole[c]}) > 2) return true;
      return false;
    };
    for (std::size_t i = 0; i < shown.size(); i += 3)
      if (off(i)) {
        if (differ++ == 0) fx = static_cast<int>(i / 3 % kWidth), fy = static_cast<int>(i / 3 / kWidth);
      }
    if (differ) {
      std::fprintf(stderr, "redraw_check: tick %d: %d pixels differ from the frame drawn whole, the first at %d,%d\n",
                   s.tick, differ, fx, fy);
      ++failures;
    }
  }
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  if (failures == 0) std::printf("redraw_check: %zu frames drawn in parts match the frames drawn whole\n", steps.size());
  return failures == 0 ? 0 : 1;
}
