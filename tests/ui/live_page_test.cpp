// The live page drawn without a window: server text reaches the screen as text (names
// holding "##", "###" or "%s" are neither ids nor formats), the right to act decides the
// toolbar and the buttons, and a click on a tile with calls opens its window.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <map>
#include <string>

#include "../unit/test_app.h"
#include "gui/live/live_page_ui.h"
#include "ui_context.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"

namespace {
// Runs the live page through real ImGui frames with the clock and mouse set by hand, then judges
// the result by turning the vertices of the draw data back into text. SetUp gives each test a
// session that may act and a snapshot full of awkward names; a test changes that state, draws a
// few frames and searches the glyphs or ImGui's window list. The ImGui context is shared by the
// suite, while the application state is new for each test.
class LivePageUi : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(ui.open(ImVec2(1360, 860), false)); }
  static void TearDownTestSuite() { ui.close(); }
  void SetUp() override {
    t->session.meta = Json::parse(R"({"me":{"can_act":true}})");
    // The order matters: the click test expects the extension with a call in the first tile and
    // the idle one in the second, and later erases index 0.
    t->live.live_snapshot = Json::parse(R"({"active_calls":2,"node":"n##1",
      "extensions":[{"ext":"1##0","name":"a###b %s %n","state":"inuse",
                     "calls":[{"peer_num":"%d","peer_name":"##","secs":5,"channel":"SIP/1##0-1"}]},
                    {"ext":"102","name":"idle","state":"idle","calls":[]}],
      "queues":[{"queue":"6##","name":"%s","waiting":1,"members":[{"name":"###","ext_name":"%n","interface":"SIP/1"}],
                 "callers":[{"pos":1,"num":"%x","name":"##<unknown>","wait":3}]}],
      "conferences":[{"name":"%s##","parties":[{"num":"###","name":"%%"}]}]})");
  }
  // One frame of the page in a window that fills the display; returns the text drawn.
  std::string frame(Actions& out) {
    ImGuiIO& io = ImGui::GetIO();
    // ImGui asserts that the time step is positive once the first frame has passed, and no back
    // end sets it here.
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("page", nullptr, ImGuiWindowFlags_NoDecoration);
    live_page_ui(*t, out);
    ImGui::End();
    ImGui::Render();
    return drawn_glyphs();
  }
  // Every glyph of the frame's draw lists, in drawing order, read back from the atlas
  // coordinates of its quad's first corner (a glyph cut at the right or bottom keeps it);
  // spaces draw nothing, so they are left out.
  static std::string drawn_glyphs() {
    // Exact float keys work because ImGui copies a glyph's U0 and V0 unchanged into its vertices.
    // Glyphs of all the atlas's fonts go in, so bold and body text are both read.
    std::map<std::pair<float, float>, const ImFontGlyph*> by_uv;
    for (ImFont* f : ui.atlas->Fonts)
      for (const ImFontGlyph& g : f->Glyphs)
        if (g.Visible) by_uv.emplace(std::make_pair(g.U0, g.V0), &g);
    std::string out;
    ImDrawData* d = ImGui::GetDrawData();
    for (int l = 0; l < d->CmdListsCount; ++l) {
      const ImVector<ImDrawVert>& v = d->CmdLists[l]->VtxBuffer;
      // Lines and filled shapes share the buffer and need not use four vertices, so the scan moves
      // one vertex at a time until a glyph matches, then skips the rest of its quad: 3 here and 1
      // from the loop.
      for (int i = 0; i + 3 < v.Size; ++i) {
        auto it = by_uv.find({v[i].uv.x, v[i].uv.y});
        // A quad's corners run clockwise from the top left, so the second shares the top V0 and
        // the fourth the left U0. Checking both keeps a chance match on one vertex from being read
        // as a character.
        if (it == by_uv.end() || v[i + 1].uv.y != it->second->V0 || v[i + 3].uv.x != it->second->U0) continue;
        append_utf8(out, it->second->Codepoint);
        i += 3;
      }
    }
    return out;
  }
  // Three bytes reach U+FFFF, which is enough because wide symbols are drawn through their
  // private-use code points. ↔ is U+2194 and becomes E2 86 94.
  static void append_utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  // Whether `text` was drawn (its spaces do not count).
  static bool drawn(const std::string& glyphs, std::string_view text) {
    // The expected text takes the same ui_text mapping as the page's symbols; without it a wide
    // symbol would never match. As the glyphs form one unbroken string, a match may also run
    // across neighbouring pieces of text.
    std::string want = ui_text(text);
    std::erase(want, ' ');
    return glyphs.find(want) != std::string::npos;
  }
  // Returns the text of the last frame only, while actions from all n frames gather in out.
  // Several frames are drawn because ImGui places some content by sizes measured in the frame
  // before.
  std::string frames(int n, Actions& out) {
    std::string last;
    for (int i = 0; i < n; ++i) last = frame(out);
    return last;
  }
  static ImGuiWindow* window_named(std::string_view part) {
    // ImGui keeps windows in this list after they stop being drawn, so the name alone proves
    // nothing. WasActive is set at NewFrame from the frame before, so a window that opens or
    // closes shows here one frame late; callers draw at least two frames after a change.
    for (ImGuiWindow* w : GImGui->Windows)
      if (std::string_view(w->Name).find(part) != std::string_view::npos && w->WasActive) return w;
    return nullptr;
  }
  // Hover, press and release each get their own frame, since ImGui finds clicks by comparing the
  // button with its state in the previous frame. The pointer then leaves the display so that later
  // frames hover nothing.
  void click(ImVec2 at, Actions& out) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    frame(out);
    io.MouseDown[0] = true;
    frame(out);
    io.MouseDown[0] = false;
    frame(out);
    io.MousePos = ImVec2(-1, -1);
  }

  TestApp t;
  static UiContext ui;
};
UiContext LivePageUi::ui;
}  // namespace

