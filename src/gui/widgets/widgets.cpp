/*
 * Draws the small text, button, combo, card and KPI pieces, and keeps the little state that must
 * outlast a frame. Visible text passes through ui_text before it is measured or drawn, so widths
 * and pixels agree. The hover and tooltip helpers ask about ImGui's last item, so they must
 * directly follow the item they serve. A spinner, a changed kept size or a moved floating window
 * raises one of two flags, which the caller collects and clears through the take_ functions after
 * drawing.
 */
#include "gui/widgets/widgets.h"

#include <imgui_internal.h>

#include <algorithm>
#include <vector>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "gui/widgets/layout_ui.h"
#include "gui/widgets/style.h"
#include "model/table_layout.h"

namespace {
// Raised by each spinner drawn; a frame without one leaves it down once it has been taken.
bool g_animating = false;
// Raised when a layout turns out to need one more frame: a kept size changed, or a floating window
// was moved or shrunk after it was drawn.
bool g_settling = false;
// With both ends given, TextUnformatted draws the bytes as they are: no "%" formatting and no cut
// at "##".
void text_raw(const std::string& s) { ImGui::TextUnformatted(s.c_str(), s.c_str() + s.size()); }
}  // namespace

void label(std::string_view text) { text_raw(ui_text(text)); }

void label_colored(std::string_view text, const ImVec4& color) {
  ImGui::PushStyleColor(ImGuiCol_Text, color);
  text_raw(ui_text(text));
  ImGui::PopStyleColor();
}

void label_styled(std::string_view text, FontFamily family, float size, const ImVec4* color) {
  FontScope f(family, size);
  if (color) ImGui::PushStyleColor(ImGuiCol_Text, *color);
  text_raw(ui_text(text));
  if (color) ImGui::PopStyleColor();
}

void label_wrapped(std::string_view text, const ImVec4* color) {
  if (color) ImGui::PushStyleColor(ImGuiCol_Text, *color);
  // Wrap where the caller asked (a card's column), else at the window's edge.
  bool own_wrap = ImGui::GetCurrentWindow()->DC.TextWrapPos < 0.0f;
  // A negative wrap position means none is set; 0 wraps at the window's edge. The test is kept in
  // own_wrap because the push changes the value it read, and the pop has to match the push.
  if (own_wrap) ImGui::PushTextWrapPos(0.0f);
  text_raw(ui_text(text));
  if (own_wrap) ImGui::PopTextWrapPos();
  if (color) ImGui::PopStyleColor();
}

void bold_text(std::string_view text, float size, const ImVec4* color) {
  label_styled(text, FontFamily::Bold, size, color);
}

bool button(std::string_view text, ImVec2 size) {
  // Button takes its id from the label: text after "##" is hidden, and two buttons of one text in
  // the same id scope clash. button_width measures by the same rule.
  const bool clicked = ImGui::Button(ui_text(text).c_str(), size);
  layout_item("button", text);
  return clicked;
}

void spinner(float radius) {
  ImVec2 pos = ImGui::GetCursorScreenPos();
  float h = ImGui::GetFrameHeight();
  // Centred in the width spinner_width gives: for radius 8 that is 20, with the centre at 10 and 2
  // points spare on either side for the stroke.
  ImVec2 c(pos.x + radius + 2, pos.y + h * 0.5f);
  ImGui::Dummy(ImVec2(spinner_width(radius), h));
  layout_item("spinner", "spinner");  // tests wait for work to end by its going
  float t = static_cast<float>(ImGui::GetTime());
  ImDrawList* dl = ImGui::GetWindowDrawList();
  // The angle follows the clock, not a frame count, so the speed is the same at any frame rate: 6
  // radians a second, just under one turn. The arc is 4.2 radians long, about two thirds of a
  // circle, in 24 segments.
  float start = t * 6.0f;
  dl->PathClear();
  for (int i = 0; i <= 24; ++i) {
    float a = start + static_cast<float>(i) / 24.0f * 4.2f;
    dl->PathLineTo(ImVec2(c.x + std::cos(a) * radius, c.y + std::sin(a) * radius));
  }
  // The mask forces full opacity, whatever alpha the style gives the colour.
  dl->PathStroke(ImGui::GetColorU32(ImGuiCol_ButtonActive, 1.0f) | IM_COL32_A_MASK, 0, 2.5f);
  g_animating = true;  // keep it turning
}

