// The administration pages' state: the cached resources, the open form, the banners and
// the requests in flight.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json_read.h"
#include "model/admin_resource.h"
#include "net/worker_message.h"

// The record open in a form. A page shows its form only while `kind` is its own and
// `record` is an object; the form edits this copy, never the cached list.
struct AdminFormState {
  std::optional<AdminResource> kind;  // the resource the record belongs to; none: no form
  std::string password_input;   // the users form's password; never filled from a record
  std::string recipients_text;  // the schedules form's recipients as one text
  Json record;
};

// A write to the server: POST `body` to `path`, then read the `reload` resources again.
struct AdminWriteRequest {
  AdminWriteKind kind = AdminWriteKind::Save;
  std::string path;
  Json body;
  std::vector<AdminResource> reload;
};

// A write that waits for the user's yes: a deletion, or sending a schedule now (it mails
// real recipients), with the question naming the record.
struct AdminConfirm {
  std::string question;
  std::string yes;  // the confirming button's text
  AdminWriteRequest write;
  std::uint64_t session = 0;  // a question of an earlier session is dropped
};

// A settings save in flight: the company it carries becomes the window title only when
// the server confirms it; the record it posted tells whether the form was edited since.
struct SettingsSave {
  std::uint64_t session = 0;
  std::string company;
  Json record = Json();  // as posted, passwords blank
};

struct AdminState {
  AdminFormState admin_form;
  std::string admin_ok;     // success banner; empty: none
  std::string admin_error;  // error banner; empty: none
  std::string admin_search;  // the activity log's search, kept across pages
  std::map<AdminResource, Json> admin_resources;  // last good reply of GET "/{name}"
  std::uint64_t admin_tab = 0;                  // the e-mail page's tab
  std::optional<AdminConfirm> admin_confirm;    // the question on screen, if any
  int writes_in_flight = 0;
  // Reads carry a number per resource, so a late reply never replaces a newer one.
  std::uint64_t last_read = 0;
  std::map<AdminResource, std::uint64_t> read_sent;
  std::map<AdminResource, std::uint64_t> read_applied;
  std::deque<SettingsSave> settings_saves;    // in the order they were sent
  // After a confirmed settings save the cached copy is older than what the server holds
  // until the read it asked for lands; the form keeps the posted record meanwhile.
  std::uint64_t settings_reload = 0;  // number of that read; 0: the cache is current
  Json settings_saved_record;         // the confirmed record, passwords blank
};

inline bool admin_busy(const AdminState& a) { return a.writes_in_flight > 0; }
