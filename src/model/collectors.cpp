/*
 * Turns reply rows and finished table rows into the ids, labels, numbers and column lists that
 * charts and matrices are built from. JSON input goes through as_list and then map_rows, which
 * applies one small reader per row, so two lists read from the same rows have equal length and
 * order. Matrix trimming runs in steps: collect_active_columns finds the columns with values,
 * collect_kept_columns makes an index list, and the select functions apply that same list to
 * headers, rows and totals so they stay aligned. No state is kept between calls.
 */
#include "model/collectors.h"

#include <algorithm>

#include "model/format.h"
#include "base/text_helpers.h"

namespace {
// One result per element of `rows`, in order.
template <typename Rows, typename F>
auto map_rows(const Rows& rows, F f) {
  // The element type is whatever `f` returns. The dereference inside decltype is never evaluated,
  // so an empty `rows` is fine and gives an empty vector.
  std::vector<decltype(f(*std::begin(rows)))> out;
  out.reserve(rows.size());
  for (const auto& r : rows) out.push_back(f(r));
  return out;
}

std::string key_text(JsonRef row, std::string_view key) { return json_text(member(row, key)); }

std::vector<std::string> texts_of(JsonRef rows, std::string_view key) {
  return map_rows(as_list(rows), [&](JsonRef r) { return key_text(r, key); });
}

std::vector<double> numbers_of(JsonRef rows, std::string_view key) {
  return map_rows(as_list(rows), [&](JsonRef r) { return num(r, key); });
}

std::vector<double> numbers_of(const JsonRowRefs& rows, std::string_view key) {
  return map_rows(rows, [&](JsonRef r) { return num(r, key); });
}

// "{a}{sep}{b}" of two members' texts, kept whole when the second is empty.
std::vector<std::string> joined_texts(JsonRef rows, std::string_view a, std::string_view sep,
                                      std::string_view b) {
  return map_rows(as_list(rows), [&](JsonRef r) {
    std::string s = key_text(r, a);
    s += sep;
    s += key_text(r, b);
    return s;
  });
}

std::size_t weekday_of(JsonRef row) {
  // The cap is applied to the unsigned 64-bit value before it is narrowed, so the result is 0..6
  // whatever the key: 9 gives 6. Both weekday tables are indexed with it unchecked.
  return static_cast<std::size_t>(std::min<std::uint64_t>(uint_num(row, "key"), 6));
}

// Reads s[i] without a bounds check, so callers test the size first.
bool starts_char(std::string_view s, std::size_t i) { return !utf8_continues(s[i]); }

// The month of "%Y-%m" as the two bytes after the year; 1 when they cannot be read.
unsigned month_of(std::string_view s) {
  // Bytes 5 and 6 must be whole characters by themselves: byte 5 has to start one, and so does
  // byte 7 if there is one. What stands at byte 4 is not looked at, and text after byte 6 is
  // ignored, so "2025-03-17" still gives 3.
  if (s.size() < 7 || !starts_char(s, 5) || (s.size() > 7 && !starts_char(s, 7))) return 1;
  char a = s[5], b = s[6];
  bool digit_b = b >= '0' && b <= '9';
  if (a >= '0' && a <= '9' && digit_b) return static_cast<unsigned>((a - '0') * 10 + (b - '0'));
  // A plus sign and one digit also read as a number: "+3" gives 3.
  if (a == '+' && digit_b) return static_cast<unsigned>(b - '0');
  return 1;
}

std::string month_label(std::string_view s) {
  unsigned m = month_of(s);
  // Zero is handled apart because subtracting 1 from an unsigned 0 would wrap to a huge index.
  // "2025-03" gives index 2, and month 13 is held at index 11.
  std::size_t index = m == 0 ? 0 : std::min(m, 12u) - 1;
  std::string_view year;
  // The year is taken only where the cut after four bytes does not split a character. Otherwise it
  // stays empty and the label is the month name with a trailing blank.
  if (s.size() >= 4 && (s.size() == 4 || starts_char(s, 4))) year = s.substr(0, 4);
  std::string out(MONTH_NAMES[index]);
  out += ' ';
  out += year;
  return out;
}

std::string dated_label(const std::string& t) {
  auto d = parse_date(t);
  if (!d) return t;
  return std::string(WEEKDAY_FULL[weekday_index(*d)]) + " " + fmt_day_month_year(*d);
}

template <typename T>
std::vector<T> select_at(const std::vector<std::size_t>& kept, const std::vector<T>& from) {
  // An index past the end yields a default-made T instead of reading out of bounds. The result has
  // one element per kept index, so a repeated index repeats its element.
  return map_rows(kept, [&](std::size_t i) { return i < from.size() ? from[i] : T{}; });
}

// A missing cell counts as 0, which fails the "above 0" tests below, so a short row never makes a
// column active or an agent listed.
double cell_value(const Row& row, std::size_t i) { return i < row.size() ? row[i].value : 0.0; }
std::string cell_text(const Row& row, std::size_t i) { return i < row.size() ? std::string(row[i].text) : std::string(); }
}  // namespace

