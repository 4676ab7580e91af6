// The logged-in screen drawn without a window: every line that tells the outcome of the
// user's work (the status line, the report page's error line, the administration banners,
// the live lines, the call window's error) is in the layout record under its own name, with
// its text, so an interface test reads it wherever it is drawn and whatever it says.
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../unit/test_app.h"
#include "gui/shell/shell_ui.h"
#include "ui_context.h"
#include "gui/widgets/layout_ui.h"

namespace {
class OutcomeLines : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(ui.open(ImVec2(1360, 860), true)); }
  static void TearDownTestSuite() { ui.close(); }

  // A few frames of the whole screen; the labels of the last one.
  static std::vector<nlohmann::json> labels(App& app) {
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = 1.0f / 60.0f;
    std::vector<nlohmann::json> out;
    for (int frame = 0; frame < 3; ++frame) {
      ImGui::NewFrame();
      Actions actions;
      main_ui(app, actions);
      ImGui::Render();
      out.clear();
      std::istringstream in(layout_take_frame());
      for (std::string line; std::getline(in, line);) {
        nlohmann::json j = nlohmann::json::parse(line);
        if (j["kind"] == "label") out.push_back(j);
      }
    }
    return out;
  }
  static Page first_of_kind(PageKind kind) {
    for (const PageInfo& p : all_pages())
      if (p.kind == kind) return p.page;
    ADD_FAILURE() << "no page of that kind";
    return all_pages().front().page;
  }
  static UiContext ui;
};
UiContext OutcomeLines::ui;
}  // namespace

TEST_F(OutcomeLines, EachIsRecordedUnderItsOwnNameWithItsText) {
  // Texts that look like ids and formats, and a path, as the lines hold them.
  const std::string text = "Outlook: ανοίξτε το: /run/user/1000/orvanta/Σύνοψη_2026-12-07.eml ##x %s";
  struct Case {
    const char* name;
    PageKind page;
    std::function<void(App&)> set;
  };
  const std::vector<Case> cases = {
      {"status", PageKind::Report, [&](App& a) { a.status_line = text; }},
      {"report_error", PageKind::Report, [&](App& a) { a.reports.report_error = text; }},
      {"admin_error", PageKind::Admin, [&](App& a) { a.admin.admin_error = text; }},
      {"admin_info", PageKind::Admin, [&](App& a) { a.admin.admin_ok = text; }},
      {"live_error", PageKind::Live, [&](App& a) { a.live.live_error = text; }},
      {"live_action_error", PageKind::Live, [&](App& a) { a.live.live_action_error = text; }},
      {"live_info", PageKind::Live, [&](App& a) { a.live.live_info = text; }},
      {"live_error", PageKind::Wallboard, [&](App& a) { a.live.live_error = text; }},
      {"call_error", PageKind::Report, [&](App& a) { a.call.open_call = CallDetailState{"1710407642.57", text}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.name << " on the page " << page_title(first_of_kind(c.page)));
    TestApp t;
    t->page = first_of_kind(c.page);
    c.set(*t);
    int found = 0;
    for (const nlohmann::json& l : labels(*t))
      if (l["name"] == c.name) {
        ++found;
        EXPECT_EQ(l["text"], text);
      }
    EXPECT_EQ(found, 1);
  }
}
