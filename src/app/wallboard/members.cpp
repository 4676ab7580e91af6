// Members are matched by name across departments: a person listed in three departments is
// one row, with the departments listed and today's figures summed.
#include "app/wallboard/members.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "base/palette.h"
#include "model/format.h"

bool member_offline(const MemberSummary& m) { return m.state == "invalid" || m.state == "unavailable"; }

// The first occurrence of a name sets ext_name and state; later ones only add to the row. Members
// without a name share the empty key and so end up in one row.
std::vector<MemberSummary> merge_members(const std::vector<const Json*>& queues) {
  std::vector<MemberSummary> rows;
  for (const Json* q : queues) {
    std::string queue_id = json_text(member(*q, "queue"));
    for (const auto& m : list(*q, "members")) {
      std::string name = json_text(member(m, "name"));
      auto it = std::find_if(rows.begin(), rows.end(), [&](const MemberSummary& r) { return r.name == name; });
      if (it == rows.end()) {
        MemberSummary fresh;
        fresh.name = name;
        fresh.ext_name = json_text(member(m, "ext_name"));
        fresh.state = json_text(member(m, "state"));
        rows.push_back(std::move(fresh));
        // Adding a row may move the whole vector, which leaves the old iterator invalid, so it is
        // taken again.
        it = rows.end() - 1;
      }
      MemberSummary& r = *it;
      const Json& today = member(m, "today");
      // Added per occurrence without a check for repeats: a name listed twice in one department
      // shows that department twice.
      r.queues.push_back(queue_id);
      // A pause in one department marks the whole row as paused, with the latest pause time kept.
      if (flag(m, "paused")) {
        r.paused = true;
        // A later paused occurrence may still give the reason the first one lacked.
        if (r.reason.empty()) r.reason = json_text(member(m, "reason"));
        r.last_pause = std::max(r.last_pause, num(m, "last_pause"));
      }
      if (flag(m, "incall")) r.in_call = true;
      r.last = std::max({r.last, num(m, "last"), num(today, "last")});
      double login = num(m, "login");
      // Keeps the earliest login, with 0 standing for none yet: logins of 500, 0 and 300 leave
      // 300.
      if (login > 0 && (r.login_time == 0 || r.login_time > login)) r.login_time = login;
      if (json_text(member(m, "membership")) == "dynamic") r.dynamic = true;
      r.ans += num(today, "ans");
      r.rna += num(today, "rna");
      r.talk += num(today, "talk");
    }
  }
  return rows;
}

bool member_order_less(const MemberSummary& a, const MemberSummary& b) {
  bool off_a = member_offline(a), off_b = member_offline(b);
  if (off_a != off_b) return !off_a;
  // The length is in bytes, not letters: "Bob" comes before "Anna", and a Greek letter counts as
  // two in UTF-8. Names are unique after the merge, so two rows do not tie.
  if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
  return a.name < b.name;  // byte order
}

std::vector<MemberSummary> sorted_members(const std::vector<const Json*>& queues) {
  std::vector<MemberSummary> rows = merge_members(queues);
  std::stable_sort(rows.begin(), rows.end(), member_order_less);
  return rows;
}

// The order of the tests decides which state wins when several apply. The labels are views of
// string literals, so they outlive the member they describe.
MemberState member_state_badge(const MemberSummary& m) {
  // Offline wins over paused: a paused member who logged off is simply away.
  if (member_offline(m)) return {"Εκτός σύνδεσης", palette::offline};
  if (m.paused) return {"Σε παύση", palette::paused};
  if (m.state == "ringing") return {"Κουδουνίζει", palette::ringing};
  // An idle state can go with a call flagged in one of the departments; the flag then wins.
  if (m.state == "idle") return m.in_call ? MemberState{"Σε κλήση", palette::in_call} : MemberState{"Διαθέσιμο", palette::available};
  if (m.state == "hold") return {"Σε αναμονή", palette::accent};
  // Other states, such as "busy" or "inuse", read as being in a call.
  return {"Σε κλήση", palette::in_call};
}

