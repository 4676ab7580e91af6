// The extension window: its texts and rules, and a selection that follows the snapshot.
#include <gtest/gtest.h>

#include "app/live/extension_window.h"
#include "app/live/live.h"
#include "test_literals.h"

TEST(ExtensionWindow, TextsAndRules) {
  Json e = J(R"({"ext":"101","name":"Μαρία","calls":[
      {"peer_num":"6945","peer_name":" Πελάτης ","secs":65,"state":"Up","channel":"PJSIP/101-1","peer_channel":"PJSIP/t-2"},
      {"peer_num":"210","secs":3600,"state":"Hold","channel":"PJSIP/101-3"}]})");
  EXPECT_EQ(extension_window_title("101", e), "Εσωτερικό 101 Μαρία");
  // The age of 1.6 seconds is added before rounding: 65 + 1.6 = 66.6 shows as 1:07, and 3600 + 1.6
  // = 3601.6 as 1:00:02.
  auto rows = call_rows(e, "101", 1.6);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].line, "↔ 6945  Πελάτης   1:07   (Up)");
  // Number and name are trimmed as one text: the name's leading space stays as a double space, its
  // trailing one goes.
  EXPECT_EQ(rows[0].hangup, (PendingHangup{"PJSIP/101-1", "Κλείσιμο της κλήσης του 101 με 6945  Πελάτης"}));
  EXPECT_EQ(rows[0].transfer_channel, "PJSIP/t-2");
  EXPECT_EQ(rows[1].line, "↔ 210   1:00:02   (Hold)") << "only the number when the name is empty";
  // This call has no "peer_channel", so the transfer falls back to the call's own channel.
  EXPECT_EQ(rows[1].transfer_channel, "PJSIP/101-3");
  EXPECT_TRUE(call_rows(J(R"({"ext":"101"})"), "101", 0).empty());
  EXPECT_EQ(confirm_question(rows[0].hangup), "Κλείσιμο της κλήσης του 101 με 6945  Πελάτης;");

  // The number is trimmed before it is shown, and one of blanks alone counts as not set.
  EXPECT_EQ(spy_row_label(" 102 "), "Από το εσωτερικό μου (102):");
  EXPECT_EQ(spy_row_label("  "), "Από το εσωτερικό μου (ορίστε το πάνω):");
  EXPECT_TRUE(spy_enabled("102"));
  EXPECT_FALSE(spy_enabled(" \t "));
  EXPECT_TRUE(transfer_enabled(" 2 "));
  EXPECT_FALSE(transfer_enabled("   "));
  EXPECT_EQ(kSpyModes[0].mode, "listen");
  EXPECT_EQ(kSpyModes[1].hover, "Σας ακούει μόνο το εσωτερικό");
  EXPECT_EQ(kSpyModes[2].button, "Συμμετοχή");
}

TEST(ExtensionWindow, TheSelectionFollowsTheSnapshot) {
  LiveState l;
  Json s = J(R"({"extensions":[{"ext":"101"},{"ext":"104","name":"a"},{"ext":"104","name":"b"}]})");
  l.selected_extension = "104";
  l.pending_hangup = PendingHangup{"PJSIP/104-1", "q"};
  // The result points into the snapshot, so the snapshot must outlive it.
  const Json* e = selected_extension_object(l, s);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ((*e)["name"], "a") << "the first match";
  EXPECT_TRUE(l.pending_hangup);
  // Gone from the snapshot: the window and its confirmation close together.
  EXPECT_EQ(selected_extension_object(l, J(R"({"extensions":[{"ext":"1040"}]})")), nullptr);
  EXPECT_FALSE(l.selected_extension);
  EXPECT_FALSE(l.pending_hangup);
  l.selected_extension = "101";
  // A snapshot that is null clears the selection just as a missing extension does.
  EXPECT_EQ(selected_extension_object(l, J("null")), nullptr);
  EXPECT_FALSE(l.selected_extension);
  Json numbered = J(R"([{"ext":101}])");
  // Comparing addresses shows that the element itself is returned, not a copy.
  EXPECT_EQ(find_extension(numbered, "101"), &numbered[0]) << "the JSON text of a number";
}
