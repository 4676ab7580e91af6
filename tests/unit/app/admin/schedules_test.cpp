// The e-mail schedules, templates, send log and tabs: texts of the list, the new records,
// the form's fields and the writes.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "app/admin/email_page.h"
#include "app/admin/schedules.h"
#include "app/admin/sendlog.h"
#include "app/admin/templates.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Only "daily" and "monthly" have texts of their own. Any other mode, a missing one and "Daily"
// with a capital included, is described by its weekdays. The time follows after a space even when
// it is absent, which leaves a space at the end.
TEST(ScheduleDescription, Table) {
  struct Case {
    const char* schedule;
    const char* text;
  };
  // Weekdays count from Monday as 0 and keep their given order. Decimals lose their fraction,
  // anything that is not a number becomes 0, and the result is held to 0..6: 2.9 gives Wednesday,
  // 9 gives Sunday and -1 gives Monday. A day of the month keeps a real fraction, so 15.5 stays
  // while 15.0 reads 15, and text reads 0.
  const Case cases[] = {
      {R"({"mode":"daily","at_time":"07:00"})", "Κάθε ημέρα 07:00"},
      {R"({"mode":"monthly","monthday":15,"at_time":"07:00"})", "Κάθε μήνα στις 15 07:00"},
      {R"({"mode":"monthly","monthday":15.5,"at_time":"07:00"})", "Κάθε μήνα στις 15.5 07:00"},
      {R"({"mode":"monthly","monthday":15.0,"at_time":"07:00"})", "Κάθε μήνα στις 15 07:00"},
      {R"({"mode":"monthly","monthday":"15","at_time":"07:00"})", "Κάθε μήνα στις 0 07:00"},
      {R"({"mode":"monthly","at_time":"08:00"})", "Κάθε μήνα στις 0 08:00"},
      {R"({"mode":"weekly","weekdays":[4,0],"at_time":"07:00"})", "Κάθε Παρ, Δευ 07:00"},
      {R"({"mode":"weekly","weekdays":[9,-1],"at_time":"07:00"})", "Κάθε Κυρ, Δευ 07:00"},
      {R"({"mode":"weekly","weekdays":[2.9,-0.5,"3",null],"at_time":"07:00"})", "Κάθε Τετ, Δευ, Δευ, Δευ 07:00"},
      {R"({"mode":"weekly","at_time":"07:00"})", "Κάθε  07:00"},
      {R"({"mode":"hourly","weekdays":[6],"at_time":"09:30"})", "Κάθε Κυρ 09:30"},
      {R"({"weekdays":[1]})", "Κάθε Τρι "},
      {R"({"mode":"Daily","at_time":7})", "Κάθε  7"},
  };
  for (const auto& c : cases) EXPECT_EQ(schedule_description(Json::parse(c.schedule)), c.text) << c.schedule;
}

TEST(ScheduleRows, NamesReportsRecipientsAndIds) {
  // Two entries share the id 5 and one has it as text, to show which of them a lookup finds.
  Json saved = Json::parse(R"([{"id":1,"name":"Σύνοψη εβδομάδας"},{"id":"5","name":"Κείμενο"},{"id":5,"name":"Πέντε"},
                                {"id":5,"name":"Δεύτερο πέντε"}])");
  // The first entry with an equal integer id wins, so 5 gives "Πέντε" and not the text "5" before
  // it or the duplicate after it. An id without a match is shown as "#7", and one that is not an
  // integer as "#0".
  EXPECT_THAT(resolve_id_names(Json::parse(R"([1,7,5,"1",null])"), saved),
              ElementsAre("Σύνοψη εβδομάδας", "#7", "Πέντε", "#0", "#0"));
  EXPECT_THAT(resolve_id_names(Json::parse("[3]"), Json::array()), ElementsAre("#3"));

  // Reports and recipients are joined one to a line, and the last run is turned from year-first
  // into day/month/year.
  ScheduleRow row = schedule_row(Json::parse(R"({"id":4,"name":"Δευτέρα","enabled":true,"mode":"daily","at_time":"06:00",
      "report_ids":[1,7],"recipients":["a@x.gr","b@x.gr"],"last_run":"2024-03-05 07:00:12"})"), saved);
  EXPECT_EQ(row.name, "Δευτέρα");
  EXPECT_FALSE(row.inactive);
  EXPECT_EQ(row.when, "Κάθε ημέρα 06:00");
  EXPECT_EQ(row.reports, "Σύνοψη εβδομάδας\n#7");
  EXPECT_EQ(row.recipients, "a@x.gr\nb@x.gr");
  EXPECT_EQ(row.last_run, "05/03/2024 07:00:12");
  EXPECT_EQ(row.id, 4);

  // The list takes a schedule as active only when "enabled" is the boolean true; a missing value
  // or the number 1 marks it inactive. The form's schedule_enabled is looser and accepts the text
  // "no" as enabled.
  for (const char* s : {R"({"name":"Χ"})", R"({"name":"Χ","enabled":false})", R"({"name":"Χ","enabled":1})"}) {
    ScheduleRow off = schedule_row(Json::parse(s), saved);
    EXPECT_EQ(off.name, "Χ (ανενεργό)") << s;
    EXPECT_TRUE(off.inactive) << s;
    EXPECT_EQ(off.reports, "") << s;
    EXPECT_EQ(off.last_run, "") << s;
    EXPECT_FALSE(off.id) << s;
  }
  // Only an integer id can be sent now.
  EXPECT_FALSE(schedule_row(Json::parse(R"({"id":"4"})"), saved).id);
  EXPECT_FALSE(schedule_row(Json::parse(R"({"id":4.0})"), saved).id);
  EXPECT_FALSE(schedule_row(Json::parse(R"({"id":true})"), saved).id);
  // The type is checked, not the range, so a negative integer passes.
  EXPECT_EQ(schedule_row(Json::parse(R"({"id":-2})"), saved).id, -2);
}

