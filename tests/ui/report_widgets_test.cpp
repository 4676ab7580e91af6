// The report page's widgets drawn without a window: names holding "##", "###" or "%s"
// show whole in the selection window, the toolbar's choosers and the list helpers, and a
// KPI card is 148 wide inside its margins with every text inside it.
#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <string>

#include "app/app.h"
#include "gui/reports/report_page_ui.h"
#include "gui/widgets/date_picker_ui.h"
#include "gui/widgets/fonts.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "model/table_layout.h"

namespace {
// One font atlas and one ImGui context serve the whole suite, so state that ImGui keeps per id
// (window storage, open popups) lives on from one test to the next. A test that depends on fresh
// state needs ids of its own.
class ReportWidgets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    atlas = new ImFontAtlas();
    ASSERT_TRUE(install_fonts(atlas));
    ctx = ImGui::CreateContext(atlas);
    // With no ini file, ImGui neither loads saved window settings nor leaves a file behind.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().DisplaySize = ImVec2(1360, 860);
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    // No renderer backend is there to build the atlas, and asking for the pixels does it before
    // the first NewFrame. The pixels themselves are not used.
    atlas->GetTexDataAsRGBA32(&px, &w, &h);
    apply_app_style();
  }
  static void TearDownTestSuite() {
    // The atlas was passed to CreateContext, so the context doesn't own it. It has to outlive the
    // context and be deleted here.
    ImGui::DestroyContext(ctx);
    delete atlas;
  }
  // Draws `body` in a window for a few frames; the vertices of the last one.
  template <class Body>
  static int vertices(Body body) {
    int n = 0;
    // `body` runs three times so that sizes and popups which ImGui knows only from the frame
    // before can settle. Whatever `body` writes to its captures must therefore stand being written
    // again.
    for (int frame = 0; frame < 3; ++frame) {
      ImGui::NewFrame();
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(1360, 860));
      ImGui::Begin("page", nullptr, ImGuiWindowFlags_NoDecoration);
      body();
      ImGui::End();
      ImGui::Render();
      // The total covers every draw list of the frame, so text in child windows and popups is
      // counted too.
      n = ImGui::GetDrawData()->TotalVtxCount;
    }
    return n;
  }
  static ImFontAtlas* atlas;
  static ImGuiContext* ctx;
};
ImFontAtlas* ReportWidgets::atlas = nullptr;
ImGuiContext* ReportWidgets::ctx = nullptr;

// Same length, same kind of glyphs, nothing an id or a format would read.
std::string tame(std::string s) {
  // Both characters are single ASCII bytes, which never occur inside a multi-byte UTF-8 letter, so
  // the Greek text stays intact: "a ### b" becomes "a xxx b". The text renderer emits four
  // vertices per visible glyph, so a hidden tail shows up as a lower vertex count than the tamed
  // text gives.
  for (char& c : s)
    if (c == '#' || c == '%') c = 'x';
  return s;
}

// Only the names differ between the two variants. Ids, extensions and times stay equal, so a
// difference in what is drawn can come only from how the names are read.
Json hostile_meta(bool tamed) {
  auto t = [&](std::string s) { return tamed ? tame(s) : s; };
  Json m = Json::object();
  m["queues"] = Json::array({{{"queue", "600"}, {"name", t("Γραμματεία ## Κτίριο Β")}},
                             {{"queue", "601"}, {"name", t("%s%s%n ###x")}}});
  m["agents"] = Json::array({{{"agent", "101"}, {"name", t("Μαρία ### Π.")}}});
  m["ring_groups"] = Json::array({{{"ext", "700"}, {"name", t("Υποδοχή ## %d")}}});
  m["shifts"] = Json::array({{{"id", 1}, {"name", t("Πρωί ##1")}, {"start_time", "08:00"}, {"end_time", "16:00"}}});
  m["saved_reports"] = Json::array({{{"id", 1}, {"name", t("Μηνιαία ## %s")}, {"type", "summary"}, {"params", {}}}});
  return m;
}
}  // namespace

TEST_F(ReportWidgets, NamesShowWholeInTheSelectionWindow) {
  for (bool extensions : {false, true}) {
    auto draw = [&](bool tamed) {
      ReportState r;
      r.criteria.queues = {"600"};
      Json meta = hostile_meta(tamed);
      return vertices([&] { selection_window(r, meta, extensions); });
    };
    // Equal counts mean that no part of a name was taken as an id suffix or as a format.
    EXPECT_EQ(draw(false), draw(true)) << (extensions ? "Εσωτερικά" : "Τμήματα");
  }
}

TEST_F(ReportWidgets, NamesShowWholeInTheToolbarsChoosers) {
  for (Page page : {Page::Summary, Page::RgCalls}) {
    auto draw = [&](bool tamed) {
      App app;
      app.page = page;
      app.session.meta = hostile_meta(tamed);
      // Group "700" and shift 1 both exist in hostile_meta, so the current selections point at
      // records with hostile names.
      app.reports.criteria.rgroup = "700";
      app.reports.criteria.shift_id = 1;
      // The title is not part of the meta, so it has to be tamed separately.
      app.reports.report_title = tamed ? tame("Τίτλος ## %s") : "Τίτλος ## %s";
      return vertices([&] {
        report_header_ui(app.reports, app.page);
        bool run = false;
        Actions out;
        report_toolbar(app, run, out);
      });
    };
    EXPECT_EQ(draw(false), draw(true)) << page_number(page);
  }
}