TEST_F(LivePageUi, ServerTextIsDrawnAsText) {
  t->live.selected_extension = "1##0";
  // Opens the hang-up confirmation too, so its question is tested with the same awkward characters
  // as the page and the extension's window.
  t->live.pending_hangup = PendingHangup{"SIP/1##0-1", "Κλείσιμο της κλήσης του 1##0 με %d ##"};
  Actions out;
  std::string glyphs = frames(3, out);
  // The 2 comes from active_calls, not from counting: the snapshot lists a single call.
  for (const char* text : {"2 ενεργές κλήσεις · κόμβος n##1", "1##0  a###b %s %n", "↔ %d ##", "6## - %s",
                           "### %n", "  1. %x ##  περιμένει", "%s## (1 συμμετέχοντες)", "  ### %%",
                           "Εσωτερικό 1##0 a###b %s %n", "↔ %d ##   0:0", "Κλείσιμο της κλήσης του 1##0 με %d ##;"})
    EXPECT_TRUE(drawn(glyphs, text)) << text << "\n" << glyphs;
  // Drawing alone must request nothing, even with a confirmation open.
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(t->live.pending_hangup) << "the confirmation stays open";
}

TEST_F(LivePageUi, TheRightToActDecidesTheToolbarAndTheButtons) {
  Actions out;
  std::string with = frames(2, out);
  EXPECT_TRUE(drawn(with, "Το εσωτερικό μου (για ακρόαση):"));
  EXPECT_TRUE(drawn(with, "⏸ Παύση")) << with;
  EXPECT_FALSE(drawn(with, "Μόνο προβολή"));

  // The right must be the JSON boolean: the string "true" counts as no right.
  t->session.meta = Json::parse(R"({"me":{"can_act":"true"}})");
  std::string without = frames(2, out);
  EXPECT_FALSE(drawn(without, "Το εσωτερικό μου"));
  EXPECT_FALSE(drawn(without, "⏸ Παύση"));
  EXPECT_TRUE(drawn(without, "Μόνο προβολή – οι ενέργειες σε κλήσεις χρειάζονται δικαίωμα από τον διαχειριστή."));
}