// The template comes from the first entry of the list, here 2, and not from the lowest id. Weekday
// 0 is Monday, as in the descriptions.
TEST(ScheduleNew, Defaults) {
  Json two = Json::parse(R"([{"id":2,"name":"Διοίκηση"},{"id":1,"name":"Προεπιλογή"}])");
  EXPECT_EQ(new_schedule_record(two),
            Json::parse(R"({"name":"","report_ids":[],"recipients":[],"mode":"weekly","weekdays":[0],"monthday":1,
                            "at_time":"07:00","template_id":2,"enabled":true})"));
  // An empty list, an entry that is not an object, and a missing or null id all leave the template
  // null.
  for (const char* t : {"[]", "[7]", R"([{"name":"χωρίς id"}])", R"([{"id":null}])"})
    EXPECT_TRUE(new_schedule_record(Json::parse(t))["template_id"].is_null()) << t;
  EXPECT_EQ(new_schedule_record(Json::parse(R"([{"id":"a"}])"))["template_id"], "a") << "a copy of whatever the id is";
  Json fresh = new_schedule_record(two);
  // A new record has no id, and the form's title depends on that: a missing or null id means new,
  // any other means editing.
  EXPECT_FALSE(fresh.contains("id"));
  EXPECT_EQ(schedule_form_title(fresh), "Νέο πρόγραμμα αποστολής");
  EXPECT_EQ(schedule_form_title(Json{{"id", 3}}), "Επεξεργασία προγράμματος");
  EXPECT_EQ(schedule_form_title(Json{{"id", nullptr}}), "Νέο πρόγραμμα αποστολής");
  EXPECT_EQ(template_shown_name(fresh, two), "Διοίκηση");
  EXPECT_TRUE(schedule_enabled(fresh));
}

// Commas, semicolons, line breaks and spaces separate; empty pieces are dropped, while duplicates
// and words that are not addresses are kept. No check of the address form takes place here.
TEST(ScheduleRecipients, Parse) {
  EXPECT_THAT(parse_recipients("a@x.gr,b@x.gr; c@x.gr\nd@x.gr,\n\n"), ElementsAre("a@x.gr", "b@x.gr", "c@x.gr", "d@x.gr"));
  // Tabs and carriage returns are trimmed from the ends of a piece, although a tab inside one does
  // not split it.
  EXPECT_THAT(parse_recipients("a@x.gr,; c@x.gr\r\n\td@x.gr\t"), ElementsAre("a@x.gr", "c@x.gr", "d@x.gr"));
  EXPECT_THAT(parse_recipients("a@x.gr\ta@x.gr"), ElementsAre("a@x.gr\ta@x.gr")) << "a tab does not separate";
  EXPECT_THAT(parse_recipients("x, x ,not an address"), ElementsAre("x", "x", "not", "an", "address"));
  EXPECT_THAT(parse_recipients(" ,;\n "), IsEmpty());
  EXPECT_THAT(parse_recipients(""), IsEmpty());
  // A no-break space at the end is trimmed like ordinary white space.
  EXPECT_THAT(parse_recipients("α@παράδειγμα.ελ\u00A0"), ElementsAre("α@παράδειγμα.ελ"));
}

