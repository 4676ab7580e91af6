/*
 * Draws a frame by repainting only what differs from the last one. The last picture stays in a
 * texture and its draw data in last_; draw compares the new data with that copy, clears the
 * changed rectangles in the texture, renders the triangles that reach into them and copies the
 * result to the window. Whenever the comparison or the cut-down draw data cannot be made, the full
 * picture is rendered instead. init must run first, with the GL context current, because it looks
 * up the entry points and decides how the window is updated.
 */
#include "program/redraw.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace {
// Framebuffer objects are GL 3.0; their entry points are looked up at run time.
PFNGLGENFRAMEBUFFERSPROC gen_framebuffers = nullptr;
PFNGLBINDFRAMEBUFFERPROC bind_framebuffer = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DPROC framebuffer_texture = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSPROC framebuffer_status = nullptr;
PFNGLBLITFRAMEBUFFERPROC blit_framebuffer = nullptr;

// A name that is not found leaves the pointer null and gives false, which ends the chain of
// lookups in init.
template <typename F>
bool load(F& f, const char* name) {
  f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
  return f != nullptr;
}

// The comparison is exact: a corner that only changes its colour or texture coordinates counts as
// changed, just like one that moves.
bool same_vertex(const ImDrawVert& a, const ImDrawVert& b) {
  return a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.uv.x == b.uv.x && a.uv.y == b.uv.y && a.col == b.col;
}

using Rect = Redraw::Rect;

// Changed places closer than this are drawn as one; more than kMostAreas are joined,
// the pair that adds the least area first, and past kManyAreas all are one.
constexpr float kNear = 6;
constexpr std::size_t kMostAreas = 12, kManyAreas = 256;

