// The recording row's rules: what it shows, its texts, when the slider seeks, and the
// name offered for saving.
#include <gtest/gtest.h>

#include "app/call_detail/recording_row.h"

namespace {
// Parses the text before wrapping it, so "null" arrives as a JSON null under "recording" and not
// as a string.
Json reply_of(const char* recording) { return Json{{"recording", Json::parse(recording)}}; }
}  // namespace

TEST(RecordingRow, AvailabilityAndSize) {
  struct Case {
    const char* recording;
    RecordingRowKind kind;
    const char* note;
  };
  // Just a JSON true counts as available: the string "true" and the number 1 are Missing. A size
  // that is absent or a string reads as 0. Sizes round to the nearest 1024 bytes, halves away from
  // zero: 511 gives 0 KB, 512 gives 1 KB and -512 gives -1 KB.
  const Case cases[] = {
      {"null", RecordingRowKind::Missing, "δεν υπάρχει (ή έχει μεταφερθεί μόνο στο NAS)"},
      {R"({"available":false,"size":2048})", RecordingRowKind::Missing, "δεν υπάρχει (ή έχει μεταφερθεί μόνο στο NAS)"},
      {R"({"available":"true","size":2048})", RecordingRowKind::Missing, "δεν υπάρχει (ή έχει μεταφερθεί μόνο στο NAS)"},
      {R"({"available":1})", RecordingRowKind::Missing, "δεν υπάρχει (ή έχει μεταφερθεί μόνο στο NAS)"},
      {R"({"available":true})", RecordingRowKind::Playable, "0 KB"},
      {R"({"available":true,"size":1536})", RecordingRowKind::Playable, "2 KB"},
      {R"({"available":true,"size":511})", RecordingRowKind::Playable, "0 KB"},
      {R"({"available":true,"size":512})", RecordingRowKind::Playable, "1 KB"},
      {R"({"available":true,"size":3447362})", RecordingRowKind::Playable, "3367 KB"},
      {R"({"available":true,"size":-512})", RecordingRowKind::Playable, "-1 KB"},
      {R"({"available":true,"size":"2048"})", RecordingRowKind::Playable, "0 KB"},
  };
  for (const auto& c : cases) {
    RecordingRow row = recording_row(reply_of(c.recording), false, std::nullopt);
    EXPECT_EQ(row.kind, c.kind) << c.recording;
    EXPECT_EQ(row.note, c.note) << c.recording;
    EXPECT_FALSE(row.repaint);
  }
  // A reply without a "recording" member is treated like one that holds null.
  EXPECT_EQ(recording_row(Json::parse(R"({"x":1})"), false, std::nullopt).kind, RecordingRowKind::Missing);
  RecordingRow loading = recording_row(reply_of(R"({"available":true,"size":1536})"), true, std::nullopt);
  EXPECT_EQ(loading.kind, RecordingRowKind::Loading);
  EXPECT_EQ(loading.note, "2 KB");
  // A player does not make a recording the reply says is missing.
  EXPECT_EQ(recording_row(reply_of("null"), false, PlayerReadout{}).kind, RecordingRowKind::Missing);
}