// A report whose kind has no PDF can be unticked but not ticked. The checklist works this out from
// the record's ids, the saved reports and the allowed kinds, so it is built anew after each change
// to the record.
TEST(ScheduleForm, ReportChecklistKeepsOnlyKindsWithAPdf) {
  Json saved = Json::parse(R"([{"id":1,"name":"Σύνοψη","type":"summary"},{"id":2,"name":"Κίνηση","type":"traffic"},
                                {"id":"3","name":"Χωρίς id","type":"by_queue"}])");
  auto defaults = pdf_report_types(Json::object());
  // These four kinds apply when the server names none. An empty array is an answer of its own and
  // allows no kind, and entries that are not text are skipped.
  EXPECT_THAT(defaults, ElementsAre("summary", "by_queue", "by_agent", "ringgroups"));
  EXPECT_THAT(pdf_report_types(Json::parse(R"({"pdf_types":["traffic",3,"summary"]})")), ElementsAre("traffic", "summary"));
  EXPECT_THAT(pdf_report_types(Json::parse(R"({"pdf_types":[]})")), IsEmpty());

  // Only the integer 2 counts as ticked; "1" and 1.0 do not, though both look like the id of the
  // first report.
  Json record = Json::parse(R"({"report_ids":[2,"1",1.0]})");
  ReportChecklist list = schedule_report_checklist(record, saved, defaults);
  ASSERT_EQ(list.boxes.size(), 3u);
  // Set because "traffic" is not among the allowed kinds; it stays false further down, where the
  // only report has a PDF.
  EXPECT_TRUE(list.grey_note);
  EXPECT_EQ(list.boxes[0].text, "Σύνοψη (Σύνοψη)");
  EXPECT_FALSE(list.boxes[0].ticked) << "only integer members count";
  EXPECT_TRUE(list.boxes[0].enabled);
  EXPECT_EQ(list.boxes[0].hover, "");
  EXPECT_TRUE(list.boxes[1].ticked);
  EXPECT_TRUE(list.boxes[1].enabled) << "a ticked report without a PDF can be unticked";
  EXPECT_EQ(list.boxes[1].hover, "Αυτός ο τύπος αναφοράς δεν έχει PDF· δεν θα σταλεί");
  // The text id "3" is not an integer, so the box gets 0.
  EXPECT_EQ(list.boxes[2].id, 0);

  set_report_ticked(record, 2, false);
  // The list is rebuilt from its integer members, so removing 2 also clears out "1" and 1.0.
  EXPECT_EQ(record["report_ids"], Json::array());
  list = schedule_report_checklist(record, saved, defaults);
  // Once unticked, the same report is greyed and its hover text changes from "will not be sent" to
  // "cannot be sent".
  EXPECT_FALSE(list.boxes[1].enabled);
  EXPECT_EQ(list.boxes[1].hover, "Αυτός ο τύπος αναφοράς δεν έχει PDF, γι' αυτό δεν μπορεί να σταλεί με email");

  // An empty list of kinds greys every report that is not ticked.
  set_report_ticked(record, 1, true);
  list = schedule_report_checklist(record, saved, {});
  EXPECT_TRUE(list.boxes[0].enabled);
  EXPECT_FALSE(list.boxes[1].enabled);
  EXPECT_FALSE(list.boxes[2].enabled);
  EXPECT_FALSE(schedule_report_checklist(record, Json::parse(R"([{"id":1,"type":"summary"}])"), defaults).grey_note);
  EXPECT_TRUE(schedule_report_checklist(record, Json::array(), defaults).boxes.empty());
}

TEST(ScheduleForm, WeekdaysMonthdayEnabledAndTemplate) {
  Json record = Json::parse(R"({"weekdays":[1,3,"x"]})");
  set_weekday(record, 1, false);
  set_weekday(record, 1, true);
  // Unticking 1 leaves [3] and drops the "x"; ticking it again appends it at the end. The order
  // matters because the description lists the days as stored.
  EXPECT_EQ(record["weekdays"], Json::parse("[3,1]"));
  set_weekday(record, 3, true);
  set_weekday(record, 3, false);
  EXPECT_EQ(record["weekdays"], Json::parse("[1]")) << "unticking removes every occurrence";

  // Missing and text values show day 1 in the form, while the list's description shows 0 for them.
  EXPECT_EQ(schedule_monthday(Json::object()), 1);
  EXPECT_EQ(schedule_monthday(Json{{"monthday", "15"}}), 1);
  EXPECT_EQ(schedule_monthday(Json{{"monthday", 31}}), 31);

  EXPECT_TRUE(schedule_enabled(Json{{"enabled", "no"}}));
  EXPECT_FALSE(schedule_enabled(Json{{"enabled", false}}));

  Json templates = Json::parse(R"([{"name":"Χωρίς id"},{"id":2,"name":"Δύο"}])");
  // The first template with an equal id gives the name, and an unknown id gives an empty one.
  EXPECT_EQ(template_shown_name(Json{{"template_id", 2}}, templates), "Δύο");
  EXPECT_EQ(template_shown_name(Json{{"template_id", 9}}, templates), "");
  EXPECT_EQ(template_shown_name(Json{{"template_id", "2"}}, templates), "Χωρίς id") << "none equals none";
  EXPECT_EQ(template_shown_name(Json::object(), Json::array()), "");
}