TEST_F(LivePageUi, BeforeTheFirstReplyOnlyTheFrame) {
  // A null snapshot: the header line still appears, with a count of 0 and an empty node name.
  t->live.live_snapshot = Json();
  t->live.selected_extension = "1##0";
  Actions out;
  std::string glyphs = frames(2, out);
  EXPECT_TRUE(drawn(glyphs, "0 ενεργές κλήσεις · κόμβος  · ενημέρωση πριν")) << glyphs;
  EXPECT_FALSE(drawn(glyphs, "Τμήματα"));
  EXPECT_EQ(window_named("###live_extension"), nullptr) << "no windows before a snapshot";
  EXPECT_TRUE(t->live.selected_extension) << "the selection waits for a snapshot";
}

TEST_F(LivePageUi, AClickOnATileWithCallsOpensItsWindow) {
  Actions out;
  // The grid must have been drawn once before its window can be found and its position used.
  frames(2, out);
  ImGuiWindow* grid = window_named("live_ext");
  ASSERT_NE(grid, nullptr);
  // The second tile has no calls: nothing happens.
  click(ImVec2(grid->Pos.x + 220 + 100, grid->Pos.y + 24), out);
  EXPECT_FALSE(t->live.selected_extension);
  // The same height but 220 pixels further left, which lands in the first tile.
  click(ImVec2(grid->Pos.x + 100, grid->Pos.y + 24), out);
  // A fatal check, because the next line dereferences the optional.
  ASSERT_TRUE(t->live.selected_extension);
  EXPECT_EQ(*t->live.selected_extension, "1##0");
  std::string glyphs = frames(2, out);
  EXPECT_NE(window_named("###live_extension"), nullptr);
  EXPECT_TRUE(drawn(glyphs, "✖ Κλείσιμο κλήσης")) << glyphs;
  EXPECT_TRUE(drawn(glyphs, "Από το εσωτερικό μου (ορίστε το πάνω):"));
  // The extension leaves the snapshot: the window goes with the selection.
  t->live.live_snapshot["extensions"].erase(0);
  // The first frame drops the selection and draws no window; the second lets WasActive show that.
  frames(2, out);
  EXPECT_FALSE(t->live.selected_extension);
  EXPECT_EQ(window_named("###live_extension"), nullptr);
  // Selecting a tile changes only the page's own state, so no action was queued by either click.
  EXPECT_TRUE(out.empty());
}

TEST_F(LivePageUi, AMembersStateShowsWholeBesideALongNameAndTheButton) {
  // Names that fill the card: the name and extension give way, the state label never.
  const std::string long_name = "Αικατερίνη-Μαρία Παπαδημητροπούλου-Κωνσταντινίδου";
  t->live.live_snapshot["queues"][0]["members"] = Json::parse(R"([
    {"name":"","ext_name":"SIP/101","interface":"SIP/101","state":"idle","taken":12},
    {"name":"","ext_name":"SIP/102 Λογιστήριο Β΄ ορόφου","interface":"SIP/102","state":"inuse","taken":3,"paused":true}])");
  // The name is set from the constant so that the check for the uncut name below uses exactly the
  // same text.
  t->live.live_snapshot["queues"][0]["members"][0]["name"] = long_name;
  t->live.live_snapshot["queues"][0]["members"][1]["name"] = long_name;
  // With the right to act, the button takes room from the card as well; the state label has to fit
  // in both layouts.
  for (bool can_act : {true, false}) {
    SCOPED_TRACE(can_act);
    t->session.meta = Json::parse(can_act ? R"({"me":{"can_act":true}})" : R"({"me":{"can_act":false}})");
    Actions out;
    std::string glyphs = frames(3, out);
    EXPECT_TRUE(drawn(glyphs, "Διαθέσιμο · 12 κλήσεις")) << glyphs;
    // This member is both "inuse" and paused, and the label shows the pause.
    EXPECT_TRUE(drawn(glyphs, "Σε παύση · 3 κλήσεις")) << glyphs;
    // The card draws the name and then the extension, so this joined text would appear only if the
    // name had been left whole.
    EXPECT_FALSE(drawn(glyphs, long_name + " SIP/101")) << "the name gives way";
    EXPECT_TRUE(drawn(glyphs, "…")) << "and shows it was cut";
    // Only the paused member can offer to resume, and only to a user who may act.
    EXPECT_EQ(drawn(glyphs, "▶ Συνέχεια"), can_act);
  }
}
