/*
 * Derives the toolbar's flags, button texts and chooser items from the report state and the
 * server's meta JSON, and turns a frame's events back into changes of the criteria. For ring
 * groups and shifts both directions share one numbering: item 0 clears the filter and item n is
 * entry n - 1 of the meta list, so both must walk the same list in the same order.
 * apply_toolbar_events returns whether a run is wanted, and honour_run_request then queues a
 * single one. The file-name and PDF helpers stand apart from that path.
 */
#include "app/reports/toolbar.h"

#include <algorithm>

#include "app/reports/report_run.h"
#include "app/reports/selection.h"
#include "model/collectors.h"
#include "model/format.h"
#include "model/report_texts.h"
#include "net/file_names.h"

namespace {
// Counted in UTF-8 characters, not bytes, and without the extension: 120 Greek letters take 240
// bytes.
constexpr std::size_t kPdfStemChars = 120;

std::set<std::string> listed_ids(const Json& items, std::string_view id_key) {
  std::set<std::string> ids;
  for (const Json& it : as_list(items)) ids.insert(json_text(member(it, id_key)));
  return ids;
}

std::string dash_pair(const Json& item, std::string_view a, std::string_view b) {
  return json_text(member(item, a)) + " - " + json_text(member(item, b));
}

// Folds only A to Z, so the locale plays no part and the bytes of other characters must match
// exactly.
bool ascii_iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The first n characters of a UTF-8 text.
std::string first_chars(std::string_view s, std::size_t n) {
  std::size_t i = 0, chars = 0;
  while (i < s.size() && chars < n) {
    // Steps past one lead byte, then past its continuation bytes (10xxxxxx), so the cut never
    // falls inside a character: n = 1 on "Ωa" keeps both bytes of "Ω".
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    ++chars;
  }
  return std::string(s.substr(0, i));
}
}  // namespace

// The pointer refers into r, so it must not be kept once loaded_report is reset or replaced. A
// view of plain blocks is not indexed and skips the comparison of replies.
const LoadedReport* report_on_screen(const ReportState& r, Page page) {
  if (!r.view || !r.loaded_report || r.loaded_report->page != page) return nullptr;
  // A new reply whose page is still being made: the view shows the last one's.
  if (r.view.page()->indexed && r.view.page()->reply != r.loaded_report->reply) return nullptr;
  return &*r.loaded_report;
}

ToolbarFlags toolbar_flags(const ReportState& r, Page page, const Json& meta, bool mail_busy) {
  const PageInfo& info = page_info(page);
  ToolbarFlags f;
  f.custom_dates = r.criteria.period == PERIOD_CUSTOM;
  f.ring_group = info.ring_group;
  f.queues = !info.ring_group;
  // Extensions narrow every main page but the traffic page, which counts every call.
  f.agents = !info.ring_group && info.extension_note;
  f.shift = !list(meta, "shifts").empty();
  f.saved = !list(meta, "saved_reports").empty();
  f.show_enabled = !r.report_loading;
  f.loading_spinner = r.report_loading || r.view_jobs.busy();  // a page, search or sort on its way
  const bool on_screen = report_on_screen(r, page) != nullptr;
  f.excel_enabled = on_screen;
  f.outlook_enabled = on_screen && !mail_busy;
  f.mail_spinner = mail_busy;
  f.pdf_shown = pdf_available(page, meta);
  // Unlike Excel and Outlook, the PDF does not need the loaded report to match the page, because
  // download_pdf builds its request from the current criteria.
  f.pdf_enabled = r.view.has_value() && !r.pdf_loading;
  f.pdf_spinner = r.pdf_loading;
  return f;
}

std::string selection_placeholder(const std::set<std::string>& chosen, const Json& items, std::string_view id_key) {
  const std::set<std::string> listed = listed_ids(items, id_key);
  if (selection_is_all(chosen, listed)) return "όλα";
  // The total is the length of the raw list, so an id listed twice counts twice here, although the
  // set holds it once.
  return std::to_string(selection_count(chosen, listed)) + "/" + std::to_string(as_list(items).size());
}

std::string queues_button_text(const ReportCriteria& c, const Json& meta) {
  return "Τμήματα: " + selection_placeholder(c.queues, member(meta, "queues"), "queue");
}

