// The navigation panel drawn without a window at its place on the logged-in screen: the
// version stays whole inside the panel's foot whatever the status line holds.
#include <gtest/gtest.h>
#include <imgui.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../unit/test_app.h"
#include "gui/shell/shell_ui.h"
#include "ui_context.h"
#include "gui/widgets/layout_ui.h"
#include "gui/widgets/style.h"

namespace {
class NavFooter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(ui.open(ImVec2(1360, 860), true)); }
  static void TearDownTestSuite() { ui.close(); }
  // A few frames of the panel, 250 wide under the top bar of a window `height` high; the
  // version's line of the last one, whose draw data stays until the next frame.
  nlohmann::json version_line(float height) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(980, height);
    io.DeltaTime = 1.0f / 60.0f;
    nlohmann::json version;
    for (int frame = 0; frame < 3; ++frame) {
      ImGui::NewFrame();
      ImGui::SetNextWindowPos(ImVec2(0, 52));
      ImGui::SetNextWindowSize(ImVec2(250, height - 52));
      ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(10, 10));
      ImGui::Begin("nav", nullptr, ImGuiWindowFlags_NoDecoration);
      Actions out;
      nav_panel_ui(*t, out);
      ImGui::End();
      ImGui::PopStyleVar();
      ImGui::Render();
      std::istringstream in(layout_take_frame());
      for (std::string line; std::getline(in, line);) {
        nlohmann::json j = nlohmann::json::parse(line);
        if (j["name"] == "version") version = j;
      }
    }
    return version;
  }
  // In the last frame drawn: the underscores of the body font drawn in the panel, each as the
  // top and foot of its quad and the clip rectangle it is drawn in.
  struct Drawn {
    float top, foot;
    ImVec4 clip;
  };
  static std::vector<Drawn> underscores() {
    const ImFontGlyph* g = ImGui::GetIO().Fonts->Fonts[0]->FindGlyphNoFallback('_');
    std::vector<Drawn> found;
    if (!g) return found;
    auto inside = [g](ImVec2 uv) { return uv.x >= g->U0 && uv.x <= g->U1 && uv.y >= g->V0 && uv.y <= g->V1; };
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
      const ImDrawList* dl = data->CmdLists[l];
      if (std::string(dl->_OwnerName ? dl->_OwnerName : "") != "nav") continue;
      for (const ImDrawCmd& cmd : dl->CmdBuffer)
        for (unsigned i = 0; i + 5 < cmd.ElemCount; i += 6) {  // a glyph: two triangles
          float top = 1e9f, foot = -1e9f;
          bool underscore = true;
          for (unsigned k = 0; k < 6; ++k) {
            const ImDrawVert& v = dl->VtxBuffer[dl->IdxBuffer[cmd.IdxOffset + i + k] + cmd.VtxOffset];
            underscore = underscore && inside(v.uv);
            top = std::min(top, v.pos.y);
            foot = std::max(foot, v.pos.y);
          }
          if (underscore) found.push_back({top, foot, cmd.ClipRect});
        }
    }
    return found;
  }
  TestApp t;
  static UiContext ui;
};
UiContext NavFooter::ui;
}  // namespace

TEST_F(NavFooter, TheVersionStaysWholeWhateverTheStatusLineHolds) {
  const std::string path = "/home/maria/Έγγραφα/Αναφορές/Απαντημένες κλήσεις 01-12-2026 έως 02-12-2026.xlsx";
  for (const std::string& status : {std::string(), std::string("Αποθηκεύτηκε"), "Αποθηκεύτηκε " + path,
                                    "Αποθηκεύτηκε " + path + path + path + path})
    for (float height : {600.0f, 860.0f}) {
      SCOPED_TRACE(::testing::Message() << status.size() << " bytes, " << height);
      t->status_line = status;
      nlohmann::json v = version_line(height);
      ASSERT_TRUE(v.is_object());
      EXPECT_EQ(v["text"], ORVANTA_VERSION);
      ASSERT_FALSE(v["visible"].is_null()) << "the version is out of the panel";
      EXPECT_EQ(v["visible"], v["rect"]) << "the version is cut";
      EXPECT_LE(v["rect"][3].get<float>(), height);
    }
}

TEST_F(NavFooter, TheStatusLineKeepsItsUnderscoresWhole) {
  // A saved file's name with the program's own underscores, on one of the status's lines, the
  // last of them, or the last of the four a long status keeps: every underscore drawn whole
  // inside its clip (an underscore lies below its line's foot).
  const std::string name = "Ανά_τμήμα_2026-12-07.xlsx";
  const std::string folder = "/srv/κοινά_αρχεία/αναφορές_τμημάτων/";
  for (const std::string& status : {"Αποθηκεύτηκε " + name, "Αποθηκεύτηκε " + folder + name,
                                    "Αποθηκεύτηκε " + folder + folder + folder + name,
                                    "Αποθηκεύτηκε " + folder + folder + folder + folder + folder + name})
    for (float height : {600.0f, 860.0f}) {
      SCOPED_TRACE(::testing::Message() << status << ", " << height);
      t->status_line = status;
      nlohmann::json v = version_line(height);
      EXPECT_EQ(v["visible"], v["rect"]) << "the version is cut";
      const std::vector<Drawn> drawn = underscores();
      ASSERT_FALSE(drawn.empty()) << "no underscore drawn";
      for (const Drawn& u : drawn) {
        EXPECT_GE(u.top, u.clip.y);
        EXPECT_LE(u.foot, u.clip.w) << "an underscore cut at " << u.clip.w << ", its foot at " << u.foot;
        EXPECT_LE(u.foot, v["rect"][1].get<float>()) << "an underscore over the version";
      }
    }
}