namespace {
// For a report reply and for the directory lists of "/meta" alike.
template <typename J>
std::set<std::string> collect_ids(const J& rows, std::string_view key) {
  std::set<std::string> ids;
  // The set merges repeated ids and puts them in text order, so the result does not line up with
  // the rows by position.
  for (const auto& row : as_list(rows)) ids.insert(json_text(member(row, key)));
  return ids;
}
}  // namespace

std::set<std::string> collect_queue_ids(JsonRef rows) { return collect_ids(rows, "queue"); }
std::set<std::string> collect_agent_ids(JsonRef rows) { return collect_ids(rows, "agent"); }
std::set<std::string> collect_queue_ids(const Json& rows) { return collect_ids(rows, "queue"); }
std::set<std::string> collect_agent_ids(const Json& rows) { return collect_ids(rows, "agent"); }

std::vector<std::pair<std::string, std::string>> collect_queue_names(JsonRef rows) {
  return map_rows(as_list(rows), [](JsonRef r) { return std::make_pair(key_text(r, "queue"), key_text(r, "name")); });
}

QueueNames queue_names_of(JsonRef rows) {
  QueueNames names;
  // The pairs belong to the temporary list, which lives until the loop ends, so their strings can
  // be moved out. insert_or_assign lets a later row replace the name of an earlier one.
  for (auto& [id, name] : collect_queue_names(rows)) names.insert_or_assign(std::move(id), std::move(name));
  return names;
}

std::vector<std::string> collect_dates(JsonRef rows) { return texts_of(rows, "date"); }

std::vector<std::string> collect_day_labels(JsonRef rows) {
  return map_rows(as_list(rows), [](JsonRef r) { return day_label(key_text(r, "date")); });
}

std::vector<std::string> collect_hour_labels(JsonRef rows) {
  return map_rows(as_list(rows), [](JsonRef r) { return fmt_two_digits(int_num(r, "hour")); });
}
std::vector<std::string> collect_hour_labels(const JsonRowRefs& rows) {
  return map_rows(rows, [](JsonRef r) { return fmt_two_digits(int_num(r, "hour")); });
}

std::vector<std::string> collect_group_labels(JsonRef rows) { return joined_texts(rows, "ext", " - ", "name"); }
std::vector<std::string> collect_group_names(JsonRef rows) { return joined_texts(rows, "ext", " ", "name"); }
std::vector<std::string> collect_queue_labels(JsonRef rows) { return joined_texts(rows, "queue", " - ", "name"); }

