// Small drawing helpers shared by the pages: labels in a family, size and colour (with
// the wide-symbol mapping), a spinner, and the pointing-hand hover.
#pragma once
#include <imgui.h>

#include <string_view>

#include "gui/widgets/fonts.h"

void label(std::string_view text);
void label_colored(std::string_view text, const ImVec4& color);
void label_styled(std::string_view text, FontFamily family, float size, const ImVec4* color = nullptr);
void label_wrapped(std::string_view text, const ImVec4* color = nullptr);
// Text in the "bold" family at a size.
void bold_text(std::string_view text, float size, const ImVec4* color = nullptr);

bool button(std::string_view text, ImVec2 size = ImVec2(0, 0));

// A turning spinner; while one is drawn the window keeps repainting.
void spinner(float radius = 8.0f);
// True when something drawn this frame animates (and clears the request).
bool take_animation_request();
// While the last item is hovered: the pointing hand and a tooltip.
void hover_hand(std::string_view tooltip = {});
// While the last item is hovered: its frame's border drawn again in `color` (ImGui has no
// colour of its own for a hovered border).
void hover_border(ImU32 color);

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