// Each question carries the complete write that a yes would post: path, body and the resources to
// reload. The same form runs through the whole test, so later steps see what the save changed.
TEST(ScheduleWrites, SaveDeleteSendAndQuestions) {
  AdminFormState form;
  form.kind = AdminResource::Schedules;
  form.record = Json::parse(R"({"id":4,"name":"Δ","recipients":["old@x.gr"],"mode":"monthly","weekdays":[0],"extra":1})");
  // The typed text decides the recipients, not the older list in the record.
  form.recipients_text = "a@x.gr, b@x.gr";
  // Parses the recipients' text and stores the result in the form's record before copying that
  // record into the body. Unknown keys such as "extra" travel along, and so do the weekdays
  // although the mode is monthly.
  act::AdminWrite save = schedule_save_write(form);
  EXPECT_EQ(save.kind, AdminWriteKind::Save);
  EXPECT_EQ(save.path, "/schedules");
  EXPECT_EQ(save.body, Json::parse(R"({"id":4,"name":"Δ","recipients":["a@x.gr","b@x.gr"],"mode":"monthly",
                                      "weekdays":[0],"extra":1})"));
  EXPECT_EQ(save.reload, (std::vector{AdminResource::Schedules}));
  EXPECT_EQ(form.record["recipients"], Json::parse(R"(["a@x.gr","b@x.gr"])")) << "kept in the form if the save fails";

  act::AdminWrite del = schedule_delete_write(form.record);
  EXPECT_EQ(del.kind, AdminWriteKind::Delete);
  EXPECT_EQ(del.path, "/schedules/delete");
  EXPECT_EQ(del.body, Json::parse(R"({"id":4})"));
  // A record without an id still gives a body, with a null id; saved_delete_confirm returns no
  // question in that case.
  EXPECT_EQ(schedule_delete_write(Json::object()).body, Json::parse(R"({"id":null})"));

  // The id is passed apart from the record because only a row with an integer id can be sent. The
  // last argument is the session in which the question was asked.
  AdminConfirm send = schedule_send_confirm(form.record, 4, 3);
  EXPECT_EQ(send.write.kind, AdminWriteKind::ScheduleSend);
  EXPECT_EQ(send.write.path, "/schedules/send");
  EXPECT_EQ(send.write.body, Json::parse(R"({"id":4})"));
  // Sending also reloads the send log, unlike a save.
  EXPECT_EQ(send.write.reload, (std::vector{AdminResource::Schedules, AdminResource::Sendlog}));
  // The recipients are the new ones, because the save above wrote them into the record.
  EXPECT_EQ(send.question, "Να σταλεί τώρα το πρόγραμμα «Δ»;\nΠαραλήπτες: a@x.gr, b@x.gr");
  EXPECT_EQ(send.session, 3u);
  EXPECT_EQ(schedule_delete_confirm(form.record, 3).question, "Να διαγραφεί το πρόγραμμα «Δ»;");

  // The seconds are read from the settings even when stored as text; without any metadata the note
  // says 20.
  EXPECT_EQ(schedule_service_level_note(Json::parse(R"({"settings":{"default_sl":"30"}})")),
            "Επίπεδο εξυπηρέτησης σε όλες τις αναφορές: απάντηση μέσα σε 30″ (Ρυθμίσεις).");
  EXPECT_EQ(schedule_service_level_note(Json()), "Επίπεδο εξυπηρέτησης σε όλες τις αναφορές: απάντηση μέσα σε 20″ (Ρυθμίσεις).");
}