std::string agents_button_text(const ReportCriteria& c, const Json& meta) {
  return "Εσωτερικά: " + selection_placeholder(c.agents, member(meta, "agents"), "agent");
}

std::vector<Choice> period_choices(const ReportCriteria& c) {
  std::vector<Choice> out;
  // Presets are consecutive numbers from 0, so an item's position is also its period value.
  for (PeriodPreset p = 0; p < PERIOD_COUNT; ++p) out.push_back({std::string(period_preset_label(p)), p == c.period});
  return out;
}

std::string ring_group_preview(const ReportCriteria& c, const Json& meta) {
  if (c.rgroup)
    for (const Json& g : list(meta, "ring_groups"))
      if (json_text(member(g, "ext")) == *c.rgroup) return "Ομάδα: " + dash_pair(g, "ext", "name");
  // Both no filter and a chosen group that is not in the list end here; the criteria are left as
  // they are.
  return "Ομάδα: " + std::string(tb::kAllRingGroups);
}

std::vector<Choice> ring_group_choices(const ReportCriteria& c, const Json& meta) {
  std::vector<Choice> out{{std::string(tb::kAllRingGroups), !c.rgroup}};
  for (const Json& g : list(meta, "ring_groups"))
    out.push_back({dash_pair(g, "ext", "name"), c.rgroup && json_text(member(g, "ext")) == *c.rgroup});
  return out;
}

std::optional<std::int64_t> shift_id_of(const Json& shift) {
  const Json& id = member(shift, "id");
  // Unsigned values are tested first because is_number_integer is true for them too.
  // 9223372036854775808 is one above INT64_MAX, so it gives none instead of wrapping to a negative
  // id.
  if (id.is_number_unsigned()) {
    auto v = id.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(v);
  }
  if (id.is_number_integer()) return id.get<std::int64_t>();
  return std::nullopt;
}

std::string shift_preview(const ReportCriteria& c, const Json& meta) {
  // This test is needed because two empty optionals compare equal: without it, a shift with an
  // unusable id would appear as the chosen one when no shift is set.
  if (c.shift_id)
    for (const Json& s : list(meta, "shifts"))
      if (shift_id_of(s) == c.shift_id) return "Βάρδια: " + json_text(member(s, "name"));
  return "Βάρδια: " + std::string(tb::kAllHours);
}

std::vector<Choice> shift_choices(const ReportCriteria& c, const Json& meta) {
  std::vector<Choice> out{{std::string(tb::kAllHours), !c.shift_id}};
  for (const Json& s : list(meta, "shifts")) {
    std::string text = json_text(member(s, "name")) + " (" + json_text(member(s, "start_time")) + "–" +
                       json_text(member(s, "end_time")) + ")";
    out.push_back({std::move(text), c.shift_id && shift_id_of(s) == c.shift_id});
  }
  return out;
}

std::vector<Choice> saved_report_choices(const Json& meta) {
  std::vector<Choice> out;
  for (const Json& d : list(meta, "saved_reports"))
    out.push_back({json_text(member(d, "name")) + "  ·  " + describe_saved_report(d), false});
  return out;
}

bool apply_toolbar_events(ReportState& r, const Json& meta, const std::vector<ToolbarEvent>& events, Actions& out) {
  bool run = false;
  ReportCriteria& c = r.criteria;
  for (const ToolbarEvent& e : events) {
    std::visit(
        [&](const auto& ev) {
          using T = std::decay_t<decltype(ev)>;
          if constexpr (std::is_same_v<T, tb::ChoosePeriod>) {
            // An out-of-range value is stored as PERIOD_CUSTOM, so later lookups by period never
            // get it from here.
            c.period = ev.period < PERIOD_COUNT ? ev.period : PERIOD_CUSTOM;
            // Adds to run instead of assigning it, so choosing the custom period after a click on
            // "Εμφάνιση" in the same frame does not cancel that run.
            run |= c.period != PERIOD_CUSTOM;
          } else if constexpr (std::is_same_v<T, tb::ChooseRingGroup>) {
            const Json& groups = list(meta, "ring_groups");
            // With 3 groups, items 1 to 3 pick groups[0] to groups[2], while item 4 changes
            // nothing and asks for no run. The return leaves only this event's lambda, so later
            // events still apply.
            if (ev.item == 0)
              c.rgroup.reset();
            else if (ev.item <= groups.size())
              c.rgroup = json_text(member(groups[ev.item - 1], "ext"));
            else
              return;
            run = true;
          } else if constexpr (std::is_same_v<T, tb::ChooseShift>) {
            const Json& shifts = list(meta, "shifts");
            if (ev.item == 0)
              c.shift_id.reset();
            else if (ev.item <= shifts.size())
              c.shift_id = shift_id_of(shifts[ev.item - 1]);
            else
              return;
            run = true;
          } else if constexpr (std::is_same_v<T, tb::ChooseSaved>) {
            const Json& saved = list(meta, "saved_reports");
            // This chooser has no leading "all" entry: item 0 is the first definition, hence >=
            // and an unshifted index.
            if (ev.item >= saved.size()) return;
            out.push_back(act::ApplySavedReport{saved[ev.item]});
            run = true;
          } else if constexpr (std::is_same_v<T, tb::ClickShow>) {
            run = true;
          } else if constexpr (std::is_same_v<T, tb::ClickSave>) {
            open_save_dialog(r, ev.page);
          }
        },
        e);
  }
  return run;
}

