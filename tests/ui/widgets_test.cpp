// Shared drawing helpers without a window: a window whose contents changed size asks for the
// frame that brings its scroll range and bars up to them.
#include <gtest/gtest.h>
#include <imgui.h>

#include "gui/widgets/widgets.h"
#include "ui_context.h"

namespace {
class WindowContents : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(ui.open(ImVec2(400, 300), false)); }
  static void TearDownTestSuite() { ui.close(); }
  struct Drawn {
    bool resized;        // what the frame asks for
    float scroll_max_x;  // how far the area could be scrolled sideways in it
  };
  // One frame of a page whose area holds a box as wide as the area's room and `h` high.
  static Drawn frame(float h) {
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(400, 300));
    ImGui::Begin("page", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::BeginChild("area", ImVec2(0, 0));
    ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, h));
    const float scroll_max_x = ImGui::GetScrollMaxX();
    ImGui::EndChild();
    ImGui::End();
    ImGui::Render();
    return {window_contents_resized(), scroll_max_x};
  }
  static UiContext ui;
};
UiContext WindowContents::ui;
}  // namespace

TEST_F(WindowContents, AFrameMoreUntilTheScrollRangeFollowsTheContents) {
  // Settled: the same contents frame after frame ask for nothing.
  for (int i = 0; i < 3; ++i) frame(100);
  EXPECT_FALSE(frame(100).resized);
  // The contents grow taller than the area: the frame after brings its vertical bar, and the
  // area, narrower by it, is still as wide inside as it was without the bar, a sideways scroll
  // nothing shows; one more frame and it is gone. Each such frame asks for the next.
  EXPECT_TRUE(frame(1000).resized);
  const Drawn with_bar = frame(1000);
  EXPECT_TRUE(with_bar.resized);
  EXPECT_GT(with_bar.scroll_max_x, 0);
  const Drawn settled = frame(1000);
  EXPECT_FALSE(settled.resized);
  EXPECT_EQ(settled.scroll_max_x, 0);
  // And back: shorter contents, the bar goes, the area takes its width again.
  EXPECT_TRUE(frame(100).resized);
  int frames = 0;
  while (frame(100).resized) ASSERT_LT(++frames, 4) << "the area never settles";
  EXPECT_EQ(frame(100).scroll_max_x, 0);
}
