// Stored report definitions: the body a save posts, the body the wizard posts, applying a
// definition to the report criteria, and the server's answer to a write, which each write
// carries its own context for.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "app/reports/report_state.h"
#include "app/wizard/wizard_state.h"
#include "net/workers.h"

struct App;
struct AdminState;

// "%Y-%m-%d" with a four-digit year and a real calendar day; nullopt otherwise.
std::optional<PickerDate> parse_iso_date(std::string_view text);

// A JSON integer that fits a signed 64-bit value; nullopt for anything else (12.5, "3").
std::optional<std::int64_t> exact_int(const Json& v);

// The body of POST "/saved" from the save window, built from the page on screen.
Json saved_report_body(const ReportState& r, Page page, const Json& meta);
Json saved_report_body(const ReportState& r, Page page, const Json& meta, Date today);

// The wizard's "agents": the ticked extensions the server lists, in order, while its filter
// is on; else [].
Json wizard_agents_param(const WizardState& w, const Json& meta);

// The definition the wizard stores (no "id", no "view", no "rgroup").
Json wizard_saved_report_body(const WizardState& w, const Json& meta, const std::string& name);
Json wizard_saved_report_body(const WizardState& w, const Json& meta, const std::string& name, Date today);

// Copies a definition into the criteria, the custom title, the applied id and the page, which
// opens anew (at its top). Runs nothing: callers run the report afterwards.
void apply_saved_report(ReportState& r, Page& page, const Json& meta, const Json& definition);

// The context of a write posted now from `source`: the name, whether its answer may adopt,
// and the stamp of the page and the applied definition at this moment.
SavedPost saved_post_context(const ReportState& r, Page page, std::uint64_t session, std::string name,
                             SavedPostSource source, bool adopt);

// Posts a definition to "/saved" (reloading "saved" afterwards) and keeps its context
// until the answer. Returns the write's number; 0 without a server client (nothing sent).
std::uint64_t post_saved_report(ReportState& r, AdminState& a, const JobContext& ctx, Json body, SavedPost post);

// The save window's confirmation: posts the page's definition and closes the window.
void save_report_confirmed(App& app);

// A successful answer to write `seq`: the status line names the posted definition; its id
// and name become the applied ones only when the write asked for that, the page and the
// applied definition are those it was posted from, and no later write was adopted first.
void apply_saved_report_answer(ReportState& r, Page page, std::string& status_line, std::uint64_t seq,
                               const Json& reply);
// A failed write: the error goes to the report error line; nothing else changes.
void saved_report_failed(ReportState& r, std::uint64_t seq, const std::string& error_text);
