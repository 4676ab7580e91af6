// The report toolbar apart from its drawing: which controls a page shows and when they are
// enabled, the texts of the buttons and choosers, what a choice changes and whether it runs
// the report, the proposed file names, the PDF download and the extension-filter note.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/actions.h"
#include "app/reports/report_state.h"
#include "net/workers.h"

namespace tb {
inline constexpr std::string_view kFrom = "από";
inline constexpr std::string_view kTo = "έως";
inline constexpr std::string_view kQueuesHover = "Ποια τμήματα μετράνε στα σύνολα. Κανένα επιλεγμένο = όλα.";
inline constexpr std::string_view kAgentsHover =
    "Με επιλεγμένα μόνο κάποια εσωτερικά, όλη η σελίδα (σύνολα, γραφήματα, πίνακες) αφορά τις κλήσεις που "
    "απάντησαν ή κουδούνισαν σε αυτά. Κανένα ή όλα επιλεγμένα = όλες οι κλήσεις.";
inline constexpr std::string_view kNewReport = "+ Νέα αναφορά";
inline constexpr std::string_view kNewReportHover = "Οδηγός δημιουργίας αναφοράς βήμα-βήμα";
inline constexpr std::string_view kSavedPreview = "Αποθηκευμένες αναφορές";
inline constexpr std::string_view kShow = "Εμφάνιση";
inline constexpr std::string_view kSave = "💾 Αποθήκευση";
inline constexpr std::string_view kSaveHover = "Αποθήκευση των κριτηρίων ως αναφορά";
inline constexpr std::string_view kExcel = "⬇ Excel";
inline constexpr std::string_view kOutlook = "✉ Outlook ▾";
inline constexpr std::string_view kOutlookLabel = "Νέο μήνυμα στο Outlook σας με συνημμένο:";
inline constexpr std::string_view kPdf = "⬇ PDF";
inline constexpr std::string_view kAllRingGroups = "όλες";
inline constexpr std::string_view kAllHours = "Όλες οι ώρες";
inline constexpr float kPeriodWidth = 190;
inline constexpr float kRingGroupWidth = 220;
inline constexpr float kShiftWidth = 170;
inline constexpr float kSavedWidth = 200;
}  // namespace tb

// What the toolbar shows on a page and which of its buttons work.
struct ToolbarFlags {
  bool custom_dates = false;  // "από" / "έως" with the two pickers
  bool ring_group = false;    // the ring-group chooser
  bool queues = false;        // "Τμήματα: {}"
  bool agents = false;        // "Εσωτερικά: {}"
  bool shift = false;         // the shift chooser
  bool saved = false;         // the saved-definitions chooser
  bool show_enabled = true;   // "Εμφάνιση"
  bool loading_spinner = false;
  bool excel_enabled = false;
  bool outlook_enabled = false;
  bool mail_spinner = false;
  bool pdf_shown = false;
  bool pdf_enabled = false;
  bool pdf_spinner = false;
};
ToolbarFlags toolbar_flags(const ReportState& r, Page page, const Json& meta, bool mail_busy);

// The loaded report, when it is the one of `page` and its view is built: what Excel and
// the mail export.
const LoadedReport* report_on_screen(const ReportState& r, Page page);

// "όλα", or "{n}/{m}" with the chosen ids the server lists (every chosen id when it lists
// none) and the size of its list.
std::string selection_placeholder(const std::set<std::string>& chosen, const Json& items, std::string_view id_key);
// "Τμήματα: {}" and "Εσωτερικά: {}".
std::string queues_button_text(const ReportCriteria& c, const Json& meta);
std::string agents_button_text(const ReportCriteria& c, const Json& meta);

// One item of a chooser's drop-down.
struct Choice {
  std::string text;
  bool selected = false;
};
std::vector<Choice> period_choices(const ReportCriteria& c);
// "Ομάδα: {}"; items "όλες" and then one per listed ring group.
std::string ring_group_preview(const ReportCriteria& c, const Json& meta);
std::vector<Choice> ring_group_choices(const ReportCriteria& c, const Json& meta);
// "Βάρδια: {}"; items "Όλες οι ώρες" and then one per listed shift.
std::string shift_preview(const ReportCriteria& c, const Json& meta);
std::vector<Choice> shift_choices(const ReportCriteria& c, const Json& meta);
// "{name}  ·  {description}" per listed definition; never selected.
std::vector<Choice> saved_report_choices(const Json& meta);

// A shift's "id" as a signed 64-bit integer: a JSON integer within range, else none.
std::optional<std::int64_t> shift_id_of(const Json& shift);

// What the user did in the toolbar in one frame. Items are given by their position in the
// chooser's list (0 is "όλες" / "Όλες οι ώρες").
namespace tb {
struct ChoosePeriod {
  PeriodPreset period;
};
struct ChooseRingGroup {
  std::size_t item;
};
struct ChooseShift {
  std::size_t item;
};
struct ChooseSaved {
  std::size_t item;  // position in "saved_reports"
};
struct ClickShow {};
struct ClickSave {
  Page page = Page::Dashboard;  // the page the window saves from
};
}  // namespace tb
using ToolbarEvent =
    std::variant<tb::ChoosePeriod, tb::ChooseRingGroup, tb::ChooseShift, tb::ChooseSaved, tb::ClickShow, tb::ClickSave>;

// Applies the frame's choices to the criteria in order; a saved definition is applied after
// the frame (it changes the page). True when one of them asks for a run: every period but
// "Προσαρμοσμένη", a ring group, a shift, a saved definition and "Εμφάνιση".
bool apply_toolbar_events(ReportState& r, const Json& meta, const std::vector<ToolbarEvent>& events, Actions& out);
// After the header rows: one run for the frame, however many controls asked for it.
void honour_run_request(bool run, Actions& out);

// "💾 Αποθήκευση": the save window opens with the custom title as its name (or, after a
// failed save of the definition on screen, the name that failed), saving as new unless a
// definition is applied.
void open_save_dialog(ReportState& r, Page page);

// The traffic grouping row: true (rebuild) when another grouping was chosen.
bool choose_grouping(ReportState& r, TrafficGrouping g);

// "{report key}_{first day of the current criteria}.xlsx".
std::string excel_file_name(Page page, const ReportCriteria& c, Date today);
// A server's file name reduced to a plain base name ending in ".pdf"; "report.pdf" when
// nothing usable is left.
std::string pdf_file_name(std::string_view server_name);
// Whether the bytes are a PDF document (they begin with "%PDF-").
bool looks_like_pdf(std::string_view bytes);

// "⬇ PDF": with a server client, marks the download and asks for the PDF of a body built
// afresh from the current criteria and page.
void download_pdf(ReportState& r, Page page, const Json& meta, const JobContext& ctx);


// The error line when the server's answer to "/report/pdf" is not a PDF.
inline constexpr std::string_view kNotAPdf = "PDF: ο διακομιστής δεν έστειλε αρχείο PDF";
