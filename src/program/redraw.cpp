#include "program/redraw.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Framebuffer objects are GL 3.0; their entry points are looked up at run time.
PFNGLGENFRAMEBUFFERSPROC gen_framebuffers = nullptr;
PFNGLBINDFRAMEBUFFERPROC bind_framebuffer = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DPROC framebuffer_texture = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSPROC framebuffer_status = nullptr;
PFNGLBLITFRAMEBUFFERPROC blit_framebuffer = nullptr;

template <typename F>
bool load(F& f, const char* name) {
  f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
  return f != nullptr;
}

bool same_vertex(const ImDrawVert& a, const ImDrawVert& b) {
  return a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.uv.x == b.uv.x && a.uv.y == b.uv.y && a.col == b.col;
}

bool same_command(const ImDrawCmd& a, const ImDrawCmd& b) {
  return a.ClipRect.x == b.ClipRect.x && a.ClipRect.y == b.ClipRect.y && a.ClipRect.z == b.ClipRect.z &&
         a.ClipRect.w == b.ClipRect.w && a.TextureId == b.TextureId && a.VtxOffset == b.VtxOffset &&
         a.IdxOffset == b.IdxOffset && a.ElemCount == b.ElemCount && a.UserCallback == nullptr &&
         b.UserCallback == nullptr;
}
}  // namespace

void Redraw::init() {
  usable_ = load(gen_framebuffers, "glGenFramebuffers") && load(bind_framebuffer, "glBindFramebuffer") &&
            load(framebuffer_texture, "glFramebufferTexture2D") &&
            load(framebuffer_status, "glCheckFramebufferStatus") && load(blit_framebuffer, "glBlitFramebuffer");
  // Drawing onto the buffer on screen is plain GLX behaviour on X11; compositors elsewhere
  // (the Windows desktop, Wayland) show only what is swapped, so there the picture is
  // copied whole to the back buffer and swapped.
  const char* driver = SDL_GetCurrentVideoDriver();
  onto_front_ = usable_ && driver && std::strcmp(driver, "x11") == 0;
}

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
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  bind_framebuffer(GL_FRAMEBUFFER, fbo_);
  framebuffer_texture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  const bool complete = framebuffer_status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  bind_framebuffer(GL_FRAMEBUFFER, 0);
  width_ = width;
  height_ = height;
  kept_ = false;
  if (!complete) usable_ = false;
  return complete;
}

bool Redraw::changed_area(const ImDrawData* d, Rect& out) const {
  if (!kept_ || static_cast<std::size_t>(d->CmdListsCount) != last_.size()) return false;
  Rect r{1e30f, 1e30f, -1e30f, -1e30f};
  auto add = [&r](const ImVec2& p) {
    r.x0 = std::min(r.x0, p.x);
    r.y0 = std::min(r.y0, p.y);
    r.x1 = std::max(r.x1, p.x);
    r.y1 = std::max(r.y1, p.y);
  };
  for (int l = 0; l < d->CmdListsCount; ++l) {
    const ImDrawList& now = *d->CmdLists[l];
    const ListCopy& was = last_[static_cast<std::size_t>(l)];
    if (static_cast<std::size_t>(now.CmdBuffer.Size) != was.cmds.size() ||
        static_cast<std::size_t>(now.VtxBuffer.Size) != was.vtx.size() ||
        static_cast<std::size_t>(now.IdxBuffer.Size) != was.idx.size())
      return false;
    for (int c = 0; c < now.CmdBuffer.Size; ++c)
      if (!same_command(now.CmdBuffer[c], was.cmds[static_cast<std::size_t>(c)])) return false;
    if (std::memcmp(now.VtxBuffer.Data, was.vtx.data(), was.vtx.size() * sizeof(ImDrawVert)) == 0 &&
        std::memcmp(now.IdxBuffer.Data, was.idx.data(), was.idx.size() * sizeof(ImDrawIdx)) == 0)
      continue;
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
          if (vn >= was.vtx.size() || vw >= was.vtx.size()) return false;
          changed = changed || now.IdxBuffer.Data[j] != was.idx[j] || moved_[vn] || moved_[vw];
        }
        if (!changed) continue;
        for (std::size_t j = at; j < at + 3; ++j) {
          add(now.VtxBuffer.Data[cmd.VtxOffset + now.IdxBuffer.Data[j]].pos);
          add(was.vtx[cmd.VtxOffset + was.idx[j]].pos);
        }
      }
    }
  }
  out = r;
  return true;
}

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

