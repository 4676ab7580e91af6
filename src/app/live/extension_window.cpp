#include "app/live/extension_window.h"

#include "app/live/action_bodies.h"
#include "app/live/live.h"
#include "app/live/snapshot.h"
#include "model/format.h"

std::string extension_window_title(const std::string& number, const Json& extension) {
  return "Εσωτερικό " + number + " " + snap::extension::name(extension);
}

std::string peer_label(const Json& call) {
  return trim_unicode(snap::call::peer_num(call) + " " + snap::call::peer_name(call));
}

std::vector<CallRow> call_rows(const Json& extension, const std::string& number, double age) {
  std::vector<CallRow> rows;
  for (const auto& c : snap::extension::calls(extension)) {
    std::string peer = peer_label(c);
    CallRow r;
    r.line = "↔ " + peer + "   " + running_text(snap::call::secs(c), age) + "   (" + snap::call::state(c) + ")";
    r.hangup = PendingHangup{snap::call::channel(c), "Κλείσιμο της κλήσης του " + number + " με " + peer};
    r.transfer_channel = transfer_channel(c);
    rows.push_back(std::move(r));
  }
  return rows;
}

std::string spy_row_label(std::string_view my_ext) {
  std::string me = trim_unicode(my_ext);
  return "Από το εσωτερικό μου (" + (me.empty() ? std::string("ορίστε το πάνω") : me) + "):";
}

bool spy_enabled(std::string_view my_ext) { return !trim_unicode(my_ext).empty(); }

bool transfer_enabled(std::string_view target) { return !trim_unicode(target).empty(); }

std::string confirm_question(const PendingHangup& p) { return p.label + ";"; }

const Json* selected_extension_object(LiveState& l, const Json& snapshot) {
  if (!l.selected_extension) return nullptr;
  const Json* e = find_extension(snap::extensions(snapshot), *l.selected_extension);
  if (!e) close_extension_window(l);
  return e;
}