bool take_animation_request() {
  bool a = g_animating;
  g_animating = false;
  return a;
}

void keep_size_for_next_frame(ImGuiStorage* store, ImGuiID key, float value) {
  // NAN marks a size not kept before, so the first one also asks for another frame. With 300 kept,
  // 300.4 asks for nothing and 301 does; the new value is stored either way.
  float* kept = store->GetFloatRef(key, NAN);
  // A half-point change is no change: nothing on screen moves for it.
  if (std::isnan(*kept) || std::fabs(*kept - value) > 0.5f) g_settling = true;
  *kept = value;
}

bool take_settling_request() {
  bool s = g_settling;
  g_settling = false;
  return s;
}

// Call after the windows are drawn and before the next frame begins: it compares the extent the
// cursor reached with the ContentSize worked out when this frame started. The rounding must match
// ImGui's, or a fractional extent would look like a change at every frame.
bool window_contents_resized() {
  for (const ImGuiWindow* w : GImGui->Windows) {
    if (!w->Active || w->Hidden) continue;
    // As ImGui works the size out at the start of the next frame.
    const float x = w->ContentSizeExplicit.x != 0 ? w->ContentSizeExplicit.x
                                                  : IM_FLOOR(w->DC.CursorMaxPos.x - w->DC.CursorStartPos.x);
    const float y = w->ContentSizeExplicit.y != 0 ? w->ContentSizeExplicit.y
                                                  : IM_FLOOR(w->DC.CursorMaxPos.y - w->DC.CursorStartPos.y);
    if (x != w->ContentSize.x || y != w->ContentSize.y) return true;
  }
  return false;
}

void hover_hand(std::string_view tooltip) {
  if (!ImGui::IsItemHovered()) return;
  ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  if (!tooltip.empty()) {
    ImGui::BeginTooltip();
    label(tooltip);
    ImGui::EndTooltip();
  }
}

void hover_border(ImU32 color) {
  if (!ImGui::IsItemHovered()) return;
  ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), color,
                                      ImGui::GetStyle().FrameRounding, 0, 1.0f);
}

// What a card holds has to be drawn before its size is known, yet the frame belongs beneath it. So
// the contents go to channel 1 and the destructor puts the frame in channel 0. Channel splits do
// not nest in one draw list: end one card before starting another in the same window.
Card::Card(float margin, float rounding, ImU32 fill, ImU32 border)
    : margin_(margin), rounding_(rounding), fill_(fill), border_(border) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->ChannelsSplit(2);
  dl->ChannelsSetCurrent(1);
  ImGui::BeginGroup();
}

Card::~Card() {
  ImGui::EndGroup();
  // EndGroup made the whole group the last item, so this is the rectangle of the contents. The
  // margin is added outside it and takes no room in the layout; the caller leaves space for it.
  ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  a.x -= margin_;
  a.y -= margin_;
  b.x += margin_;
  b.y += margin_;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->ChannelsSetCurrent(0);
  dl->AddRectFilled(a, b, fill_, rounding_);
  dl->AddRect(a, b, border_, rounding_);
  // Merging puts channel 0 before channel 1, so the fill lies behind the contents.
  dl->ChannelsMerge();
}

void tooltip(std::string_view text, float wrap_width) {
  if (!ImGui::IsItemHovered()) return;
  ImGui::BeginTooltip();
  ImGui::PushTextWrapPos(wrap_width);
  text_raw(ui_text(text));
  layout_item("label", text);
  ImGui::PopTextWrapPos();
  ImGui::EndTooltip();
}

GlyphReach glyph_reach() {
  // A font's glyphs never change once built: their reach is worked out once per font, not
  // at every frame that asks.
  // (Named by its size and glyph count too: a font of a later atlas may take a freed one's
  // address.)
  struct Reach {
    const ImFont* font;
    float size;
    int glyphs;
    float above, below;  // at the font's own size
  };
  static std::vector<Reach> known;
  const ImFont* font = ImGui::GetFont();
  auto it = std::find_if(known.begin(), known.end(), [font](const Reach& r) {
    return r.font == font && r.size == font->FontSize && r.glyphs == font->Glyphs.Size;
  });
  if (it == known.end()) {
    // Starting from the line's own top and foot keeps both reaches at 0 or more, even when the
    // glyphs stay inside the line.
    float top = 0.0f, foot = font->FontSize;
    for (const ImFontGlyph& g : font->Glyphs) {
      top = std::min(top, g.Y0);
      foot = std::max(foot, g.Y1);
    }
    it = known.insert(known.end(), Reach{font, font->FontSize, font->Glyphs.Size, -top, foot - font->FontSize});
  }
  // Scales from the built size to the current one: a glyph 2 points below the foot of a 16-point
  // font reaches 3 points below at size 24.
  const float scale = ImGui::GetFontSize() / font->FontSize;
  return {it->above * scale, it->below * scale};
}

