// The navigation panel drawn without a window at its place on the logged-in screen: the
// version stays whole inside the panel's foot whatever the status line holds.
#include <gtest/gtest.h>
#include <imgui.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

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
  // version's line of the last one.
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
