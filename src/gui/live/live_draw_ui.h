// Drawing helpers shared by the live panels: the live colours as ImGui's, and the
// filled, stroked frame of cards and ring-group rows that spans the available width.
#pragma once
#include <imgui.h>

#include <string>
#include <string_view>

#include "app/live/live_colors.h"
#include "gui/widgets/fonts.h"
#include "gui/widgets/style.h"

// Draws what is drawn while it lives inside a frame: inner margins, fill, 1 px stroke,
// rounded corners. The frame takes the whole width available where it starts; wrapped
// text wraps at its inner edge and anything wider is cut there.
class LiveFrame {
 public:
  LiveFrame(float margin_x, float margin_y, float rounding, Rgb fill, Rgb stroke);
  ~LiveFrame();
  LiveFrame(const LiveFrame&) = delete;
  LiveFrame& operator=(const LiveFrame&) = delete;
  // The right end of the frame's inside, for items placed at the right of a row.
  float inner_right() const { return start_.x + width_ - margin_.x; }

 private:
  ImDrawList* dl_;
  ImVec2 start_, margin_;
  float width_, rounding_;
  Rgb fill_, stroke_;
};

// One horizontal row whose items are centred vertically in the row's height (known
// beforehand); the row ends at its height plus the normal item spacing.
class CentredRow {
 public:
  explicit CentredRow(float height);
  ~CentredRow();
  CentredRow(const CentredRow&) = delete;
  CentredRow& operator=(const CentredRow&) = delete;
  // Before each item: its height.
  void next(float item_height);
  // Before an item that sits at the right end (`right` in screen x, `width` its width),
  // never left of where the row has reached.
  void next_at_right(float item_height, float right, float width);

 private:
  float top_, height_, x0_;
  bool first_ = true;
};

// Draws the items between begin and end cut at `right` (screen x).
class ClipRight {
 public:
  explicit ClipRight(float right);
  ~ClipRight();
  ClipRight(const ClipRight&) = delete;
  ClipRight& operator=(const ClipRight&) = delete;
};

// A label that wraps (where the frame says), in a size and colour.
void wrapped_label(std::string_view text, float size, const ImVec4* color);

// Text drawn straight into a draw list (tiles, a title bar), cut at `clip`.
void draw_list_text(ImDrawList* dl, ImFont* font, float size, ImVec2 pos, ImU32 color, const std::string& text,
                    const ImVec4& clip);

// The width of a text in a family and size.
float text_width(std::string_view text, FontFamily family, float size);
float text_height(FontFamily family, float size);