namespace {
// A null `family` means the current font, and `size` is then unused.
void elided(std::string_view text, float max_width, const ImVec4* color, const FontFamily* family, float size) {
  std::string shown;
  {
    // The scope opens before the measuring, so the text is cut by the font it is drawn in, and
    // closes before the tooltip.
    std::optional<FontScope> f;
    if (family) f.emplace(*family, size);
    shown = elide_text(ui_text(text), max_width, [](std::string_view t) {
      return ImGui::CalcTextSize(t.data(), t.data() + t.size()).x;
    });
    if (color) ImGui::PushStyleColor(ImGuiCol_Text, *color);
    text_raw(shown);
    if (color) ImGui::PopStyleColor();
  }
  layout_item("label", text, shown);
  // The whole text in the tooltip, in the ordinary font.
  if (shown != ui_text(text)) tooltip(text);
}
}  // namespace

void label_elided(std::string_view text, float max_width, const ImVec4* color) {
  elided(text, max_width, color, nullptr, 0);
}

void label_elided(std::string_view text, float max_width, FontFamily family, float size, const ImVec4* color) {
  elided(text, max_width, color, &family, size);
}

namespace {
// Frames after a floating window appears in which it is still fitted: one hidden while its
// contents are measured, one drawn at the measured size, one more to be sure.
constexpr int kPlacingFrames = 3;
// Kept per window between place_floating_window, which notes when it appeared, and
// keep_floating_window_inside, which compares and fits its size.
struct FloatingWindowState {
  int appeared = 0;        // the frame it last appeared in
  bool by_contents = false;
  ImVec2 size{-1, -1};     // as last fitted
};
std::unordered_map<ImGuiID, FloatingWindowState>& floating_windows() {
  static std::unordered_map<ImGuiID, FloatingWindowState> windows;
  return windows;
}
}  // namespace

void place_floating_window(const char* name, FloatingPlace wanted) {
  const ImGuiWindow* w = ImGui::FindWindowByName(name);
  // Hashed from the name exactly as keep_floating_window_inside does; a different name there finds
  // no state, and the window is not fitted.
  FloatingWindowState& state = floating_windows()[ImHashStr(name)];
  state.by_contents = wanted.w <= 0 && wanted.h <= 0;
  // WasActive tells whether the window was drawn in the previous frame, so reopening a closed
  // window starts its placing frames again.
  if (!w || !w->WasActive) state.appeared = ImGui::GetFrameCount();
  if (w) return;
  // Its first use: drawn there at once (one sized to its contents is measured first, unseen).
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  FloatingPlace p = fit_window(wanted, vp->WorkSize.x, vp->WorkSize.y);
  ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + p.x, vp->WorkPos.y + p.y));
  // For a window sized to its contents no size is set, leaving ImGui to measure it.
  if (p.w > 0 || p.h > 0) ImGui::SetNextWindowSize(ImVec2(p.w, p.h));
}

void keep_floating_window_inside(const char* name) {
  ImGuiWindow* w = ImGui::FindWindowByName(name);
  auto it = floating_windows().find(ImHashStr(name));
  if (!w || !w->Active || it == floating_windows().end()) return;
  FloatingWindowState& state = it->second;
  // Appeared in frame 100, it is fitted through frame 103. Later a window of given size is left to
  // the user, and one sized by its contents is fitted when its size changes.
  const bool appearing = ImGui::GetFrameCount() - state.appeared <= kPlacingFrames;
  const bool resized = w->SizeFull.x != state.size.x || w->SizeFull.y != state.size.y;
  if (!appearing && !(state.by_contents && resized)) return;
  // Noted before fitting: if the window is shrunk below, the next frame sees a changed size and
  // fits a contents-sized one again.
  state.size = w->SizeFull;
  // Where this frame drew it, at the size it was drawn: fitted for the next frame, which
  // follows at once when it moves.
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  // fit_window works from the work area's corner, ImGui in screen coordinates: with the area at
  // (100, 50), a window at (130, 90) is passed as (30, 40). The corner is added back when the
  // position is set.
  const FloatingPlace here{w->Pos.x - vp->WorkPos.x, w->Pos.y - vp->WorkPos.y, w->SizeFull.x, w->SizeFull.y};
  const FloatingPlace p = fit_window(here, vp->WorkSize.x, vp->WorkSize.y);
  // The size is set here to shrink a window, not to enlarge it.
  if (p.w < here.w || p.h < here.h) ImGui::SetWindowSize(w, ImVec2(p.w, p.h));
  if (p.x != here.x || p.y != here.y) ImGui::SetWindowPos(w, ImVec2(vp->WorkPos.x + p.x, vp->WorkPos.y + p.y));
  if (p.x != here.x || p.y != here.y || p.w < here.w || p.h < here.h) g_settling = true;
}