// True for overlapping rectangles too. The gap must be small on both axes: x ranges 0 to 10 and 16
// to 20 are near (16 <= 10 + 6), while one starting at 17 is not.
bool nearby(const Rect& a, const Rect& b) {
  return a.x0 <= b.x1 + kNear && b.x0 <= a.x1 + kNear && a.y0 <= b.y1 + kNear && b.y0 <= a.y1 + kNear;
}
Rect unite(const Rect& a, const Rect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
float area_of(const Rect& r) { return (r.x1 - r.x0) * (r.y1 - r.y0); }

void add_area(std::vector<Rect>& rs, const Rect& r) {
  for (std::size_t i = rs.size(); i-- > 0;)  // newest first: a glyph's triangles come together
    if (nearby(rs[i], r)) {
      // The grown rectangle may now reach another entry; that is left to settle, which runs once
      // all the areas are gathered.
      rs[i] = unite(rs[i], r);
      return;
    }
  if (rs.size() < kManyAreas) {
    rs.push_back(r);
    return;
  }
  // The list is full: everything so far and the new rectangle become a single entry, and
  // collecting goes on from there.
  Rect all = r;
  for (const Rect& o : rs) all = unite(all, o);
  rs.assign(1, all);
}

// Joins the areas until they are few and none is near another, so no pixel is in two
// (it would be blended twice).
void settle(std::vector<Rect>& rs) {
  // Each round joins one pair and starts over, since the union can be near rectangles that neither
  // half was near. Every round that does not return shortens the list by one, so the loop ends.
  for (;;) {
    bool joined = false;
    for (std::size_t i = 0; i < rs.size() && !joined; ++i)
      for (std::size_t j = i + 1; j < rs.size(); ++j)
        if (nearby(rs[i], rs[j])) {
          rs[i] = unite(rs[i], rs[j]);
          rs.erase(rs.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
          break;
        }
    if (joined) continue;
    if (rs.size() <= kMostAreas) return;
    std::size_t bi = 0, bj = 1;
    float best = 1e30f;
    for (std::size_t i = 0; i < rs.size(); ++i)
      for (std::size_t j = i + 1; j < rs.size(); ++j) {
        // The area the union adds beyond its two parts. Two 10 by 10 squares at x 0 and x 20 unite
        // to 30 by 10, so the cost is 300 - 100 - 100 = 100.
        const float cost = area_of(unite(rs[i], rs[j])) - area_of(rs[i]) - area_of(rs[j]);
        if (cost < best) best = cost, bi = i, bj = j;
      }
    rs[bi] = unite(rs[bi], rs[bj]);
    rs.erase(rs.begin() + static_cast<std::ptrdiff_t>(bj));
  }
}

// A command with a callback never equals another, as its effect cannot be compared; such a frame
// is drawn in full.
bool same_command(const ImDrawCmd& a, const ImDrawCmd& b) {
  return a.ClipRect.x == b.ClipRect.x && a.ClipRect.y == b.ClipRect.y && a.ClipRect.z == b.ClipRect.z &&
         a.ClipRect.w == b.ClipRect.w && a.TextureId == b.TextureId && a.VtxOffset == b.VtxOffset &&
         a.IdxOffset == b.IdxOffset && a.ElemCount == b.ElemCount && a.UserCallback == nullptr &&
         b.UserCallback == nullptr;
}
}  // namespace

void Redraw::init() {
  // With one entry point missing usable_ is false, and draw then renders every frame whole to the
  // back buffer.
  usable_ = load(gen_framebuffers, "glGenFramebuffers") && load(bind_framebuffer, "glBindFramebuffer") &&
            load(framebuffer_texture, "glFramebufferTexture2D") &&
            load(framebuffer_status, "glCheckFramebufferStatus") && load(blit_framebuffer, "glBlitFramebuffer");
  // Drawing onto the buffer on screen is plain GLX behaviour on X11; compositors elsewhere
  // (the Windows desktop, Wayland) show only what is swapped, so there the picture is
  // copied whole to the back buffer and swapped.
  const char* driver = SDL_GetCurrentVideoDriver();
  onto_front_ = usable_ && driver && std::strcmp(driver, "x11") == 0;
}

// Gets the kept picture's texture and framebuffer ready for this size. False means there is no
// target, and the caller must draw straight to the window's buffer.
bool Redraw::ensure_target(int width, int height) {
  if (!usable_) return false;
  if (fbo_ && width == width_ && height == height_) return true;
  if (!fbo_) {
    gen_framebuffers(1, &fbo_);
    glGenTextures(1, &texture_);
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Null data only reserves the storage. The same texture name is given new storage when the size
  // changes.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  bind_framebuffer(GL_FRAMEBUFFER, fbo_);
  framebuffer_texture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  const bool complete = framebuffer_status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  bind_framebuffer(GL_FRAMEBUFFER, 0);
  width_ = width;
  height_ = height;
  // The new storage holds no picture yet, so the next comparison must fail and lead to a full
  // drawing.
  kept_ = false;
  // A driver that refuses this target is not asked again at the next frame.
  if (!complete) usable_ = false;
  return complete;
}

// Fills `out` with the rectangles to repaint. True with an empty list means that nothing changed;
// false means that the frames cannot be matched, and `out` is then not to be used.
bool Redraw::changed_areas(const ImDrawData* d, std::vector<Rect>& out) const {
  out.clear();
  if (!kept_ || static_cast<std::size_t>(d->CmdListsCount) != last_.size()) return false;
  for (int l = 0; l < d->CmdListsCount; ++l) {
    const ImDrawList& now = *d->CmdLists[l];
    const ListCopy& was = last_[static_cast<std::size_t>(l)];
    // Corners and indices are compared position by position, so the buffers must have equal sizes.
    if (static_cast<std::size_t>(now.CmdBuffer.Size) != was.cmds.size() ||
        static_cast<std::size_t>(now.VtxBuffer.Size) != was.vtx.size() ||
        static_cast<std::size_t>(now.IdxBuffer.Size) != was.idx.size())
      return false;
    for (int c = 0; c < now.CmdBuffer.Size; ++c)
      if (!same_command(now.CmdBuffer[c], was.cmds[static_cast<std::size_t>(c)])) return false;
    // The quick way out for a list that is the same byte for byte.
    if (std::memcmp(now.VtxBuffer.Data, was.vtx.data(), was.vtx.size() * sizeof(ImDrawVert)) == 0 &&
        std::memcmp(now.IdxBuffer.Data, was.idx.data(), was.idx.size() * sizeof(ImDrawIdx)) == 0)
      continue;
    // Marks the changed corners once, as several triangles may share a corner.
    moved_.assign(was.vtx.size(), 0);
    for (std::size_t v = 0; v < was.vtx.size(); ++v) moved_[v] = !same_vertex(now.VtxBuffer.Data[v], was.vtx[v]);
    // A triangle changed when one of its corners or indices did: both its old and its new
    // place are drawn again.
    for (const ImDrawCmd& cmd : now.CmdBuffer) {
      for (unsigned k = 0; k + 2 < cmd.ElemCount; k += 3) {
        const std::size_t at = cmd.IdxOffset + k;
        bool changed = false;
        for (std::size_t j = at; j < at + 3; ++j) {
          const std::size_t vn = cmd.VtxOffset + now.IdxBuffer.Data[j], vw = cmd.VtxOffset + was.idx[j];
          // An index beyond the vertices cannot be looked up in moved_ or in the copy, so the
          // partial way is given up.
          if (vn >= was.vtx.size() || vw >= was.vtx.size()) return false;
          changed = changed || now.IdxBuffer.Data[j] != was.idx[j] || moved_[vn] || moved_[vw];
        }
        if (!changed) continue;
        // Starts inside out, so the first corner sets all four sides. A triangle whose old and new
        // corners span x 10.3 to 20.6 ends as 8 to 23: rounded outwards to 10 and 21, then 2 wider
        // on each side.
        Rect r{1e30f, 1e30f, -1e30f, -1e30f};
        for (std::size_t j = at; j < at + 3; ++j)
          for (const ImVec2& p : {now.VtxBuffer.Data[cmd.VtxOffset + now.IdxBuffer.Data[j]].pos,
                                  was.vtx[cmd.VtxOffset + was.idx[j]].pos})
            r = unite(r, Rect{p.x, p.y, p.x, p.y});
        // Antialiased edges reach a pixel beyond their corners; whole pixels, so that
        // what is cleared is exactly what is drawn.
        add_area(out, Rect{std::floor(r.x0) - 2, std::floor(r.y0) - 2, std::ceil(r.x1) + 2, std::ceil(r.y1) + 2});
      }
    }
  }
  settle(out);
  return true;
}

// Copies the buffers themselves, since the toolkit reuses its lists for the next frame. It must
// run after changed_areas, or the frame would be compared with itself.
void Redraw::keep(const ImDrawData* d) {
  last_.resize(static_cast<std::size_t>(d->CmdListsCount));
  for (int l = 0; l < d->CmdListsCount; ++l) {
    const ImDrawList& list = *d->CmdLists[l];
    ListCopy& c = last_[static_cast<std::size_t>(l)];
    c.vtx.assign(list.VtxBuffer.Data, list.VtxBuffer.Data + list.VtxBuffer.Size);
    c.idx.assign(list.IdxBuffer.Data, list.IdxBuffer.Data + list.IdxBuffer.Size);
    c.cmds.assign(list.CmdBuffer.Data, list.CmdBuffer.Data + list.CmdBuffer.Size);
  }
}

// Builds draw data holding only the triangles that touch an area, with one command per area and
// original command. The result points into members and lasts until the next call; null tells draw
// to render everything.
ImDrawData* Redraw::clipped(const ImDrawData* d, const std::vector<Rect>& areas) {
  while (part_lists_.size() < static_cast<std::size_t>(d->CmdListsCount))
    part_lists_.push_back(std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData()));
  by_area_.resize(areas.size());
  std::vector<ImVec4> clips(areas.size());
  part_ptrs_.clear();
  // Takes over the display position, size and framebuffer scale; the lists and totals are replaced
  // below.
  part_ = *d;
  part_.TotalVtxCount = part_.TotalIdxCount = 0;
  for (int l = 0; l < d->CmdListsCount; ++l) {
    const ImDrawList& in = *d->CmdLists[l];
    ImDrawList& out = *part_lists_[static_cast<std::size_t>(l)];
    out.CmdBuffer.resize(0);
    out.IdxBuffer.resize(0);
    out.VtxBuffer.resize(0);
    out.Flags = in.Flags;
    // For each source vertex its new number in `out`, or -1 while it has not been copied.
    remap_.assign(static_cast<std::size_t>(in.VtxBuffer.Size), -1);
    for (const ImDrawCmd& cmd : in.CmdBuffer) {
      if (cmd.UserCallback) return nullptr;
      bool any = false;
      for (std::size_t a = 0; a < areas.size(); ++a) {
        by_area_[a].clear();
        const ImVec4& cr = cmd.ClipRect;
        // The command's own clip cut down to the area: 0 to 100 with an area of 80 to 120 leaves
        // 80 to 100. When they do not meet, the maximum is not above the minimum and the area is
        // skipped.
        clips[a] = ImVec4(std::max(cr.x, areas[a].x0), std::max(cr.y, areas[a].y0), std::min(cr.z, areas[a].x1),
                          std::min(cr.w, areas[a].y1));
        any = any || (clips[a].z > clips[a].x && clips[a].w > clips[a].y);
      }
      if (!any) continue;
      // Only the triangles that reach into an area, with their corners renumbered.
      for (unsigned k = 0; k + 2 < cmd.ElemCount; k += 3) {
        const ImDrawIdx* tri = in.IdxBuffer.Data + cmd.IdxOffset + k;
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (int j = 0; j < 3; ++j) {
          const ImVec2 p = in.VtxBuffer.Data[cmd.VtxOffset + tri[j]].pos;
          x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        for (std::size_t a = 0; a < areas.size(); ++a) {
          const ImVec4& c = clips[a];
          // The test uses the triangle's bounding box, so some triangles that miss the area pass;
          // the clip rectangle keeps them from painting. A triangle across two areas goes into
          // both.
          if (c.z <= c.x || c.w <= c.y || x1 < c.x || x0 > c.z || y1 < c.y || y0 > c.w) continue;
          for (int j = 0; j < 3; ++j) {
            const std::size_t v = cmd.VtxOffset + tri[j];
            if (remap_[v] < 0) {
              // With 16-bit indices this stops at 65535 vertices in one list.
              if (out.VtxBuffer.Size >= (1 << (8 * sizeof(ImDrawIdx))) - 1) return nullptr;  // past the index type
              remap_[v] = out.VtxBuffer.Size;
              out.VtxBuffer.push_back(in.VtxBuffer.Data[v]);
            }
            by_area_[a].push_back(static_cast<ImDrawIdx>(remap_[v]));
          }
        }
      }
      for (std::size_t a = 0; a < areas.size(); ++a) {
        if (by_area_[a].empty()) continue;
        // Commands keep their order, so overlapping shapes still blend from back to front. Within
        // one command the areas can go one after another because they share no pixel.
        ImDrawCmd c = cmd;
        c.ClipRect = clips[a];
        // The new indices count from the start of this list's vertices, so the old offset must not
        // be added again.
        c.VtxOffset = 0;
        c.IdxOffset = static_cast<unsigned>(out.IdxBuffer.Size);
        c.ElemCount = static_cast<unsigned>(by_area_[a].size());
        for (ImDrawIdx i : by_area_[a]) out.IdxBuffer.push_back(i);
        out.CmdBuffer.push_back(c);
      }
    }
    part_.TotalVtxCount += out.VtxBuffer.Size;
    part_.TotalIdxCount += out.IdxBuffer.Size;
    part_ptrs_.push_back(&out);
  }
  // Taken after the last push_back, which may have moved the array.
  part_.CmdLists = part_ptrs_.data();
  part_.CmdListsCount = static_cast<int>(part_ptrs_.size());
  return &part_;
}

// Renders the frame and tells the caller whether to swap. `whole` skips the comparison and the
// kept picture.
Redraw::Shown Redraw::draw(ImDrawData* d, int width, int height, bool whole) {
  parts_.clear();
  glViewport(0, 0, width, height);
  glClearColor(0.97f, 0.97f, 0.97f, 1.0f);
  // A whole frame goes straight to the back buffer; the kept picture (made when first
  // needed) serves frames that change without input, such as a spinner turning.
  if (whole || !ensure_target(width, height)) {
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(d);
    // Neither the texture nor the front buffer can be relied on after this, so the next partial
    // frame starts with a full drawing and a full copy.
    kept_ = front_whole_ = false;
    return Shown::NeedsSwap;
  }
  // The order matters: both calls need the state of the previous frame, which keep then
  // overwrites.
  ImDrawData* part = changed_areas(d, areas_) ? clipped(d, areas_) : nullptr;
  keep(d);
  kept_ = true;
  bind_framebuffer(GL_FRAMEBUFFER, fbo_);
  if (!part) {
    // glClear obeys the scissor rectangle, and a leftover one would leave old pixels in the
    // texture.
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(d);
    parts_.push_back({0, 0, width, height});
  } else {
    const ImVec2 scale = d->FramebufferScale, origin = d->DisplayPos;
    // Limits each clear to its own area, so the rest of the kept picture survives.
    glEnable(GL_SCISSOR_TEST);
    for (const Rect& a : areas_) {
      const int x0 = std::clamp(static_cast<int>((a.x0 - origin.x) * scale.x), 0, width);
      const int x1 = std::clamp(static_cast<int>((a.x1 - origin.x) * scale.x), 0, width);
      const int y0 = std::clamp(static_cast<int>((a.y0 - origin.y) * scale.y), 0, height);
      const int y1 = std::clamp(static_cast<int>((a.y1 - origin.y) * scale.y), 0, height);
      if (x1 <= x0 || y1 <= y0) continue;
      // In a window 600 high, rows 100 to 150 from the top become a box starting at 600 - 150 =
      // 450, 50 high.
      glScissor(x0, height - y1, x1 - x0, y1 - y0);  // GL counts rows from the bottom
      glClear(GL_COLOR_BUFFER_BIT);
      parts_.push_back({x0, height - y1, x1, height - y0});
    }
    glDisable(GL_SCISSOR_TEST);
    // Nothing changed, or only outside the window: the picture shown still holds and there is
    // nothing to copy.
    if (parts_.empty()) {
      bind_framebuffer(GL_FRAMEBUFFER, 0);
      return Shown::Unchanged;
    }
    ImGui_ImplOpenGL3_RenderDrawData(part);
  }
  // From here the texture is the source and the window the target.
  bind_framebuffer(GL_READ_FRAMEBUFFER, fbo_);
  bind_framebuffer(GL_DRAW_FRAMEBUFFER, 0);
  if (onto_front_) {
    // Only the changed parts go to the window, straight to what is on screen; the first
    // time after a swap the whole picture, as the front buffer may not hold the last frame.
    if (!front_whole_) parts_.assign(1, Pixels{0, 0, width, height});
    front_whole_ = true;
    glDrawBuffer(GL_FRONT);
    for (const Pixels& p : parts_)
      blit_framebuffer(p.x0, p.y0, p.x1, p.y1, p.x0, p.y0, p.x1, p.y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Back to the usual target, or a later whole frame would be drawn on the visible buffer.
    glDrawBuffer(GL_BACK);
    // No swap follows on this path, so the commands have to be sent on here.
    glFlush();
    bind_framebuffer(GL_FRAMEBUFFER, 0);
    return Shown::InPlace;
  }
  front_whole_ = false;
  // The whole picture is copied even for a small change, because the back buffer's contents are
  // undefined after a swap.
  blit_framebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  bind_framebuffer(GL_FRAMEBUFFER, 0);
  return Shown::NeedsSwap;
}