std::string format_time_ago(double now, double t) {
  // Written as a negated test so that NaN is turned away too.
  if (!(t > 0)) return {};
  // A time ahead of `now` counts as 0 minutes and reads "τώρα". Parts of a unit are dropped: 119
  // minutes give "1ώ" and 3,000 minutes give "2 ημ.".
  double minutes = std::floor(std::max(0.0, (now - t) / 60.0));
  std::int64_t m = clamp_to_i64(minutes);
  if (m < 1) return "τώρα";
  if (m < 60) return std::to_string(m) + "′";
  if (m < 1440) return std::to_string(m / 60) + "ώ";
  return std::to_string(m / 1440) + " ημ.";
}

std::string format_clock_time(double t, bool with_date) {
  if (!(t > 0)) return "–";
  // Clamped before the conversion, because casting a double that does not fit the integer type is
  // undefined.
  auto secs = static_cast<std::time_t>(clamp_to_i64(std::trunc(t)));
  auto local = local_time(secs);
  if (!local) return "–";
  char buf[32];
  std::size_t n = std::strftime(buf, sizeof buf, with_date ? "%d/%m %H:%M" : "%H:%M", &*local);
  return std::string(buf, n);
}

// The cell numbers follow the order of MEMBER_HEADERS; moving a column means changing both, and
// MEMBER_STATE_COLUMN if the state moves.
MemberRow member_row(const MemberSummary& m, double now) {
  MemberRow row;
  row.offline = member_offline(m);
  MemberState st = member_state_badge(m);
  row.dot = st.color;
  auto& c = row.cells;
  c[0].text = m.ext_name.empty() ? m.name : m.name + " - " + m.ext_name;
  for (std::size_t i = 0; i < m.queues.size(); ++i) c[1].text += (i ? ", " : "") + m.queues[i];
  c[2].text = std::string(st.label);
  c[3].text = m.in_call ? "Ναι" : "–";
  c[4].text = fmt_count(m.ans);
  c[5].text = fmt_count(m.rna);
  c[6].text = fmt_duration(m.talk);
  c[7].text = m.last > 0 ? format_clock_time(m.last, false) + " (" + format_time_ago(now, m.last) + ")" : "–";
  if (m.paused)
    c[8].text = m.reason.empty() ? "χωρίς λόγο" : m.reason;
  else
    c[8].text = "–";
  // Cut off at 0, so a pause stamped later than `now` does not give a negative duration.
  c[9].text = m.paused && m.last_pause > 0 ? fmt_duration(std::max(0.0, now - m.last_pause)) : "–";
  // Only dynamic members show a login time; one without a known time gets "–" from
  // format_clock_time.
  c[10].text = m.dynamic ? format_clock_time(m.login_time, true) : "μόνιμο";
  // The grey of an offline row takes precedence: its missed calls are not marked red.
  if (row.offline) {
    for (auto& cell : c) cell.color = wb_color::secondary;
  } else if (m.rna > 0) {
    c[5].color = wb_color::error;
  }
  return row;
}

std::array<float, 11> member_column_widths(const std::vector<MemberRow>& rows,
                                           const std::function<float(std::string_view)>& text_width) {
  std::array<float, 11> widths{};
  // Starting from the headers gives usable widths even without rows.
  for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = text_width(MEMBER_HEADERS[c]);
  for (const MemberRow& row : rows)
    for (std::size_t c = 0; c < widths.size(); ++c) {
      float w = text_width(row.cells[c].text);
      // The dot and its gap add 16 to the row texts but not to the header: a 60 wide label needs
      // 76.
      if (c == MEMBER_STATE_COLUMN) w += MEMBER_DOT_SIZE + MEMBER_DOT_GAP;
      widths[c] = std::max(widths[c], w);
    }
  return widths;
}