bool combo_begin(const char* id, float width, std::string_view preview) {
  // The drop-down gets no preview of its own; the text is drawn into the frame afterwards,
  // clipped before the arrow, so nothing in it is read as an id.
  ImDrawList* dl = ImGui::GetWindowDrawList();
  // Position, draw list, font and colour are taken before BeginCombo: once open, the current
  // window is the drop-down, and the preview would be drawn into that instead.
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  const ImGuiStyle& st = ImGui::GetStyle();
  const float h = ImGui::GetFrameHeight();
  ImFont* font = ImGui::GetFont();
  const float size = ImGui::GetFontSize();
  const ImU32 color = ImGui::GetColorU32(ImGuiCol_Text);
  ImGui::SetNextItemWidth(width);
  layout_rect("combo", id, pos.x, pos.y, pos.x + width, pos.y + h);
  bool open = ImGui::BeginCombo(id, "", ImGuiComboFlags_HeightLarge);
  std::string t = ui_text(preview);
  // The arrow is a square as wide as the frame is high: at width 200 and height 24 the text stops
  // 174 points from the left.
  ImVec4 clip(pos.x + st.FramePadding.x, pos.y, pos.x + width - h - 2.0f, pos.y + h);
  dl->AddText(font, size, ImVec2(pos.x + st.FramePadding.x, pos.y + st.FramePadding.y), color, t.data(),
              t.data() + t.size(), 0.0f, &clip);
  return open;
}

void combo_end() { ImGui::EndCombo(); }

bool selectable_text(std::string_view text, bool selected) {
  std::string t = ui_text(text);
  ImVec2 size = ImGui::CalcTextSize(t.data(), t.data() + t.size(), false);
  // Taken before the Selectable, which moves the cursor on. The text is drawn after it, so that
  // the hover or selection fill lies beneath.
  ImVec2 pos = ImGui::GetCursorScreenPos();
  bool clicked = ImGui::Selectable("##item", selected, ImGuiSelectableFlags_SpanAvailWidth, ImVec2(size.x, 0));
  layout_item("select", text);
  ImGui::GetWindowDrawList()->AddText(pos, ImGui::GetColorU32(ImGuiCol_Text), t.data(), t.data() + t.size());
  return clicked;
}

bool checkbox_text(const char* id, bool* value, std::string_view text) {
  bool changed = ImGui::Checkbox(id, value);
  layout_item("check", id, text);
  ImGui::SameLine(0.0f, ImGui::GetStyle().ItemInnerSpacing.x);
  text_raw(ui_text(text));
  // The last item is now the text, not the box. Checkbox has already changed the value for a click
  // on the box, so one click toggles once.
  if (ImGui::IsItemClicked()) {
    *value = !*value;
    changed = true;
  }
  return changed;
}

float button_width(std::string_view text) {
  std::string t = ui_text(text);
  // The true hides what follows "##", as Button does; text_width counts it, since the label
  // helpers draw it.
  return ImGui::CalcTextSize(t.data(), t.data() + t.size(), true).x + ImGui::GetStyle().FramePadding.x * 2.0f;
}

float text_width(std::string_view text) {
  std::string t = ui_text(text);
  return ImGui::CalcTextSize(t.data(), t.data() + t.size()).x;
}

float least_heading_width(std::string_view heading) {
  // "Talk time" gives the width of "Talk…". With no space, find gives npos and substr the whole
  // heading; the added "…" makes that wider, so the plain heading wins.
  return std::min(text_width(heading), text_width(std::string(heading.substr(0, heading.find(' '))) + "…"));
}

void vertical_separator() { ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical); }

