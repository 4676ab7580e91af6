// SDL2 + OpenGL 3.2 core + Dear ImGui under Wine: one frame like the program's (cleared to a
// colour, an ImGui window drawn over it), read back with glReadPixels and written as a PNG
// with stb_image_write. A GUI-subsystem program (no console), so it reports into a text file.
// Usage: gl_smoke OUT.png REPORT.txt
#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Opened by main before its first call to fail, which uses it without a null check. Every path
// after the opening closes it exactly once.
FILE* report = nullptr;

int fail(const char* what) {
  std::fprintf(report, "FAILED %s: %s\n", what, SDL_GetError());
  std::fclose(report);
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 means there is no report to read; 1 means the report holds a FAILED line, and 0
  // means it ends in ok.
  if (argc != 3) return 2;
  report = std::fopen(argv[2], "w");
  if (!report) return 2;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return fail("SDL_Init");
  std::fprintf(report, "video driver %s\n", SDL_GetCurrentVideoDriver());
  // The attributes must be set before SDL_CreateWindow, because SDL chooses the window's pixel
  // format from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  const int w = 640, h = 400;
  SDL_Window* window = SDL_CreateWindow("Orvanta smoke", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return fail("SDL_CreateWindow");
  SDL_GLContext gl = SDL_GL_CreateContext(window);
  if (!gl) return fail("SDL_GL_CreateContext");
  SDL_GL_MakeCurrent(window, gl);
  SDL_GL_SetSwapInterval(0);
  std::fprintf(report, "GL_VERSION %s\nGL_RENDERER %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Without a file name ImGui doesn't write its imgui.ini into the working directory.
  io.IniFilename = nullptr;
  ImGui_ImplSDL2_InitForOpenGL(window, gl);
  if (!ImGui_ImplOpenGL3_Init("#version 150")) return fail("ImGui_ImplOpenGL3_Init");

  int fw = 0, fh = 0;
  std::vector<unsigned char> pixels;
  for (int frame = 0; frame < 3; ++frame) {  // ImGui settles its layout over a frame or two
    SDL_Event e;
    while (SDL_PollEvent(&e)) ImGui_ImplSDL2_ProcessEvent(&e);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(40, 40));
    ImGui::SetNextWindowSize(ImVec2(300, 160));
    ImGui::Begin("Smoke");
    ImGui::TextUnformatted("Orvanta on Windows");
    ImGui::Button("OK");
    ImGui::End();
    ImGui::Render();
    // On a high-DPI display the drawable can be larger than w by h, so the viewport, the readback
    // and the PNG all use fw and fh.
    SDL_GL_GetDrawableSize(window, &fw, &fh);
    glViewport(0, 0, fw, fh);
    glClearColor(0.16f, 0.38f, 0.74f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Only the last frame is read, and before the swap, since the back buffer's contents are
    // undefined after it.
    if (frame == 2) {
      pixels.assign(static_cast<size_t>(fw) * fh * 4, 0);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, fw, fh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    SDL_GL_SwapWindow(window);
  }
  GLenum err = glGetError();
  std::fprintf(report, "drawable %dx%d, glGetError %u\n", fw, fh, err);

  // Bottom-up rows to top-down for the PNG.
  std::vector<unsigned char> flipped(pixels.size());
  const size_t row = static_cast<size_t>(fw) * 4;
  for (int y = 0; y < fh; ++y)
    std::copy_n(&pixels[static_cast<size_t>(fh - 1 - y) * row], row, &flipped[static_cast<size_t>(y) * row]);
  int ok_png = stbi_write_png(argv[1], fw, fh, 4, flipped.data(), static_cast<int>(row));
  // Points at the red byte of a pixel counted from the top left. With fw at 640 a row is 2560
  // bytes, so at(60, 45) is offset 45 * 2560 + 240 = 115440.
  auto at = [&](int x, int y) { return &flipped[static_cast<size_t>(y) * row + static_cast<size_t>(x) * 4]; };
  // At 640x400 this is pixel (635, 395), outside the ImGui window, which covers 40 to 340 across
  // and 40 to 200 down, so it shows the bare clear colour.
  const unsigned char* corner = at(fw - 5, fh - 5);
  const unsigned char* title = at(60, 45);  // the ImGui window's title bar
  std::fprintf(report, "corner %u,%u,%u title %u,%u,%u png %d\n", corner[0], corner[1], corner[2], title[0], title[1],
               title[2], ok_png);
  auto close_to = [](int a, int b) { return a - b <= 1 && b - a <= 1; };
  // The clear colour in bytes: 0.16 * 255 = 40.8, 0.38 * 255 = 96.9 and 0.74 * 255 = 188.7 round
  // to 41, 97 and 189. The tolerance of one allows for a driver that rounds differently.
  bool clear_ok = close_to(corner[0], 41) && close_to(corner[1], 97) && close_to(corner[2], 189);
  bool drawn = title[0] != corner[0] || title[1] != corner[1] || title[2] != corner[2];

  // The backends go before the ImGui context they are attached to, and the GL context goes after
  // the renderer backend, which deletes its GL objects in it.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  bool ok = ok_png && err == GL_NO_ERROR && clear_ok && drawn;
  std::fprintf(report, "%s\n", ok ? "ok" : "FAILED pixels");
  std::fclose(report);
  return ok ? 0 : 1;
}
