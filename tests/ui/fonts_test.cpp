// The fonts really carry every character the interface shows: Greek, the symbols inside
// the 16-bit range, and the wide symbols through their private-use stand-ins.
#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <string>

#include "gui/widgets/fonts.h"

namespace {
// Builds one font atlas for the suite, then looks up the glyph of each listed character at several
// sizes in both families. The text goes through ui_text first, and decode turns the resulting
// UTF-8 back into code points, moving the index on as it reads. The remaining tests check the size
// and scale that ui_font returns and the bytes ui_text gives.
unsigned decode(const std::string& s, std::size_t& i) {
  auto c = static_cast<unsigned char>(s[i]);
  // The lead byte gives the length: 0xCE >> 5 is 6, so two bytes; 0xE2 >> 4 is 14, so three.
  int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
  unsigned cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  // Six bits a byte: Α is CE 91, so 0x0E << 6 | 0x11 gives 0x391.
  for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += static_cast<std::size_t>(n);
  return cp;
}

class Fonts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    atlas = new ImFontAtlas();
    ASSERT_TRUE(install_fonts(atlas));
    // A context given an atlas does not own it, so the teardown deletes the atlas itself, after
    // the context that uses it.
    ctx = ImGui::CreateContext(atlas);
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini left where the tests run
  }
  static void TearDownTestSuite() {
    ImGui::DestroyContext(ctx);
    delete atlas;
  }
  static ImFontAtlas* atlas;
  static ImGuiContext* ctx;
};
ImFontAtlas* Fonts::atlas = nullptr;
ImGuiContext* Fonts::ctx = nullptr;
}  // namespace

TEST_F(Fonts, EverySymbolHasAGlyph) {
  const std::string shown =
      "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩαβγδεζηθικλμνξοπρστυφχψωςάέήίόύώΐΰϊϋΆΈΉΊΌΎΏ«»·–—…″′←→↔↗↘↻−≡≤≥⏱⏸⏹▣▦▲▶▼▾◀◇◉☎☏☰☺⚙⚠⛃⛶✉✓✔✕✖✗⟳⬇"
      "🎧👤💾📈📜📱🔊🔍🔔🕒🗑";
  for (FontFamily family : {FontFamily::Proportional, FontFamily::Bold}) {
    for (float size : {12.0f, 14.0f, 15.0f, 20.0f}) {
      FontChoice f = ui_font(family, size);
      ASSERT_NE(f.font, nullptr);
      std::string mapped = ui_text(shown);
      for (std::size_t i = 0; i < mapped.size();) {
        unsigned cp = decode(mapped, i);
        // FindGlyph would return the fallback glyph for a missing character and hide the gap; this
        // lookup returns null.
        EXPECT_NE(f.font->FindGlyphNoFallback(static_cast<ImWchar>(cp)), nullptr)
            << "U+" << std::hex << cp << " family " << static_cast<int>(family) << " size " << size;
      }
    }
  }
}

TEST_F(Fonts, SizesAreBuiltOrScaled) {
  FontChoice exact = ui_font(FontFamily::Bold, 13.5f);
  EXPECT_FLOAT_EQ(exact.font->FontSize, 13.5f);
  EXPECT_FLOAT_EQ(exact.scale, 1.0f);
  FontChoice scaled = ui_font(FontFamily::Proportional, 78.0f);  // a wallboard figure
  EXPECT_NEAR(scaled.font->FontSize * scaled.scale, 78.0f, 0.01f);
}

TEST(UiText, WideSymbolsBecomePrivateUse) {
  EXPECT_EQ(ui_text("Αποθήκευση"), "Αποθήκευση");
  std::string m = ui_text("💾 x");
  ASSERT_EQ(m.size(), 5u);  // three bytes for the stand-in, then " x"
  // A lead byte of 0xEE means U+E000 to U+EFFF, inside the private-use area.
  EXPECT_EQ(static_cast<unsigned char>(m[0]), 0xEE);
  EXPECT_EQ(ui_text("\xF0\x9F\x98\x80"), "\xEF\xBF\xBD") << "an unknown wide symbol reads as the replacement mark";
}
