#include "gui/widgets/fonts.h"

#include <imgui.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/platform.h"

namespace {

// Symbols above U+FFFF that the pages show; each gets U+E000 + its index.
constexpr std::array<unsigned, 11> kWideSymbols{0x1F3A7, 0x1F464, 0x1F4BE, 0x1F4C8, 0x1F4DC, 0x1F4F1,
                                                0x1F50A, 0x1F50D, 0x1F514, 0x1F552, 0x1F5D1};
constexpr unsigned kPrivateBase = 0xE000;

// Text: Latin-1, Greek, general punctuation, the euro sign and the replacement character.
const ImWchar kTextRanges[] = {0x0020, 0x00FF, 0x0370, 0x03FF, 0x2010, 0x2044, 0x20AC, 0x20AC, 0xFFFD, 0xFFFD, 0};
// Large sizes (wallboard figures) need digits and letters only.
const ImWchar kLargeRanges[] = {0x0020, 0x00FF, 0x0370, 0x03FF, 0x2013, 0x2013, 0x2026, 0x2026, 0};
// The symbols of the interface inside the 16-bit range.
const ImWchar kSymbolRanges[] = {
    0x2190, 0x2199, 0x21BB, 0x21BB, 0x2212, 0x2212, 0x2261, 0x2261, 0x2264, 0x2265, 0x23F1, 0x23F1,
    0x23F8, 0x23F9, 0x25A0, 0x25A1, 0x25A3, 0x25A3, 0x25A6, 0x25A6, 0x25B2, 0x25B2, 0x25B6, 0x25B6,
    0x25BC, 0x25BC, 0x25BE, 0x25BE, 0x25C0, 0x25C0, 0x25C7, 0x25C7, 0x25C9, 0x25CF, 0x260E, 0x260F,
    0x2630, 0x2630, 0x263A, 0x263A, 0x2699, 0x2699, 0x26A0, 0x26A0, 0x26C3, 0x26C3, 0x26F6, 0x26F6,
    0x2709, 0x2709, 0x2713, 0x2717, 0x27F3, 0x27F3, 0x2B07, 0x2B07, 0};

constexpr float kSizes[] = {11, 11.5f, 12, 12.5f, 13, 13.5f, 14, 15, 16, 17, 18, 20, 21, 24, 32};
constexpr float kLargeSizes[] = {48, 96};
constexpr float kMonoSizes[] = {11, 12, 14};

struct Registry {
  ImFontAtlas* atlas = nullptr;
  std::map<std::pair<int, int>, ImFont*> fonts;  // (family, size × 2)
  std::vector<unsigned char> regular_ttf, bold_ttf, mono_ttf, symbol_ttf;
  stbtt_fontinfo symbol_info{};
  bool have_symbols = false;
  struct PendingGlyph {
    int rect_id;
    ImFont* font;
    ImWchar private_code;
    unsigned codepoint;
    float pixel_height;
  };
  std::vector<PendingGlyph> pending;
};

Registry& registry() {
  static Registry r;
  return r;
}

std::vector<unsigned char> read_file(const std::filesystem::path& p) {
  if (p.empty()) return {};
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ImFont* add_face(const std::vector<unsigned char>& ttf, float size, const ImWchar* ranges, bool merge) {
  ImFontConfig cfg;
  // Every face reads the one copy of its file the registry holds. Handed over as "owned"
  // the atlas takes the pointer as it is (otherwise it copies the whole file per face);
  // ownership is given back at once, so the atlas never frees it.
  cfg.FontDataOwnedByAtlas = true;
  cfg.MergeMode = merge;
  cfg.OversampleH = 1;
  cfg.OversampleV = 1;
  cfg.PixelSnapH = true;
  ImFontAtlas* atlas = registry().atlas;
  ImFont* font = atlas->AddFontFromMemoryTTF(const_cast<unsigned char*>(ttf.data()), static_cast<int>(ttf.size()), size,
                                             &cfg, ranges);
  atlas->ConfigData.back().FontDataOwnedByAtlas = false;
  return font;
}

// The pictures of the symbol face sit small in its line height; a fifth larger they match
// the capitals of the text beside them.
float wide_symbol_scale(float size) { return stbtt_ScaleForPixelHeight(&registry().symbol_info, size) * 1.2f; }

// The symbol face draws many of its pictures in thin outlines that fade out at text sizes;
// each pixel takes the brightest of itself and its left, upper and upper-left neighbours,
// which widens every stroke by one pixel.
void thicken(unsigned char* at, int w, int h, int stride) {
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      unsigned char v = at[y * stride + x];
      if (x > 0) v = std::max(v, at[y * stride + x - 1]);
      if (y > 0) v = std::max(v, at[(y - 1) * stride + x]);
      if (x > 0 && y > 0) v = std::max(v, at[(y - 1) * stride + x - 1]);
      at[y * stride + x] = v;
    }
}

void add_wide_symbols(ImFont* font, float size) {
  Registry& r = registry();
  if (!r.have_symbols) return;
  float scale = wide_symbol_scale(size);
  for (std::size_t i = 0; i < kWideSymbols.size(); ++i) {
    int glyph = stbtt_FindGlyphIndex(&r.symbol_info, static_cast<int>(kWideSymbols[i]));
    if (glyph == 0) continue;
    int advance = 0, lsb = 0, x0, y0, x1, y1;
    stbtt_GetGlyphHMetrics(&r.symbol_info, glyph, &advance, &lsb);
    stbtt_GetGlyphBitmapBox(&r.symbol_info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    int w = std::max(1, x1 - x0), h = std::max(1, y1 - y0);
    auto code = static_cast<ImWchar>(kPrivateBase + i);
    // The offset counts from the baseline here; it is moved to the line top once the
    // atlas is built and the font's ascent is known.
    // One pixel more each way for the stroke thickening after rasterising.
    int id = registry().atlas->AddCustomRectFontGlyph(font, code, static_cast<unsigned short>(w + 1),
                                                          static_cast<unsigned short>(h + 1), std::round(advance * scale),
                                                          ImVec2(static_cast<float>(x0), static_cast<float>(y0)));
    r.pending.push_back({id, font, code, kWideSymbols[i], size});
  }
}

void add_family(int family, const std::vector<unsigned char>& main, const std::vector<unsigned char>& fallback,
                const std::vector<unsigned char>& symbols, float size, bool large) {
  if (main.empty()) return;
  ImFont* font = add_face(main, size, large ? kLargeRanges : kTextRanges, false);
  if (!large) {
    add_face(main, size, kSymbolRanges, true);
    if (!fallback.empty()) add_face(fallback, size, kTextRanges, true);
    if (!symbols.empty()) add_face(symbols, size, kSymbolRanges, true);
  }
  registry().fonts[{family, static_cast<int>(std::lround(size * 2))}] = font;
}

}  // namespace

bool install_fonts(ImFontAtlas* atlas) {
  Registry& r = registry();
  r.atlas = atlas;
  auto files = platform::font_files();
  r.regular_ttf = read_file(files.regular);
  r.bold_ttf = read_file(files.bold);
  r.mono_ttf = read_file(files.mono);
  const auto& regular = r.regular_ttf;
  const auto& bold = r.bold_ttf;
  const auto& mono = r.mono_ttf;
  r.symbol_ttf = read_file(files.symbols);
  r.have_symbols = !r.symbol_ttf.empty() &&
                   stbtt_InitFont(&r.symbol_info, r.symbol_ttf.data(), stbtt_GetFontOffsetForIndex(r.symbol_ttf.data(), 0));
  if (regular.empty()) return false;
  // Without a bold face, headings use the proportional face.
  const auto& bold_face = bold.empty() ? regular : bold;

  // The body size first: it becomes ImGui's default font.
  add_family(0, regular, {}, r.symbol_ttf, 14, false);
  for (float s : kSizes)
    if (s != 14) add_family(0, regular, {}, r.symbol_ttf, s, false);
  for (float s : kSizes) add_family(1, bold_face, regular, r.symbol_ttf, s, false);
  for (float s : kLargeSizes) {
    add_family(0, regular, {}, {}, s, true);
    add_family(1, bold_face, {}, {}, s, true);
  }
  for (float s : kMonoSizes) add_family(2, mono.empty() ? regular : mono, {}, {}, s, false);

  for (auto& [key, font] : r.fonts)
    if (key.first != 2 && key.second < 96 * 2 && key.second != 48 * 2) add_wide_symbols(font, key.second / 2.0f);

  atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  if (!atlas->Build()) return false;

  // Rasterise the wide symbols into their reserved rectangles.
  unsigned char* pixels = nullptr;
  int tex_w = 0, tex_h = 0;
  atlas->GetTexDataAsAlpha8(&pixels, &tex_w, &tex_h);
  for (const auto& g : r.pending) {
    const ImFontAtlasCustomRect* rect = atlas->GetCustomRectByIndex(g.rect_id);
    if (!rect || !rect->IsPacked()) continue;
    float scale = wide_symbol_scale(g.pixel_height);
    int glyph = stbtt_FindGlyphIndex(&r.symbol_info, static_cast<int>(g.codepoint));
    unsigned char* at = pixels + rect->Y * tex_w + rect->X;
    stbtt_MakeGlyphBitmap(&r.symbol_info, at, rect->Width - 1, rect->Height - 1, tex_w, scale, scale, glyph);
    thicken(at, rect->Width, rect->Height, tex_w);
    if (auto* placed = const_cast<ImFontGlyph*>(g.font->FindGlyphNoFallback(g.private_code))) {
      float ascent = std::round(g.font->Ascent);
      placed->Y0 += ascent;
      placed->Y1 += ascent;
    }
  }
  r.pending.clear();
  // Built once, never rebuilt: the font files are not needed any more.
  atlas->ClearInputData();
  r.symbol_info = stbtt_fontinfo{};
  r.have_symbols = false;
  for (auto* ttf : {&r.regular_ttf, &r.bold_ttf, &r.mono_ttf, &r.symbol_ttf}) std::vector<unsigned char>().swap(*ttf);
  return true;
}

FontChoice ui_font(FontFamily family, float size) {
  Registry& r = registry();
  int fam = static_cast<int>(family);
  int want = static_cast<int>(std::lround(size * 2));
  ImFont* above = nullptr;  // smallest pre-built size at or above the wanted one
  int above_size = 0;
  ImFont* largest = nullptr;
  int largest_size = 0;
  for (auto& [key, font] : r.fonts) {
    if (key.first != fam) continue;
    if (key.second >= want && (!above || key.second < above_size)) {
      above = font;
      above_size = key.second;
    }
    if (key.second > largest_size) {
      largest = font;
      largest_size = key.second;
    }
  }
  if (above) return {above, static_cast<float>(want) / static_cast<float>(above_size)};
  if (largest) return {largest, static_cast<float>(want) / static_cast<float>(largest_size)};
  if (fam != 0) return ui_font(FontFamily::Proportional, size);
  ImFont* def = ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
  return {def, def ? size / def->FontSize : 1.0f};
}

FontScope::FontScope(FontFamily family, float size) {
  FontChoice c = ui_font(family, size);
  font_ = c.font;
  if (!font_) return;
  old_scale_ = font_->Scale;
  font_->Scale = c.scale;
  ImGui::PushFont(font_);
}

FontScope::~FontScope() {
  if (!font_) return;
  ImGui::PopFont();
  font_->Scale = old_scale_;
}

std::string ui_text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    if ((c >> 3) == 0x1E && i + 3 < s.size()) {
      unsigned cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
                    ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
      auto it = std::find(kWideSymbols.begin(), kWideSymbols.end(), cp);
      unsigned mapped = it == kWideSymbols.end() ? 0xFFFD : kPrivateBase + static_cast<unsigned>(it - kWideSymbols.begin());
      out += static_cast<char>(0xE0 | (mapped >> 12));
      out += static_cast<char>(0x80 | ((mapped >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (mapped & 0x3F));
      i += 4;
      continue;
    }
    out += s[i];
    ++i;
  }
  return out;
}