TEST(RecordingRow, Controls) {
  const Json reply = reply_of(R"({"available":true,"size":1536})");
  struct Case {
    const char* name;
    PlayerReadout player;
    const char* pause_label;
    bool pause_sets;
    std::optional<double> slider_max;
    double slider_value;
    const char* position;
    bool ended;
  };
  // The readout holds paused, position, length and ended, in that order. Text and slider treat the
  // position differently: 96.2 of 95 shows 1:36 but the knob stays at 95, while -0.7 shows 0:00
  // and reaches the slider unchanged. A length that is absent or 0 gives no slider.
  const Case cases[] = {
      {"playing", {false, 12.4, 95.0, false}, "⏸ Παύση", true, 95.0, 12.4, "0:12 / 1:35", false},
      {"paused", {true, 12.5, 95.0, false}, "▶ Συνέχεια", false, 95.0, 12.5, "0:13 / 1:35", false},
      {"two hours, at the start", {false, 5.0, 7200.0, false}, "⏸ Παύση", true, 7200.0, 5.0, "0:05 / 2:00:00", false},
      {"no length: no slider", {false, 3.0, std::nullopt, false}, "⏸ Παύση", true, std::nullopt, 0, "0:03 / 0:00",
       false},
      {"a length of 0: no slider", {false, 0.0, 0.0, true}, "⏸ Παύση", true, std::nullopt, 0, "0:00 / 0:00", true},
      {"at the end: still Παύση", {false, 95.0, 95.0, true}, "⏸ Παύση", true, 95.0, 95.0, "1:35 / 1:35", true},
      {"past the length: the slider stops at it", {false, 96.2, 95.0, false}, "⏸ Παύση", true, 95.0, 95.0,
       "1:36 / 1:35", false},
      {"a position below 0 reads 0:00", {false, -0.7, 95.0, false}, "⏸ Παύση", true, 95.0, -0.7, "0:00 / 1:35",
       false},
  };
  for (const auto& c : cases) {
    // The loading flag is true on purpose: once there is a player, its controls win over the
    // Loading row.
    RecordingRow row = recording_row(reply, true, c.player);
    EXPECT_EQ(row.kind, RecordingRowKind::Controls) << c.name;
    EXPECT_EQ(row.pause_label, c.pause_label) << c.name;
    EXPECT_EQ(row.pause_sets, c.pause_sets) << c.name;
    EXPECT_EQ(row.slider_max, c.slider_max) << c.name;
    // Without a maximum there is no slider, so the 0 in those table rows is a filler and is not
    // compared.
    if (c.slider_max) {
      EXPECT_DOUBLE_EQ(row.slider_value, c.slider_value) << c.name;
    }
    EXPECT_EQ(row.position_text, c.position) << c.name;
    EXPECT_EQ(row.ended, c.ended) << c.name;
    EXPECT_TRUE(row.repaint) << c.name;
  }
  EXPECT_EQ(kRecordingRepaintSeconds, 0.25);
}

// 2560 bytes are 2.5 KB and must give 3, where rounding halves to even would give 2. Times are
// rounded to whole seconds before they are split: 59.5 becomes 60 and reads 1:00, not 0:60.
TEST(RecordingRow, TextsRoundHalvesAwayFromZero) {
  EXPECT_EQ(size_in_kb(0), "0 KB");
  EXPECT_EQ(size_in_kb(1535), "1 KB");
  EXPECT_EQ(size_in_kb(2560), "3 KB");
  EXPECT_EQ(size_in_kb(-1536), "-2 KB");
  EXPECT_EQ(position_text(59.5, 3599.5), "1:00 / 1:00:00");
  EXPECT_EQ(position_text(0.49, std::nullopt), "0:00 / 0:00");
}