// The right edge is taken once, in screen coordinates, so create the row in the window that will
// hold its items.
WrapRow::WrapRow() : right_(ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x) {}

void WrapRow::next(float width) {
  if (first_) {
    first_ = false;
    return;
  }
  ImGui::SameLine();
  // With the edge at 600 and the cursor at 520, an item 80 wide stays and one 81 wide wraps. After
  // SameLine, NewLine just ends the row and leaves no blank line. An item wider than the whole row
  // still gets a line of its own.
  if (ImGui::GetCursorScreenPos().x + width > right_) ImGui::NewLine();
}

namespace {
struct KpiFonts {
  FontChoice label = ui_font(FontFamily::Proportional, 12.0f);
  FontChoice value = ui_font(FontFamily::Bold, 24.0f);
  FontChoice sub = ui_font(FontFamily::Proportional, 11.5f);
};

// A choice without a font falls back to the current font and size, here and in font_of alike, so
// measuring and drawing stay in step.
float font_px(const FontChoice& f) { return f.font ? f.font->FontSize * f.scale : ImGui::GetFontSize(); }
ImFont* font_of(const FontChoice& f) { return f.font ? f.font : ImGui::GetFont(); }

ImVec2 measure(const FontChoice& f, const std::string& t, float wrap = 0.0f) {
  return font_of(f)->CalcTextSizeA(font_px(f), FLT_MAX, wrap, t.data(), t.data() + t.size());
}

float sub_height(const FontChoice& f, const std::string& sub) {
  // At least one line, also for an empty sub-text.
  return std::max(font_px(f), measure(f, sub, KpiGeometry::content_width).y);
}
}  // namespace

float kpi_card_height(const KpiCard& card) {
  KpiFonts f;
  // The overload taking three heights, not a call to itself. kpi_card works its own height out the
  // same way, so the greatest of these values can be passed to a row's cards as `height`.
  return kpi_card_height(font_px(f.label), font_px(f.value), sub_height(f.sub, ui_text(card.sub)));
}

void kpi_card(const KpiCard& card, float height) {
  KpiFonts f;
  using G = KpiGeometry;
  const std::string sub = ui_text(card.sub);
  const float own = kpi_card_height(font_px(f.label), font_px(f.value), sub_height(f.sub, sub));
  // A height below the card's own is raised to it: given 0, a card needing 80 takes 80; given 95,
  // it takes 95.
  const float h = std::max(height, own);
  const ImVec2 a = ImGui::GetCursorScreenPos();
  const ImVec2 b(a.x + G::outer_width, a.y + h);
  // Reserves the card's place in the layout; what follows is painted straight into the draw list
  // and moves no cursor.
  ImGui::Dummy(ImVec2(G::outer_width, h));
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddRectFilled(a, b, to_u32(palette::card_fill), G::rounding);
  dl->AddRect(a, b, to_u32(palette::card_stroke), G::rounding, 0, 1.0f);

  const float x = a.x + G::margin_x;
  float y = a.y + G::margin_y;
  // Nothing leaves the content column; vertically the frame's inside bounds it.
  const ImVec4 clip(x, a.y + 1.0f, x + G::content_width, b.y - 1.0f);
  // Captures the choice by value, because the returned function is used after this call has ended.
  auto fits = [](FontChoice fc) {
    return [fc](std::string_view s) {
      return font_of(fc)->CalcTextSizeA(font_px(fc), FLT_MAX, 0.0f, s.data(), s.data() + s.size()).x;
    };
  };
  const std::string label = elide_text(ui_text(card.label), G::content_width, fits(f.label));
  const std::string value = elide_text(ui_text(card.value), G::content_width, fits(f.value));
  dl->AddText(font_of(f.label), font_px(f.label), ImVec2(x, y), to_u32(palette::subtitle), label.data(),
              label.data() + label.size(), 0.0f, &clip);
  y += font_px(f.label) + G::line_spacing;
  dl->AddText(font_of(f.value), font_px(f.value), ImVec2(x, y), ImGui::GetColorU32(ImGuiCol_Text), value.data(),
              value.data() + value.size(), 0.0f, &clip);
  y += font_px(f.value) + G::line_spacing;
  // Wrapped at the width sub_height measured with, so the lines fill the height counted for them.
  dl->AddText(font_of(f.sub), font_px(f.sub), ImVec2(x, y), to_u32(palette::secondary), sub.data(),
              sub.data() + sub.size(), G::content_width, &clip);
}
