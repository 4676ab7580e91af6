// Report tables drawn without a window and clicked with ImGui's own mouse input at the
// places the layout record gives: every link cell of every row opens its own link (never
// taken by its column's header), a header click still sorts, and the record names each
// cell by table, row, column and text.
#include <gtest/gtest.h>
#include <imgui.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ui_context.h"
#include "gui/widgets/layout_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/table_ui.h"

namespace {
class TableClicks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(ui.open(ImVec2(1360, 860), true)); }
  static void TearDownTestSuite() { ui.close(); }

  // One frame of the table; the record of what it drew.
  std::vector<nlohmann::json> frame(const Table& t, TableEvent& ev) {
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("page", nullptr, ImGuiWindowFlags_NoDecoration);
    TableEvent got = show_table(t, false);
    ImGui::End();
    ImGui::Render();
    if (got.link) ev.link = got.link;
    if (got.header) ev.header = got.header;
    std::vector<nlohmann::json> lines;
    std::istringstream in(layout_take_frame());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  static std::optional<nlohmann::json> cell(const std::vector<nlohmann::json>& record, int row, int col) {
    for (const auto& c : record)
      if ((c["kind"] == "cell" || c["kind"] == "header") && c["row"] == row && c["col"] == col) return c;
    return std::nullopt;
  }

  // Settles the layout, then presses and releases the mouse over the cell's visible middle.
  TableEvent click_cell(const Table& t, int row, int col) {
    TableEvent none;
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(-1, -1);
    std::vector<nlohmann::json> record;
    for (int i = 0; i < 3; ++i) record = frame(t, none);
    auto c = cell(record, row, col);
    EXPECT_TRUE(c.has_value()) << "row " << row << " col " << col;
    if (!c || c->at("visible").is_null()) return none;
    const auto& v = c->at("visible");
    io.MousePos = ImVec2((v[0].get<float>() + v[2].get<float>()) / 2, (v[1].get<float>() + v[3].get<float>()) / 2);
    TableEvent ev;
    frame(t, ev);  // hovered
    io.MouseDown[0] = true;
    frame(t, ev);
    io.MouseDown[0] = false;
    frame(t, ev);
    frame(t, ev);
    return ev;
  }

  static UiContext ui;
};
UiContext TableClicks::ui;

// A call list (or a plain table) whose date and recording cells are links.
Table calls_table(bool call_list) {
  Table t = new_table("calls_answered", "Απαντημένες", {"Ημερομηνία", "Αριθμός", "🔊"});
  t.call_list = call_list;
  for (int i = 0; i < 4; ++i) {
    const std::string id = "17104076" + std::to_string(40 + i) + ".5" + std::to_string(i);
    NewCell date{"2024-03-1" + std::to_string(i) + " 09:1" + std::to_string(i), id};
    NewCell number{"69450000" + std::to_string(i)};
    NewCell rec{"🔊", "rec:" + id};
    t.rows.push_back(NewRow{date, number, rec});
  }
  return t;
}
}  // namespace

TEST_F(TableClicks, EveryLinkCellOpensItsOwnLink) {
  for (bool call_list : {false, true}) {
    const Table t = calls_table(call_list);
    for (int row = 0; row < 4; ++row) {
      for (int col : {0, 2}) {
        SCOPED_TRACE(::testing::Message() << "call list " << call_list << " row " << row << " col " << col);
        TableEvent ev = click_cell(t, row, col);
        ASSERT_TRUE(ev.link.has_value());
        EXPECT_EQ(*ev.link, *t.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].link);
        EXPECT_FALSE(ev.header.has_value());
      }
    }
  }
}

TEST_F(TableClicks, AHeaderClickStillSortsItsColumn) {
  for (bool call_list : {false, true})
    for (int col : {0, 1, 2}) {
      SCOPED_TRACE(::testing::Message() << "call list " << call_list << " col " << col);
      TableEvent ev = click_cell(calls_table(call_list), -1, col);
      ASSERT_TRUE(ev.header.has_value());
      EXPECT_EQ(*ev.header, static_cast<std::size_t>(col));
      EXPECT_FALSE(ev.link.has_value());
    }
}

TEST_F(TableClicks, TheRecordNamesEveryCellByTableRowColumnAndText) {
  Table t = calls_table(false);
  t.sort = SortState{1, true};
  TableEvent ev;
  std::vector<nlohmann::json> record;
  for (int i = 0; i < 3; ++i) record = frame(t, ev);
  for (int row = -1; row < 4; ++row)
    for (int col = 0; col < 3; ++col) {
      SCOPED_TRACE(::testing::Message() << "row " << row << " col " << col);
      auto c = cell(record, row, col);
      ASSERT_TRUE(c.has_value());
      EXPECT_EQ(c->at("table"), "calls_answered");
      EXPECT_EQ(c->at("column"), t.headers[static_cast<std::size_t>(col)]);
      const std::string text = row < 0 ? t.headers[static_cast<std::size_t>(col)] + (col == 1 ? " ▲" : "")
                                       : std::string(t.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].text);
      EXPECT_EQ(c->at("text"), text);
      EXPECT_EQ(c->at("link"), row < 0 || col != 1);
      EXPECT_EQ(c->at("window"), "page");
      const auto& r = c->at("rect");
      EXPECT_LT(r[0].get<float>(), r[2].get<float>());
      EXPECT_LT(r[1].get<float>(), r[3].get<float>());
      // Nothing of this small table is cut: its visible part is nearly all of it.
      const auto& v = c->at("visible");
      ASSERT_FALSE(v.is_null());
      for (int k : {0, 1}) EXPECT_LE(r[k].get<float>(), v[k].get<float>());
      for (int k : {2, 3}) EXPECT_GE(r[k].get<float>(), v[k].get<float>());
      EXPECT_GE((v[2].get<float>() - v[0].get<float>()) * (v[3].get<float>() - v[1].get<float>()),
                0.8f * (r[2].get<float>() - r[0].get<float>()) * (r[3].get<float>() - r[1].get<float>()));
      if (auto below = cell(record, row + 1, col)) {
        EXPECT_LE(r[3].get<float>(), below->at("rect")[1].get<float>());
      }
      if (auto right = cell(record, row, col + 1)) {
        EXPECT_LE(r[2].get<float>(), right->at("rect")[0].get<float>());
      }
    }
}