std::vector<double> series_answered(JsonRef rows) { return numbers_of(rows, "ans"); }
std::vector<double> series_unanswered(JsonRef rows) { return numbers_of(rows, "un"); }
std::vector<double> series_outgoing_answered(JsonRef rows) { return numbers_of(rows, "out_ans"); }
std::vector<double> series_outgoing_unanswered(JsonRef rows) {
  // Unanswered calls are derived here, not read: out_n 12 with out_ans 9 gives 3.
  return map_rows(as_list(rows), [](JsonRef r) { return num(r, "out_n") - num(r, "out_ans"); });
}
std::vector<double> series_answered(const JsonRowRefs& rows) { return numbers_of(rows, "ans"); }
std::vector<double> series_unanswered(const JsonRowRefs& rows) { return numbers_of(rows, "un"); }
std::vector<double> series_outgoing_answered(const JsonRowRefs& rows) { return numbers_of(rows, "out_ans"); }
std::vector<double> series_outgoing_unanswered(const JsonRowRefs& rows) {
  return map_rows(rows, [](JsonRef r) { return num(r, "out_n") - num(r, "out_ans"); });
}

std::vector<std::string> collect_bucket_labels(const JsonRowRefs& rows, TrafficGrouping grouping) {
  return map_rows(rows, [&](JsonRef r) {
    switch (grouping) {
      case TrafficGrouping::Hour:
        return fmt_two_digits(int_num(r, "key"));
      case TrafficGrouping::Weekday:
        // The std::string is spelled out because all returns of the lambda must have the same
        // type.
        return std::string(WEEKDAY_SHORT[weekday_of(r)]);
      case TrafficGrouping::Day:
      case TrafficGrouping::Month:
        // Day and month have no shorter form, so they leave the switch and share the table's label
        // below.
        break;
    }
    return format_group_key(grouping, r);
  });
}

std::vector<double> series_traffic_answered(const JsonRowRefs& rows) { return numbers_of(rows, "ans"); }
std::vector<double> series_traffic_unanswered(const JsonRowRefs& rows) { return numbers_of(rows, "un"); }

std::vector<std::uint64_t> collect_traffic_keys(const JsonRowRefs& rows) {
  return map_rows(rows, [](JsonRef r) { return uint_num(r, "key"); });
}

std::string format_group_key(TrafficGrouping grouping, JsonRef row) {
  switch (grouping) {
    case TrafficGrouping::Hour: {
      std::string h = fmt_two_digits(int_num(row, "key"));
      return h + ":00–" + h + ":59";
    }
    case TrafficGrouping::Day:
      return day_label(key_text(row, "key"));
    case TrafficGrouping::Weekday:
      return std::string(WEEKDAY_FULL[weekday_of(row)]);
    case TrafficGrouping::Month:
      return month_label(key_text(row, "key"));
  }
  // Reached only by a value that is none of the enumerators.
  return {};
}

std::vector<std::string> collect_key_labels(const std::vector<std::string>& keys, JsonRef names) {
  return map_rows(keys, [&](const std::string& k) { return k + " " + json_text(member(names, k)); });
}

std::vector<std::string> collect_queue_list_names(JsonRef values, const QueueNames& queue_names) {
  return map_rows(as_list(values), [&](JsonRef v) { return label_with_name(json_text(v), queue_names); });
}

std::vector<LabelledRow> collect_dated_rows(JsonRef rows) {
  // The pair carries the row as a JsonRef next to its label, so the reply has to outlive the
  // returned list.
  return map_rows(as_list(rows), [](JsonRef r) { return LabelledRow{dated_label(key_text(r, "date")), r}; });
}

std::vector<LabelledRow> collect_named_queue_rows(JsonRef rows) {
  return map_rows(as_list(rows), [](JsonRef r) {
    std::string id = key_text(r, "queue");
    // A map of just this row's name, so the label comes from the row itself: two rows with the
    // same id and different names each keep their own.
    const QueueNames own{{id, key_text(r, "name")}};
    return LabelledRow{label_with_name(id, own), r};
  });
}

std::vector<ColumnKey> collect_day_pairs(std::vector<std::string> dates) {
  std::vector<ColumnKey> out;
  out.reserve(dates.size());
  for (auto& d : dates) {
    // The label must be made before `d` is moved into the pair, since the move leaves `d` without
    // its text.
    std::string label = day_label(d);
    out.emplace_back(std::move(d), std::move(label));
  }
  return out;
}

