/*
 * Turns the reply for one call into two display tables, one row per element of "legs" and one per
 * element of "events". Each leg maps straight to cells, while an event first passes through a
 * lookup by its code, which picks a label and builds the detail from fixed positions in the
 * event's data. Missing positions read as empty text and unreadable numbers as zero, so an
 * incomplete event still gives a row. Nothing is kept between calls.
 */
#include "app/call_detail/call_detail_tables.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "model/format.h"
#include "model/labels.h"
#include "model/report_texts.h"
#include "model/table_helpers.h"

namespace {

constexpr float kFirstColumnWidth = 120.0f;

std::string item(const std::vector<std::string>& items, std::size_t n) { return n < items.size() ? items[n] : ""; }

// The whole text as a decimal number ("15000", "-2.5", "1e4"); nothing else reads.
std::optional<double> read_decimal(const std::string& s) {
  // The shape is checked by hand because from_chars alone would also take "inf" and "nan", and
  // "+-5" would read as -5 once its plus is skipped.
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  // Digits on both sides of the point count together, so "5." and ".5" pass while "", "-" and "."
  // stop here. Past this test the text is not empty, which reading s[0] below relies on.
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp_digits;
    if (exp_digits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  // from_chars: the same in every locale; it takes no "+".
  const char* first = s.data() + (s[0] == '+' ? 1 : 0);
  double v = 0;
  auto [end, ec] = std::from_chars(first, s.data() + s.size(), v);
  // A well-formed number can still be too large for a double: "1e999" fails here through ec.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Milliseconds of ringing as whole seconds, halves away from zero.
std::string ringing_seconds(const std::string& ms) {
  // "2500" gives 2.5 and so 3; text that is no number gives 0.
  double seconds = std::round(read_decimal(ms).value_or(0.0) / 1000.0);
  // Negative zero compares equal to zero, so "-400", rounded to -0, is replaced by plain 0 here.
  if (seconds == 0.0) seconds = 0.0;  // no "-0"
  // %.0f writes every digit of a large value; a finite double has at most 309 before the point, so
  // the buffer holds any result.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", seconds);
  return buf;
}

std::string talk_time(const std::string& seconds) { return fmt_duration(read_decimal(seconds).value_or(0.0)); }

Table detail_table(std::string id, std::string title, std::vector<std::string> headers) {
  Table t = new_table(std::move(id), std::move(title), std::move(headers));
  t.first_col_width = kFirstColumnWidth;
  return t;
}

NewRow leg_row(const Json& leg) {
  const std::string disposition = json_text(member(leg, "disposition"));
  const double duration = num(leg, "duration");
  // The duration covers the whole leg and billsec only its answered part, so the difference is the
  // waiting time: 75 and 60 show 15 waiting and 60 talking.
  const double billsec = num(leg, "billsec");
  NewCell result = text_cell(std::string(label_disposition(disposition)));
  result.bad = disposition != "ANSWERED";
  // The cells must keep the order of the headers in build_call_detail, as nothing else ties them
  // together.
  return {format_call_time(json_text(member(leg, "t"))),
          text_cell(normalize_number(json_text(member(leg, "src")))),
          text_cell(normalize_number(json_text(member(leg, "dst")))),
          text_cell(json_text(member(leg, "dstchannel"))),
          std::move(result),
          duration_cell(duration - billsec),
          duration_cell(billsec),
          text_cell(json_text(member(leg, "trunk")))};
}

NewRow event_row(const Json& event) {
  EventText e = describe_queue_event(json_text(member(event, "event")), event_items(member(event, "data")));
  return {format_call_time(json_text(member(event, "t"))), text_cell(json_text(member(event, "queue"))),
          text_cell(agent_without_none(json_text(member(event, "agent")))), text_cell(std::move(e.label)),
          text_cell(std::move(e.detail))};
}

}  // namespace

std::vector<std::string> event_items(const Json& data) {
  std::vector<std::string> items;
  if (!data.is_array()) return items;
  for (const Json& v : data) items.push_back(json_text(v));
  return items;
}

std::string agent_without_none(std::string_view agent) {
  std::string out;
  constexpr std::string_view none = "NONE";
  std::size_t pos = 0;
  // The text joined by a removal is not searched again: "NONONENE" loses its middle and stays as
  // "NONE".
  while (pos < agent.size()) {
    std::size_t at = agent.find(none, pos);
    if (at == std::string_view::npos) break;
    out.append(agent.substr(pos, at - pos));
    pos = at + none.size();
  }
  if (pos < agent.size()) out.append(agent.substr(pos));
  return out;
}

EventText describe_queue_event(std::string_view code, const std::vector<std::string>& items) {
  if (code == "ENTERQUEUE") return {"Είσοδος στο τμήμα", "καλών " + item(items, 1)};
  if (code == "CONNECT") return {"Απάντηση", "αναμονή " + item(items, 0) + "″"};
  // Items count from 0 and the one at 1 is not shown: "2", "5", "40" give position 2 and a wait of
  // 40.
  if (code == "ABANDON") return {"Ο καλών έκλεισε", "θέση " + item(items, 0) + ", αναμονή " + item(items, 2) + "″"};
  if (code == "EXITWITHTIMEOUT") return {"Λήξη χρόνου αναμονής", "αναμονή " + item(items, 2) + "″"};
  // This item is in milliseconds, unlike the waits and talk times of the other events, so "15000"
  // shows 15.
  if (code == "RINGNOANSWER") return {"Κουδούνισε χωρίς απάντηση", ringing_seconds(item(items, 0)) + " ″"};
  if (code == "RINGCANCELED") return {"Κουδούνισμα ακυρώθηκε", ""};
  if (code == "COMPLETEAGENT") return {"Τέλος – έκλεισε ο agent", "ομιλία " + talk_time(item(items, 1))};
  if (code == "COMPLETECALLER") return {"Τέλος – έκλεισε ο καλών", "ομιλία " + talk_time(item(items, 1))};
  if (code == "BLINDTRANSFER" || code == "ATTENDEDTRANSFER") return {"Μεταβίβαση", item(items, 0)};
  // A code not listed above stays visible: it becomes the label itself, with its items joined by
  // spaces as the detail.
  std::string joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) joined += ' ';
    joined += items[i];
  }
  return {std::string(code), std::move(joined)};
}

std::pair<Table, Table> build_call_detail(const Json& reply) {
  Table legs = detail_table("det_legs", "Σκέλη κλήσης (CDR)",
                            {"Ώρα", "Από", "Προς", "Κανάλι προορισμού", "Αποτέλεσμα", "Αναμονή", "Ομιλία", "Γραμμή"});
  Table events = detail_table("det_ev", "Γεγονότα τμήματος", {"Ώρα", "Τμήμα", "Εσωτερικό", "Γεγονός", "Λεπτομέρειες"});
  // Rows keep the order of the reply; nothing is sorted here.
  for (const Json& leg : list(reply, "legs")) legs.rows.push_back(leg_row(leg));
  for (const Json& event : list(reply, "events")) events.rows.push_back(event_row(event));
  return {std::move(legs), std::move(events)};
}