TEST_F(ReportWidgets, ListHelpersDrawTextNotLabels) {
  // The last sample has nothing before its separator: read as a label it would draw no text at
  // all, against two glyphs for "xx".
  for (const char* name : {"Γραμματεία ## Κτίριο Β", "a ### b", "%s %d %n", "##"}) {
    auto draw = [&](const std::string& text) {
      return vertices([&] {
        bool on = true;
        ImGui::PushID(1);
        selectable_text(text, false);
        checkbox_text("##c", &on, text);
        if (combo_begin("##combo", 200, text)) combo_end();
        ImGui::PopID();
      });
    };
    EXPECT_EQ(draw(name), draw(tame(name))) << name;
  }
}

TEST_F(ReportWidgets, KpiCardIs148WideAndHoldsItsTexts) {
  const KpiCard long_card{"Εισερχόμενες κλήσεις από όλα τα τμήματα της εταιρείας", "1.234.567.890.123",
                          "απάντηση μέσα σε 20″ από την πρώτη κλήση, με όσες επανακλήσεις έγιναν αργότερα"};
  const KpiCard short_card{"Κλήσεις", "495", ""};
  const KpiCard one_line{"Κλήσεις", "495", "σε τμήματα"};
  float long_h = 0, short_h = 0, one_h = 0;
  ImVec2 a, size;
  int text_vertices = 0, outside = 0;
  vertices([&] {
    long_h = kpi_card_height(long_card);
    short_h = kpi_card_height(short_card);
    one_h = kpi_card_height(one_line);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Only vertices added after this point belong to the card; the window's own come before it.
    const int before = dl->VtxBuffer.Size;
    a = ImGui::GetCursorScreenPos();
    kpi_card(long_card);
    size = ImGui::GetItemRectSize();
    // The lambda runs once per frame, so without this reset the counts would add up over three
    // frames.
    text_vertices = outside = 0;
    // Text vertices are told from the frame and background by colour alone. A new text colour in
    // the card has to be added here, or its vertices go unchecked.
    const ImU32 texts[] = {IM_COL32(82, 81, 78, 255), IM_COL32(137, 135, 129, 255),
                           ImGui::GetColorU32(ImGuiCol_Text)};
    for (int i = before; i < dl->VtxBuffer.Size; ++i) {
      const ImDrawVert& v = dl->VtxBuffer[i];
      bool is_text = false;
      for (ImU32 c : texts) is_text |= v.col == c;
      if (!is_text) continue;
      ++text_vertices;
      // The content column starts 12 right of the card's left edge and is 148 wide; the text
      // starts at least 8 below the top. The 0.01 absorbs float rounding.
      const bool inside = v.pos.x >= a.x + 12 - 0.01f && v.pos.x <= a.x + 12 + 148 + 0.01f && v.pos.y >= a.y + 8 - 0.01f &&
                          v.pos.y <= a.y + size.y - 1 + 0.01f;  // a descender may reach into the margin
      outside += !inside;
    }
  });
  EXPECT_FLOAT_EQ(size.x, 172.0f) << "148 and 12 on either side";
  EXPECT_FLOAT_EQ(size.y, long_h);
  // Guards the next check: with no text recognised, `outside` would be 0 as well.
  EXPECT_GT(text_vertices, 100);
  EXPECT_EQ(outside, 0) << "every text stays in the content column and inside the frame, descenders included";
  EXPECT_GT(long_h, one_h) << "a long sub-text wraps onto more lines";
  EXPECT_FLOAT_EQ(short_h, one_h) << "an empty sub-text still takes its line";
  // A row of cards takes the tallest card's height.
  ImVec2 second;
  vertices([&] {
    draw_kpi_cards({short_card, long_card});
    second = ImGui::GetItemRectSize();
  });
  EXPECT_FLOAT_EQ(second.x, 172.0f);
  EXPECT_FLOAT_EQ(second.y, long_h);
}

TEST_F(ReportWidgets, DatePickerShowsDatesOutsideItsYears) {
  // A valid stored date beyond 2024–2030, and one the calendar does not have: both drawn,
  // the calendar open, and neither changed by being shown.
  const PickerDate dates[] = {{2035, 2, 28}, {2026, 2, 30}, {1970, 1, 1}};
  for (int i = 0; i < 3; ++i) {
    const PickerDate stored = dates[i];
    // The month on show is kept in window storage under the picker's id, so a shared id would let
    // one date's calendar carry over to the next.
    const std::string id = "from" + std::to_string(i);  // a picker of its own each
    PickerDate d = stored;
    int shown_year = 0, shown_month = 0;
    int v = vertices([&] {
      ImGui::PushID(id.c_str());
      // A popup's id depends on the id stack, so it is opened under the same pushed id as the
      // picker's.
      ImGui::OpenPopup("calendar");
      ImGui::PopID();
      date_picker(id.c_str(), d, PICKER_FIRST_YEAR, PICKER_LAST_YEAR);
      ImGui::PushID(id.c_str());
      // GetInt gives 0 for a key that was never stored, so a picker that keeps no year or month
      // fails the comparisons below.
      shown_year = ImGui::GetStateStorage()->GetInt(ImGui::GetID("shown_year"));
      shown_month = ImGui::GetStateStorage()->GetInt(ImGui::GetID("shown_month"));
      ImGui::PopID();
    });
    EXPECT_GT(v, 0);
    EXPECT_EQ(d, stored);
    EXPECT_EQ(shown_year, stored.year) << "the calendar opens on the date's own year";
    EXPECT_EQ(shown_month, static_cast<int>(stored.month));
  }
}