std::vector<ColumnKey> make_hour_labels(int a, int b) {
  std::vector<ColumnKey> out;
  // Needed before the reserve below, where a negative difference would turn into an enormous size.
  if (a >= b) return out;
  // Widened to 64 bits first, so the subtraction cannot overflow int for far-apart bounds.
  out.reserve(static_cast<std::size_t>(static_cast<std::int64_t>(b) - a));
  // The key has no leading zero while the header does: 8 to 10 gives ("8", "08") and ("9", "09").
  for (std::int64_t h = a; h < b; ++h) out.emplace_back(std::to_string(h), fmt_two_digits(h));
  return out;
}

std::vector<ColumnKey> collect_map_keys(const QueueNames& queue_names) {
  std::vector<ColumnKey> out;
  out.reserve(queue_names.size());
  for (const auto& [id, name] : queue_names) out.emplace_back(id, id);
  return out;
}

std::vector<std::size_t> collect_active_columns(RowSpan rows, std::size_t start, std::size_t end) {
  std::vector<std::size_t> out;
  // Columns are tested in ascending order, so the first and last entries of the result are the
  // outermost active columns. No rows, or start at or beyond end, gives an empty list.
  for (std::size_t c = start; c < end; ++c)
    if (std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return cell_value(r, c) > 0.0; })) out.push_back(c);
  return out;
}

std::vector<std::size_t> collect_kept_columns(std::size_t first, std::size_t last, std::size_t n) {
  std::vector<std::size_t> out;
  // The 3 is one for the inclusive range and two for the end columns: first 3, last 5 and n 10
  // give 0, 3, 4, 5, 9, which is 5 - 3 + 3 entries.
  out.reserve(last >= first ? last - first + 3 : 2);
  out.push_back(0);
  // Everything between first and last stays, also columns without a value. Nothing removes
  // duplicates, so first must be at least 1 and last at most n - 2 for the end columns to appear
  // once.
  for (std::size_t c = first; c <= last; ++c) out.push_back(c);
  // n must be at least 1, or the unsigned subtraction wraps.
  out.push_back(n - 1);
  return out;
}

std::vector<std::string> select_header_columns(const std::vector<std::size_t>& kept,
                                               const std::vector<std::string>& headers) {
  return select_at(kept, headers);
}
NewRow select_row_columns(const std::vector<std::size_t>& kept, Row row) { return select_at(kept, to_new_row(row)); }
NewRow select_totals_columns(const std::vector<std::size_t>& kept, Row totals) { return select_at(kept, to_new_row(totals)); }

std::vector<std::string> collect_answering_agents(RowSpan rows) {
  std::vector<std::string> out;
  for (const auto& r : rows)
    if (cell_value(r, 1) > 0.0) out.push_back(cell_text(r, 0));
  return out;
}

std::vector<double> collect_agent_answered(RowSpan rows) {
  std::vector<double> out;
  for (const auto& r : rows)
    if (cell_value(r, 1) > 0.0) out.push_back(cell_value(r, 1));
  return out;
}

std::vector<std::string> collect_first_column(RowSpan rows) {
  return map_rows(rows, [](const Row& r) { return cell_text(r, 0); });
}
std::vector<double> collect_wait_answered(RowSpan rows) {
  // Unlike the agents chart nothing is filtered here, so this list matches collect_first_column
  // row for row.
  return map_rows(rows, [](const Row& r) { return cell_value(r, 1); });
}
std::vector<double> collect_wait_unanswered(RowSpan rows) {
  return map_rows(rows, [](const Row& r) { return cell_value(r, 2); });
}

std::vector<ViewBlock> collect_blocks(std::vector<ViewBlock> list, std::optional<ViewBlock> extra, ViewBlock a,
                                      ViewBlock b) {
  // Room for the optional block and the two fixed ones, so the pushes below do not reallocate and
  // move the blocks again.
  list.reserve(list.size() + 3);
  if (extra) list.push_back(std::move(*extra));
  list.push_back(std::move(a));
  list.push_back(std::move(b));
  return list;
}