ImDrawData* Redraw::clipped(const ImDrawData* d, const Rect& area) {
  while (part_lists_.size() < static_cast<std::size_t>(d->CmdListsCount))
    part_lists_.push_back(std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData()));
  part_ptrs_.clear();
  part_ = *d;
  part_.TotalVtxCount = part_.TotalIdxCount = 0;
  for (int l = 0; l < d->CmdListsCount; ++l) {
    const ImDrawList& in = *d->CmdLists[l];
    ImDrawList& out = *part_lists_[static_cast<std::size_t>(l)];
    out.CmdBuffer.resize(0);
    out.IdxBuffer.resize(0);
    out.VtxBuffer.resize(0);
    out.Flags = in.Flags;
    remap_.assign(static_cast<std::size_t>(in.VtxBuffer.Size), -1);
    for (const ImDrawCmd& cmd : in.CmdBuffer) {
      if (cmd.UserCallback) return nullptr;
      ImDrawCmd c = cmd;
      c.ClipRect.x = std::max(c.ClipRect.x, area.x0);
      c.ClipRect.y = std::max(c.ClipRect.y, area.y0);
      c.ClipRect.z = std::min(c.ClipRect.z, area.x1);
      c.ClipRect.w = std::min(c.ClipRect.w, area.y1);
      if (c.ClipRect.z <= c.ClipRect.x || c.ClipRect.w <= c.ClipRect.y) continue;
      c.IdxOffset = static_cast<unsigned>(out.IdxBuffer.Size);
      c.VtxOffset = 0;
      // Only the triangles that reach into the area, with their corners renumbered.
      for (unsigned k = 0; k + 2 < cmd.ElemCount; k += 3) {
        const ImDrawIdx* tri = in.IdxBuffer.Data + cmd.IdxOffset + k;
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (int j = 0; j < 3; ++j) {
          const ImVec2 p = in.VtxBuffer.Data[cmd.VtxOffset + tri[j]].pos;
          x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        if (x1 < c.ClipRect.x || x0 > c.ClipRect.z || y1 < c.ClipRect.y || y0 > c.ClipRect.w) continue;
        for (int j = 0; j < 3; ++j) {
          const std::size_t v = cmd.VtxOffset + tri[j];
          if (remap_[v] < 0) {
            if (out.VtxBuffer.Size >= (1 << (8 * sizeof(ImDrawIdx))) - 1) return nullptr;  // past the index type
            remap_[v] = out.VtxBuffer.Size;
            out.VtxBuffer.push_back(in.VtxBuffer.Data[v]);
          }
          out.IdxBuffer.push_back(static_cast<ImDrawIdx>(remap_[v]));
        }
      }
      c.ElemCount = static_cast<unsigned>(out.IdxBuffer.Size) - c.IdxOffset;
      if (c.ElemCount > 0) out.CmdBuffer.push_back(c);
    }
    part_.TotalVtxCount += out.VtxBuffer.Size;
    part_.TotalIdxCount += out.IdxBuffer.Size;
    part_ptrs_.push_back(&out);
  }
  part_.CmdLists = part_ptrs_.data();
  part_.CmdListsCount = static_cast<int>(part_ptrs_.size());
  return &part_;
}

Redraw::Shown Redraw::draw(ImDrawData* d, int width, int height, bool whole) {
  part_x0_ = part_x1_ = part_y0_ = part_y1_ = 0;
  glViewport(0, 0, width, height);
  glClearColor(0.97f, 0.97f, 0.97f, 1.0f);
  // A whole frame goes straight to the back buffer; the kept picture (made when first
  // needed) serves frames that change without input, such as a spinner turning.
  if (whole || !ensure_target(width, height)) {
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(d);
    kept_ = front_whole_ = false;
    return Shown::NeedsSwap;
  }
  Rect area;
  ImDrawData* part = nullptr;
  if (changed_area(d, area)) {
    // Antialiased edges reach a pixel beyond their vertices.
    area.x0 = std::floor(area.x0) - 2;
    area.y0 = std::floor(area.y0) - 2;
    area.x1 = std::ceil(area.x1) + 2;
    area.y1 = std::ceil(area.y1) + 2;
    part = clipped(d, area);
  }
  keep(d);
  kept_ = true;
  bind_framebuffer(GL_FRAMEBUFFER, fbo_);
  if (!part) {
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(d);
  } else {
    const ImVec2 scale = d->FramebufferScale, origin = d->DisplayPos;
    const int x0 = std::clamp(static_cast<int>((area.x0 - origin.x) * scale.x), 0, width);
    const int x1 = std::clamp(static_cast<int>((area.x1 - origin.x) * scale.x), 0, width);
    const int y0 = std::clamp(static_cast<int>((area.y0 - origin.y) * scale.y), 0, height);
    const int y1 = std::clamp(static_cast<int>((area.y1 - origin.y) * scale.y), 0, height);
    if (x1 > x0 && y1 > y0) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(x0, height - y1, x1 - x0, y1 - y0);  // GL counts rows from the bottom
      glClear(GL_COLOR_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
      ImGui_ImplOpenGL3_RenderDrawData(part);
      part_x0_ = x0, part_x1_ = x1, part_y0_ = height - y1, part_y1_ = height - y0;
    } else {
      bind_framebuffer(GL_FRAMEBUFFER, 0);
      return Shown::Unchanged;
    }
  }
  bind_framebuffer(GL_READ_FRAMEBUFFER, fbo_);
  bind_framebuffer(GL_DRAW_FRAMEBUFFER, 0);
  if (part_x1_ > part_x0_ && onto_front_) {
    // Only the changed part goes to the window, straight to what is on screen; the first
    // time after a swap the whole picture, as the front buffer may not hold the last frame.
    if (!front_whole_) part_x0_ = part_y0_ = 0, part_x1_ = width, part_y1_ = height;
    front_whole_ = true;
    glDrawBuffer(GL_FRONT);
    blit_framebuffer(part_x0_, part_y0_, part_x1_, part_y1_, part_x0_, part_y0_, part_x1_, part_y1_,
                     GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glDrawBuffer(GL_BACK);
    glFlush();
    bind_framebuffer(GL_FRAMEBUFFER, 0);
    return Shown::InPlace;
  }
  front_whole_ = false;
  blit_framebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  bind_framebuffer(GL_FRAMEBUFFER, 0);
  return Shown::NeedsSwap;
}
