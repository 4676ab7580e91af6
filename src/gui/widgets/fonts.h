// Fonts of the interface: the proportional, bold and monospace families at the sizes
// the pages use, and the glyph layer for symbols above U+FFFF (ImGui here draws 16-bit
// characters only, so such symbols are rasterised into private-use code points).
#pragma once
#include <string>
#include <string_view>

struct ImFont;
struct ImFontAtlas;

enum class FontFamily { Proportional, Bold, Mono };

// Loads the font files and builds `atlas` (no ImGui context needed, so it can run on a
// thread while the window opens). Returns false when no font file could be read, in which
// case ImGui's own font serves.
bool install_fonts(ImFontAtlas* atlas);

// The pre-built font nearest to `size` and the scale that brings it to `size`.
struct FontChoice {
  ImFont* font = nullptr;
  float scale = 1.0f;
};
FontChoice ui_font(FontFamily family, float size);

// Pushes a family and size for the scope.
class FontScope {
 public:
  FontScope(FontFamily family, float size);
  ~FontScope();
  FontScope(const FontScope&) = delete;
  FontScope& operator=(const FontScope&) = delete;

 private:
  ImFont* font_ = nullptr;
  float old_scale_ = 1.0f;
};

// The text with every symbol above U+FFFF mapped to its private-use stand-in.
std::string ui_text(std::string_view s);