TEST(Templates, DefaultsAndWrites) {
  Json t = new_template_record();
  // The placeholders in braces stay unfilled in the record, and so they are what the editor shows.
  EXPECT_EQ(t, Json::parse(R"({"name":"","subject":"Αναφορές κλήσεων τμημάτων · {period}",
                                "body":"Συνημμένα οι αναφορές για την περίοδο {period}.\n\n{table}"})"));
  EXPECT_FALSE(t.contains("id"));
  // An unknown placeholder, an empty body and an extra key must all pass through the save
  // unchanged.
  Json stored = Json::parse(R"({"id":3,"name":"Ν","subject":"{unknown}","body":"","lang":"el"})");
  act::AdminWrite save = template_save_write(stored);
  EXPECT_EQ(save.path, "/templates");
  EXPECT_EQ(save.body, stored) << "the whole record, as typed";
  EXPECT_EQ(save.reload, (std::vector{AdminResource::Templates}));
  act::AdminWrite del = template_delete_write(stored);
  EXPECT_EQ(del.path, "/templates/delete");
  EXPECT_EQ(del.body, Json::parse(R"({"id":3})"));
  EXPECT_EQ(template_delete_confirm(stored, 1).question, "Να διαγραφεί το πρότυπο «Ν»;");
}

// Only the exact status "ok" counts as sent. "OK", an empty or missing status and an entry that is
// not an object all read as errors.
TEST(SendLog, TableRows) {
  Json items = Json::parse(R"([{"ts":"2024-03-05 07:00:12","name":"Π","recipients":["a@x.gr","b@x.gr"],"reports":"Σ",
                                 "status":"ok","detail":"1 μήνυμα"},
                                {"ts":"05/03","status":"OK"},{"status":"error"},{"status":""},{},7])");
  Table t = sendlog_table(items);
  EXPECT_EQ(t.id, "sendlog");
  EXPECT_EQ(t.title, "Ιστορικό αποστολών");
  EXPECT_EQ(t.headers, (std::vector<std::string>{"Ώρα", "Πρόγραμμα", "Παραλήπτες", "Αναφορές", "Αποτέλεσμα", "Λεπτομέρειες"}));
  EXPECT_FLOAT_EQ(t.first_col_width, 140);
  EXPECT_TRUE(t.call_list);
  EXPECT_FALSE(t.sort);
  ASSERT_EQ(t.rows.size(), 6u);
  const Row& r = t.rows[0];
  EXPECT_EQ(r[0].text, "05/03/2024 07:00:12");
  // An array is shown as its JSON text here, not one to a line as in the schedule list.
  EXPECT_EQ(r[2].text, R"(["a@x.gr","b@x.gr"])");
  EXPECT_EQ(r[4].text, "✓ Στάλθηκε");
  EXPECT_TRUE(r[4].good);
  EXPECT_FALSE(r[4].bad);
  EXPECT_EQ(r[5].text, "1 μήνυμα");
  // A time that is not in the full year-first form is shown as it came.
  EXPECT_EQ(t.rows[1][0].text, "05/03");
  for (std::size_t i = 1; i < 6; ++i) {
    EXPECT_EQ(t.rows[i][4].text, "✕ Σφάλμα") << i;
    EXPECT_TRUE(t.rows[i][4].bad) << i;
  }
  // The entry 7 is not an object, yet it still makes a row of plain text cells, so the row count
  // equals the number of items.
  for (const auto& c : t.rows[5]) EXPECT_EQ(c.kind, CellKind::Text);
  EXPECT_TRUE(sendlog_table(Json::array()).rows.empty());
}

// A null record is what marks the form as closed, so the kind can stay set without keeping the
// form open.
TEST(EmailTabs, ClickClosesTheFormAndOldQuestionsGo) {
  AdminState a;
  a.admin_form.kind = AdminResource::Templates;
  a.admin_form.record = Json::object();
  email_tab_click(a, 1);
  EXPECT_EQ(a.admin_tab, 1u);
  EXPECT_TRUE(a.admin_form.record.is_null());
  EXPECT_EQ(a.admin_form.kind, AdminResource::Templates) << "the kind stays";
  EXPECT_EQ(EMAIL_TABS[2].label, "Ιστορικό αποστολών");

  // The closing 5 is the session the question belongs to.
  a.admin_confirm = AdminConfirm{"q", "yes", {AdminWriteKind::ScheduleSend, "/schedules/send", Json{{"id", 1}}, {}}, 5};
  // The matching session has to be tried first, because asking with another one also clears the
  // stored question.
  EXPECT_TRUE(pending_confirm(a, 5));
  EXPECT_FALSE(pending_confirm(a, 6)) << "a question of an earlier session is dropped";
  EXPECT_FALSE(a.admin_confirm);
}