TEST(RecordingRow, SliderSeeksOnClickKeyOrDragEndNeverDuringADrag) {
  struct Case {
    const char* name;
    SeekSliderInput in;
    bool seeks;
  };
  // The three flags are changed, held and released, as the cases use them. A seek comes with the
  // release, or with a change while nothing is held, which is how a key differs from a drag.
  const Case cases[] = {
      {"nothing happens", {false, false, false}, false},
      {"a press on the track moves the knob: wait for the release", {true, true, false}, false},
      {"a drag under way", {true, true, false}, false},
      {"held still during a drag", {false, true, false}, false},
      {"the release ends the click or the drag", {false, false, true}, true},
      {"a key changes it", {true, false, false}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(slider_seeks(c.in), c.seeks) << c.name;
}

TEST(RecordingRow, SavedNameIsAPlainBaseName) {
  struct Case {
    const char* server;
    const char* id;
    const char* name;
  };
  // Both kinds of slash separate folders, and the last part is what counts. Leading and trailing
  // dots and spaces go; if nothing is left, the id is used, then the Greek default. A forbidden
  // character, or a byte that is not valid UTF-8, becomes one underscore. Some literals are split
  // because a hex escape would otherwise swallow a following letter such as the "d" of "d.wav".
  const Case cases[] = {
      {"1710407642.57.wav", "1710407642.57", "1710407642.57.wav"},
      {"κλήση 14-03.mp3", "x", "κλήση 14-03.mp3"},
      {"report.pdf", "1710407642.57", "1710407642.57.wav"},  // the download named no file
      {"", "1710407642.57", "1710407642.57.wav"},
      {"../../.bashrc", "17.1", "bashrc"},
      {"C:\\Windows\\system32\\evil.wav", "17.1", "evil.wav"},
      {"/etc/", "17.1", "17.1.wav"},
      {"..", "17.1", "17.1.wav"},
      {" . ", "17.1", "17.1.wav"},
      {"rec:<1>|\"2\"?*.wav", "17.1", "rec__1___2___.wav"},
      {"a\tb\nc\x7f" "d.wav", "17.1", "a_b_c_d.wav"},
      {"a\xc2\x85" "b.wav", "17.1", "a_b.wav"},          // U+0085, a C1 control
      {"gpj\xe2\x80\xae" "x.wav", "17.1", "gpj_x.wav"},  // U+202E turns the text round
      {"bad\xff\xfe" "utf8.wav", "17.1", "bad__utf8.wav"},
      {"half\xce", "17.1", "half_"},
      {"name. . .", "17.1", "name"},
      {"CON.wav", "17.1", "_CON.wav"},
      {"lpt9", "17.1", "_lpt9"},
      {"COM10.wav", "17.1", "COM10.wav"},
      {"report.pdf", "../17/1", "1.wav"},
      {"report.pdf", "a:b", "a_b.wav"},
      {"report.pdf", "///", "ηχογράφηση.wav"},
      {"report.pdf", "", "ηχογράφηση.wav"},
  };
  for (const auto& c : cases) EXPECT_EQ(recording_file_name(c.server, c.id), c.name) << c.server << " / " << c.id;
}

TEST(RecordingRow, LongNamesKeepTheirExtensionAndWholeCharacters) {
  std::string greek;
  for (int i = 0; i < 100; ++i) greek += "ηχ";  // 400 bytes
  std::string name = recording_file_name(greek + ".wav", "x");
  EXPECT_LE(name.size(), kMaxSavedNameBytes);
  // The Greek letters take two bytes each, so a cut that would land inside one moves back a byte
  // and leaves the name one short of the limit.
  EXPECT_GE(name.size(), kMaxSavedNameBytes - 1);
  EXPECT_TRUE(name.ends_with(".wav"));
  EXPECT_EQ(name.rfind("ηχηχ", 0), 0u);
  // Cleaning the name again must change nothing; half a letter left at the cut would turn into an
  // underscore here.
  EXPECT_EQ(plain_file_name(name), name) << "whole characters only";
  std::string long_id(300, '7');
  std::string from_id = recording_file_name("report.pdf", long_id);
  // The four bytes of ".wav" are set aside first, and the id is cut to what remains.
  EXPECT_EQ(from_id, std::string(kMaxSavedNameBytes - 4, '7') + ".wav");
  std::string long_ext = "a." + std::string(200, 'b');
  // An ending too long to fit is not kept as an extension; the name is simply cut at the limit.
  EXPECT_EQ(plain_file_name(long_ext), long_ext.substr(0, kMaxSavedNameBytes));
  // Cut to its length, a name may become a device's (found by fuzzing the download names).
  EXPECT_EQ(recording_file_name("CON" + std::string(200, ' ') + "y.wav", "x"), "_CON.wav");
  // Cutting leaves "lpt1" followed by a space and dots, which are trimmed away. The device check
  // therefore has to see the name after the cut, not just before it.
  EXPECT_EQ(recording_file_name("lpt1 " + std::string(200, '.') + "z.mp3", "x"), "_lpt1.mp3");
  // A device name of any length ("CON." and anything) still fits with its "_".
  std::string con_long = recording_file_name("CON." + std::string(300, 'x'), "x");
  EXPECT_EQ(con_long, "_CON." + std::string(kMaxSavedNameBytes - 5, 'x'));
  // This name has 4 + 142 + 4 = 150 bytes. The added "_" would make 151, so one x is dropped and
  // the extension stays whole.
  std::string con_ext = recording_file_name("CON." + std::string(142, 'x') + ".wav", "x");
  EXPECT_EQ(con_ext, "_CON." + std::string(141, 'x') + ".wav");
}