void honour_run_request(bool run, Actions& out) {
  if (run) out.push_back(act::RunReport{});
}

void open_save_dialog(ReportState& r, Page page) {
  r.save_dialog_open = true;
  const std::optional<FailedSave>& f = r.failed_save;
  // The failed name comes back only while both the page and the definition stamp still match those
  // of the failed save.
  bool retry = f && f->page == page && f->definition_stamp == r.definition_stamp;
  r.save_name = retry ? f->name : r.report_title;
  r.save_as_new = !r.applied_saved_id.has_value();
}

bool choose_grouping(ReportState& r, TrafficGrouping g) {
  if (r.traffic_grouping == g) return false;
  r.traffic_grouping = g;
  return true;
}

std::string excel_file_name(Page page, const ReportCriteria& c, Date today) {
  auto [first, last] = period_range(c.period, c.from, c.to, today);
  (void)last;
  // Presets are resolved against today, and only the first day enters the name. A page without a
  // report key gives a name that starts with the underscore.
  return std::string(page_report_key(page).value_or("")) + "_" + iso_date(first) + ".xlsx";
}

std::string pdf_file_name(std::string_view server_name) {
  std::string base = safe_base_name(server_name, "report.pdf");
  // Dots and blanks at the ends make names the file systems refuse or hide.
  auto strip = [](char ch) { return ch == '.' || ch == ' '; };
  while (!base.empty() && strip(base.back())) base.pop_back();
  const std::string_view pdf = ".pdf";
  // Trailing dots and blanks are gone by now, so "a.pdf. " also counts as having the extension.
  // The size test keeps the subtraction from wrapping on names shorter than ".pdf".
  const bool has_pdf = base.size() >= pdf.size() && ascii_iequal(std::string_view(base).substr(base.size() - pdf.size()), pdf);
  // The extension keeps its own spelling, so ".PDF" stays; "report.txt" has none that counts and
  // becomes "report.txt.pdf".
  std::string ext = has_pdf ? base.substr(base.size() - pdf.size()) : std::string(pdf);
  // Cutting off the extension can expose new dots and blanks, so the stem is stripped again, now
  // at both ends: " .a .pdf" leaves " .a " and ends as "a.pdf".
  std::string stem = has_pdf ? base.substr(0, base.size() - pdf.size()) : base;
  while (!stem.empty() && strip(stem.front())) stem.erase(stem.begin());
  while (!stem.empty() && strip(stem.back())) stem.pop_back();
  if (stem.empty()) return "report.pdf";
  // The extension is added after the cut, so a long name cannot lose it.
  return first_chars(stem, kPdfStemChars) + ext;
}

// substr stops at the end of the data, so input shorter than five bytes simply compares unequal.
bool looks_like_pdf(std::string_view bytes) { return bytes.substr(0, 5) == "%PDF-"; }

void download_pdf(ReportState& r, Page page, const Json& meta, const JobContext& ctx) {
  // pdf_loading keeps a second click from starting another download. Without a client it must stay
  // unset, since no job would follow; nothing in this function clears it.
  if (!ctx.api || r.pdf_loading) return;
  r.pdf_loading = true;
  start_report_pdf(ctx, report_params(r, page, meta));
}
