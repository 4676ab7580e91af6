// Small drawing helpers shared by the pages: labels in a family, size and colour (with
// the wide-symbol mapping), a spinner, and the pointing-hand hover.
#pragma once
#include <imgui.h>

#include <string_view>

#include "app/shell/floating_place.h"
#include "gui/widgets/fonts.h"
#include "model/view_model.h"

void label(std::string_view text);
void label_colored(std::string_view text, const ImVec4& color);
void label_styled(std::string_view text, FontFamily family, float size, const ImVec4* color = nullptr);
void label_wrapped(std::string_view text, const ImVec4* color = nullptr);
// Text in the "bold" family at a size.
void bold_text(std::string_view text, float size, const ImVec4* color = nullptr);

bool button(std::string_view text, ImVec2 size = ImVec2(0, 0));

// A turning spinner; while one is drawn the window keeps repainting.
void spinner(float radius = 8.0f);
// The width a spinner of that radius takes in a row.
inline float spinner_width(float radius = 8.0f) { return radius * 2 + 4; }
// True when something drawn this frame animates (and clears the request).
bool take_animation_request();
// Keeps a size measured this frame for the next one (ImGui storage under `key`); when it
// changed, another frame follows at once, so a layout that sizes itself from the last frame
// settles after new data without waiting for input.
void keep_size_for_next_frame(ImGuiStorage* store, ImGuiID key, float value);
// True when a kept size changed this frame (and clears the request).
bool take_settling_request();
// True when a window's contents, as this frame drew them, differ in size from what the
// window had from the frame before: its scrolling range and its scroll bars follow them only
// in the next frame.
bool window_contents_resized();
// While the last item is hovered: the pointing hand and a tooltip.
void hover_hand(std::string_view tooltip = {});
// While the last item is hovered: its frame's border drawn again in `color` (ImGui has no
// colour of its own for a hovered border).
void hover_border(ImU32 color);

// While the last item is hovered: a tooltip holding the text, wrapped at `wrap_width`.
void tooltip(std::string_view text, float wrap_width = 420.0f);

// How far the current font's glyphs reach above its line's top and below its foot (an
// underscore, a descender, a symbol): text clipped at its lines' own height loses them.
struct GlyphReach {
  float above = 0.0f;
  float below = 0.0f;
};
GlyphReach glyph_reach();

// Text at most `max_width` wide: cut with "…" when longer, and then shown whole while
// hovered. In the current font, or in a family and size.
void label_elided(std::string_view text, float max_width, const ImVec4* color = nullptr);
void label_elided(std::string_view text, float max_width, FontFamily family, float size,
                  const ImVec4* color = nullptr);

// A floating window whole inside the main window: place_floating_window right before its
// ImGui::Begin (`name` as Begin gets it), keep_floating_window_inside right after its End.
// Its first place and size are `wanted` (from the main window's corner) fitted inside the
// main window; whenever it appears again it is moved back inside if it no longer fits; one
// sized to its contents (`wanted` 0 × 0) is fitted again whenever they change its size.
// Elsewhere the user may move it where they like.
void place_floating_window(const char* name, FloatingPlace wanted);
void keep_floating_window_inside(const char* name);

// Widgets whose visible text may come from the server or the user: the text is drawn as
// text, never read as a label, so "##" or "%s" in it show as they are. `id` is the widget's
// own id.
// A drop-down of a fixed width showing `preview`; true while open (then call combo_end).
bool combo_begin(const char* id, float width, std::string_view preview);
void combo_end();
// A selectable line (inside a combo, a list or a table cell); true when clicked. Its id is
// always "##item": give each one its own id scope (PushID), one per row and column in a
// grid, or the first drawn takes the clicks of the others.
bool selectable_text(std::string_view text, bool selected);
// A checkbox with a text beside it; a click on either toggles. True when toggled.
bool checkbox_text(const char* id, bool* value, std::string_view text);

// The width a button with this text takes.
float button_width(std::string_view text);
// The width the text takes in the current font, as the label helpers draw it.
float text_width(std::string_view text);
// The least of a heading worth showing when it is cut: its first word and "…" (the whole
// heading when that is narrower), in the current font.
float least_heading_width(std::string_view heading);
// A short vertical line between items of one row.
void vertical_separator();

// Items in a row that wraps onto a new line when the next one does not fit the width.
class WrapRow {
 public:
  WrapRow();
  // Call before each item with the width it will take.
  void next(float width);

 private:
  bool first_ = true;
  float right_ = 0.0f;
};

// The outer height a KPI card of these texts takes (see kpi_card).
float kpi_card_height(const KpiCard& card);
// One KPI card at the cursor: the frame with its 12/8 margins, the content exactly 148
// wide, the label and the value cut to that width, the sub-text wrapped inside it (an
// empty line when it is empty). `height` evens out the cards of one row (0: its own).
void kpi_card(const KpiCard& card, float height = 0.0f);

// A filled, bordered frame around what is drawn while it lives (sized to its content).
class Card {
 public:
  Card(float margin, float rounding, ImU32 fill, ImU32 border);
  ~Card();
  Card(const Card&) = delete;
  Card& operator=(const Card&) = delete;

 private:
  float margin_, rounding_;
  ImU32 fill_, border_;
};
