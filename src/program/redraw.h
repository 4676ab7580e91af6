// Draws a frame that changed without input (a spinner turning, a text ageing) into a
// picture of the window kept between such frames, redrawing only the few rectangles that
// hold the triangles that changed, and copies those parts onto the window (on X11;
// elsewhere the whole picture is swapped in as usual). Under a software renderer a whole frame costs many times a small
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
  // whole frame goes to the back buffer and needs a swap; changed parts are copied onto
  // the window as it is shown.
  enum class Shown { NeedsSwap, InPlace, Unchanged };
  Shown draw(ImDrawData* d, int width, int height, bool whole);

  struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };

 private:
  struct ListCopy {
    std::vector<ImDrawVert> vtx;
    std::vector<ImDrawIdx> idx;
    std::vector<ImDrawCmd> cmds;
  };
  // What changed against the last frame, as a few rectangles in ImGui's coordinates
  // (padded for antialiased edges); false: unknown, redraw all.
  bool changed_areas(const ImDrawData* d, std::vector<Rect>& out) const;
  void keep(const ImDrawData* d);
  bool ensure_target(int width, int height);
  // The triangles of `d` that reach into each of `areas`, clipped to it; null when they
  // cannot be picked out (a callback, too many corners for the index type).
  ImDrawData* clipped(const ImDrawData* d, const std::vector<Rect>& areas);

  bool usable_ = false;
  unsigned fbo_ = 0, texture_ = 0;
  int width_ = 0, height_ = 0;
  bool kept_ = false;        // the picture holds the last frame
  bool onto_front_ = false;   // parts may be drawn onto the buffer on screen (X11)
  bool front_whole_ = false;  // the front buffer holds the picture: parts may be copied onto it
  std::vector<ListCopy> last_;
  mutable std::vector<char> moved_;  // scratch: which vertices of a list changed
  std::vector<Rect> areas_;          // scratch: the changed rectangles of this frame
  // The draw data of a partial frame.
  std::vector<std::unique_ptr<ImDrawList>> part_lists_;
  std::vector<ImDrawList*> part_ptrs_;
  std::vector<int> remap_;
  std::vector<std::vector<ImDrawIdx>> by_area_;  // scratch: one command's triangles per area
  ImDrawData part_;
  struct Pixels {
    int x0, y0, x1, y1;  // GL's pixels, rows counted from the bottom
  };
  std::vector<Pixels> parts_;  // where this frame was drawn again
};
