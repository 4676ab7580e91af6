// Every key of the live snapshot the live displays read, one reader each. The snapshot
// stays the JSON value the server sent; readers look keys up when drawing and read
// leniently: a missing key, a null or a value of another type reads as 0, "", false or
// an empty list. "text" is the value's display text (a number gives its JSON text).
#pragma once
#include <string>
#include <vector>

#include "base/json_read.h"
#include "model/format.h"

namespace snap {
inline std::string text_of(const Json& j, std::string_view key) { return json_text(member(j, key)); }

// Top level.
inline double active_calls(const Json& s) { return num(s, "active_calls"); }
inline std::string node(const Json& s) { return text_of(s, "node"); }
inline double ts(const Json& s) { return num(s, "ts"); }
inline const Json& extensions(const Json& s) { return list(s, "extensions"); }
inline const Json& queues(const Json& s) { return list(s, "queues"); }
inline const Json& rg_calls(const Json& s) { return list(s, "rg_calls"); }
// Only tested: at least one element means the exchange has ring groups.
inline bool has_ring_groups(const Json& s) { return !list(s, "ring_groups").empty(); }
inline const Json& conferences(const Json& s) { return list(s, "conferences"); }

// An element of "extensions".
namespace extension {
inline std::string number(const Json& e) { return text_of(e, "ext"); }
inline std::string name(const Json& e) { return text_of(e, "name"); }
inline std::string state(const Json& e) { return text_of(e, "state"); }
inline bool dnd(const Json& e) { return flag(e, "dnd"); }
inline const Json& calls(const Json& e) { return list(e, "calls"); }
}  // namespace extension

// An element of an extension's "calls".
namespace call {
inline std::string peer_num(const Json& c) { return text_of(c, "peer_num"); }
inline std::string peer_name(const Json& c) { return text_of(c, "peer_name"); }
inline double secs(const Json& c) { return num(c, "secs"); }
inline std::string state(const Json& c) { return text_of(c, "state"); }
inline std::string channel(const Json& c) { return text_of(c, "channel"); }
inline std::string peer_channel(const Json& c) { return text_of(c, "peer_channel"); }
}  // namespace call

// An element of "queues" (a department).
namespace queue {
inline std::string number(const Json& q) { return text_of(q, "queue"); }
// The value as sent, for request bodies (null when missing).
inline const Json& value(const Json& q) { return member(q, "queue"); }
inline std::string name(const Json& q) { return text_of(q, "name"); }
inline double waiting(const Json& q) { return num(q, "waiting"); }
inline double max_wait(const Json& q) { return num(q, "max_wait"); }
inline double completed(const Json& q) { return num(q, "completed"); }
inline double abandoned(const Json& q) { return num(q, "abandoned"); }
inline const Json& today(const Json& q) { return obj(q, "today"); }
inline const Json& callers(const Json& q) { return list(q, "callers"); }
inline const Json& members(const Json& q) { return list(q, "members"); }
}  // namespace queue

// A department's "today" object.
namespace queue_today {
inline double ans(const Json& t) { return num(t, "ans"); }
inline double un(const Json& t) { return num(t, "un"); }
inline double n(const Json& t) { return num(t, "n"); }
inline double sl(const Json& t) { return num(t, "sl"); }
// The service-level threshold: 20 unless it is a number above 0.
inline double sl_secs(const Json& t) {
  double v = num(t, "sl_secs");
  return v > 0 ? v : 20.0;
}
}  // namespace queue_today

// An element of a department's "callers".
namespace caller {
inline double pos(const Json& c) { return num(c, "pos"); }
inline std::string num_text(const Json& c) { return text_of(c, "num"); }
inline std::string name(const Json& c) { return text_of(c, "name"); }
inline double wait(const Json& c) { return ::num(c, "wait"); }
inline std::string channel(const Json& c) { return text_of(c, "channel"); }
}  // namespace caller

// An element of a department's "members".
namespace member_of {
// The value as sent, for request bodies (null when missing).
inline const Json& interface_value(const Json& m) { return member(m, "interface"); }
inline std::string name(const Json& m) { return text_of(m, "name"); }
inline std::string ext_name(const Json& m) { return text_of(m, "ext_name"); }
inline std::string state(const Json& m) { return text_of(m, "state"); }
inline bool paused(const Json& m) { return flag(m, "paused"); }
inline bool incall(const Json& m) { return flag(m, "incall"); }
inline std::string reason(const Json& m) { return text_of(m, "reason"); }
inline double last(const Json& m) { return num(m, "last"); }
inline double last_pause(const Json& m) { return num(m, "last_pause"); }
inline double login(const Json& m) { return num(m, "login"); }
inline bool dynamic(const Json& m) { return text_of(m, "membership") == "dynamic"; }
inline std::string membership(const Json& m) { return text_of(m, "membership"); }
inline double taken(const Json& m) { return num(m, "taken"); }
inline const Json& today(const Json& m) { return obj(m, "today"); }
inline double today_ans(const Json& m) { return num(today(m), "ans"); }
inline double today_rna(const Json& m) { return num(today(m), "rna"); }
inline double today_talk(const Json& m) { return num(today(m), "talk"); }
inline double today_last(const Json& m) { return num(today(m), "last"); }
}  // namespace member_of

// An element of "rg_calls".
namespace rg_call {
inline std::string group(const Json& r) { return text_of(r, "group"); }
inline std::string group_name(const Json& r) { return text_of(r, "group_name"); }
std::vector<std::string> rung(const Json& r);  // each element's text
inline std::string caller(const Json& r) { return text_of(r, "caller"); }
inline std::string caller_name(const Json& r) { return text_of(r, "caller_name"); }
inline double secs(const Json& r) { return num(r, "secs"); }
}  // namespace rg_call

// An element of "conferences", and of a conference's "parties".
namespace conference {
inline std::string name(const Json& c) { return text_of(c, "name"); }
inline const Json& parties(const Json& c) { return list(c, "parties"); }
}  // namespace conference
namespace party {
inline std::string num_text(const Json& p) { return text_of(p, "num"); }
inline std::string name(const Json& p) { return text_of(p, "name"); }
inline bool muted(const Json& p) { return flag(p, "muted"); }
}  // namespace party

// A live number in its shortest decimal form: 3, 2.5, 1234 (no grouping).
std::string number_text(double v);
}  // namespace snap
