// Draws a frame that changed without input (a spinner turning, a text ageing) into a
// picture of the window kept between such frames, redrawing only the triangles that
// changed, and copies that part onto the window (on X11; elsewhere the whole picture is
// swapped in as usual). Under a software renderer a whole frame costs many times a small
// part of it. Other frames, and every frame without framebuffer objects, are drawn whole.
#pragma once
#include <imgui.h>

#include <memory>
#include <vector>

class Redraw {
 public:
  // After the GL context and the ImGui backend are set up.
  void init();
  // Renders `d`: all of it when `whole`, else what changed since the last frame kept. A
  // whole frame goes to the back buffer and needs a swap; a changed part is copied onto
  // the window as it is shown.
  enum class Shown { NeedsSwap, InPlace, Unchanged };
  Shown draw(ImDrawData* d, int width, int height, bool whole);

 private:
  struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
  };
  struct ListCopy {
    std::vector<ImDrawVert> vtx;
    std::vector<ImDrawIdx> idx;
    std::vector<ImDrawCmd> cmds;
  };
  // What changed against the last frame, in ImGui's coordinates; false: unknown, redraw all.
  bool changed_area(const ImDrawData* d, Rect& out) const;
  void keep(const ImDrawData* d);
  bool ensure_target(int width, int height);
  // The triangles of `d` that reach into `area`, clipped to it; null when they cannot be
  // picked out (a callback, too many corners for the index type).
  ImDrawData* clipped(const ImDrawData* d, const Rect& area);

  bool usable_ = false;
  unsigned fbo_ = 0, texture_ = 0;
  int width_ = 0, height_ = 0;
  bool kept_ = false;        // the picture holds the last frame
  bool onto_front_ = false;   // parts may be drawn onto the buffer on screen (X11)
  bool front_whole_ = false;  // the front buffer holds the picture: parts may be copied onto it
  std::vector<ListCopy> last_;
  mutable std::vector<char> moved_;  // scratch: which vertices of a list changed
  // The draw data of a partial frame.
  std::vector<std::unique_ptr<ImDrawList>> part_lists_;
  std::vector<ImDrawList*> part_ptrs_;
  std::vector<int> remap_;
  ImDrawData part_;
  int part_x0_ = 0, part_y0_ = 0, part_x1_ = 0, part_y1_ = 0;  // GL pixels of the last part
};
