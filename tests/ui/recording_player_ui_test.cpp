// The recording row drawn by ImGui without a window, with the mouse driven by the test and
// a paused player on SDL's dummy driver (a seek then shows in its position at once): the
// slider seeks where a click or a drag ends, never while the mouse holds it; the pause
// button acts on the player; the row asks for its 0.25 s repaint.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <optional>

#include "../unit/test_env.h"
#include "../unit/wav_bytes.h"
#include "app/call_detail/play_audio.h"
#include "gui/call_detail/recording_player_ui.h"
#include "gui/widgets/fonts.h"

namespace {

class RecordingRowUi : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    atlas = new ImFontAtlas();
    install_fonts(atlas);
    ctx = ImGui::CreateContext(atlas);
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini left where the tests run
  }
  static void TearDownTestSuite() {
    ImGui::DestroyContext(ctx);
    delete atlas;
  }
  void SetUp() override {
    ImGui::SetCurrentContext(ctx);
    ASSERT_TRUE(finish_audio(30));
    test_env::set("SDL_AUDIODRIVER", "dummy");
    auto played = play_audio_bytes(wav_bytes::sine_wav(10.0, 8000, 1), "17.2");
    ASSERT_TRUE(std::holds_alternative<AudioPlayer>(played)) << std::get<std::string>(played);
    player = std::move(std::get<AudioPlayer>(played));
    player->set_paused(true);
    ASSERT_TRUE(player->try_seek(0.0));
    call.id = "17.2";
    reply = Json::parse(R"({"recording":{"available":true,"size":160044}})");
  }
  void TearDown() override {
    player.reset();
    EXPECT_TRUE(finish_audio(30));
  }

  // One frame with the mouse at (x, y), the left button down or up.
  void frame(float x, float y, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(1400, 300);
    io.DeltaTime = 1.0f / 60.0f;
    io.MousePos = ImVec2(x, y);
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(1400, 200));
    ImGui::Begin("row", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
    slider_id = ImGui::GetID("##rec_seek");
    pause_id = ImGui::GetID("###rec_pause");
    row_y = ImGui::GetCursorScreenPos().y + ImGui::GetFrameHeight() * 0.5f;
    recording_player_ui(reply, player, call, req, ui);
    ImGui::End();
    ImGui::Render();
  }
  // The horizontal span of the item with `id` on the row, found by hovering along it.
  std::pair<float, float> span_of(ImGuiID& id) {
    frame(0, 0, false);
    float first = -1, last = -1;
    for (float x = 0; x < 1400; x += 2) {
      frame(x, row_y, false);
      if (GImGui->HoveredId == id) {
        if (first < 0) first = x;
        last = x;
      }
    }
    return {first, last};
  }

  static ImFontAtlas* atlas;
  static ImGuiContext* ctx;
  std::optional<AudioPlayer> player;
  CallDetailState call;
  Json reply;
  act::CallWindowRequests req;
  UiRequests ui;
  ImGuiID slider_id = 0, pause_id = 0;
  float row_y = 0;
};
ImFontAtlas* RecordingRowUi::atlas = nullptr;
ImGuiContext* RecordingRowUi::ctx = nullptr;

}  // namespace

TEST_F(RecordingRowUi, TheSliderSeeksWhereAClickOrADragEnds) {
  auto [left, right] = span_of(slider_id);
  ASSERT_GT(left, 0) << "no slider on the row";
  ASSERT_GT(right - left, 100);
  auto at = [&](double share) { return static_cast<float>(left + (right - left) * share); };

  // A drag from a quarter to three quarters: nothing while the button is down.
  frame(at(0.25), row_y, true);
  EXPECT_EQ(player->position(), 0.0) << "the press alone seeks nothing yet";
  for (double s = 0.3; s <= 0.75; s += 0.05) {
    frame(at(s), row_y, true);
    EXPECT_EQ(player->position(), 0.0) << "a drag under way seeks nothing";
  }
  frame(at(0.75), row_y, true);
  frame(at(0.75), row_y, false);  // the release
  EXPECT_NEAR(player->position(), 7.5, 0.6);
  double after_drag = player->position();
  frame(at(0.75), row_y, false);
  EXPECT_EQ(player->position(), after_drag) << "one seek per drag";

  // A click on the track seeks there once it is let go.
  frame(at(0.2), row_y, false);
  frame(at(0.2), row_y, true);
  EXPECT_EQ(player->position(), after_drag);
  frame(at(0.2), row_y, false);
  EXPECT_NEAR(player->position(), 2.0, 0.6);
  EXPECT_FALSE(req.stop || req.save || req.play);
  EXPECT_TRUE(ui.repaint_at);
}

TEST_F(RecordingRowUi, ThePauseButtonActsOnThePlayer) {
  auto [left, right] = span_of(pause_id);
  ASSERT_GT(left, 0) << "no pause button on the row";
  float x = (left + right) / 2;
  frame(x, row_y, true);
  frame(x, row_y, false);
  EXPECT_FALSE(player->is_paused());
  frame(x, row_y, true);
  frame(x, row_y, false);
  EXPECT_TRUE(player->is_paused());
}
