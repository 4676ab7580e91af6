// The answered-calls reply of the list benchmarks: `calls` calls over three departments,
// one caller in ten named kRareName (the name a search looks for).
#pragma once
#include <string>

namespace bench_replies {
// The upper-case search text in list_pages_bench.cpp is this name's first word, so change both
// together. It goes into the JSON unescaped and must hold no quote or backslash.
inline constexpr const char* kRareName = "Ζαχαρίου Ε.";

// Pads values from 0 to 99 to the two digits a timestamp needs: 7 gives "07".
inline std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Each field wraps on its own, so times don't rise with i: 27 falls on day 28, 28 back on day 1.
// Days stop at 28 and hours run from 08 to 17.
inline std::string call_time(int i) {
  return "2026-12-" + two(1 + i % 28) + "T" + two(8 + i % 10) + ":" + two(i % 60) + ":" + two((i * 7) % 60);
}

// The rare name is tested first, so 30 gives it although 30 also divides by 3; 3 gives
// "<unknown>".
inline std::string caller_name(int i) { return i % 10 == 0 ? kRareName : (i % 3 ? "Παπαδόπουλος Γ." : "<unknown>"); }

inline std::string answered_reply(int calls) {
  static const char* ends[] = {"COMPLETECALLER", "COMPLETEAGENT", "TRANSFER"};
  std::string s = R"({"sl":20,"kpis":{"n":110000,"ans":100000,"un":10000,"sl":80000,"aw":14,"mw":300,"at":190,"tt":19000000},)"
                  R"("queues":[{"queue":"600","name":"Γραμματεία"},{"queue":"601","name":"Πωλήσεις"},)"
                  R"({"queue":"1000","name":"Εξυπηρέτηση πελατών"}],"calls":[)";
  for (int i = 0; i < calls; ++i) {
    if (i) s += ',';
    // Queue ids cycle through 600, 601 and 1000 to match the departments listed above. The caller
    // sum is an int, so i must stay below about 47 million.
    s += R"({"t":")" + call_time(i) + R"(","linkedid":"1796634300.)" + std::to_string(i) + R"(","queue":")" +
         (i % 3 == 2 ? "1000" : std::to_string(600 + i % 3)) + R"(","caller":"+30)" + std::to_string(2100000000 + i) +
         R"(","caller_name":")" + caller_name(i) + R"(","agent":")" + std::to_string(101 + i % 12) +
         R"(","agent_name":"Μαρία Παπαδοπούλου","wait":)" + std::to_string(i % 90) + R"(,"talk":)" +
         std::to_string(i % 4000) + R"(.5,"end":")" + ends[i % 3] + R"(","rec":)" + (i % 4 ? "true" : "false") + "}";
  }
  return s + "]}";
}
// The unanswered callers reply: `callers` callers over three departments; one in three was
// answered later, one in five called back.
inline std::string unanswered_reply(int callers) {
  std::string s = R"({"sl":20,"kpis":{"n":110000,"ans":100000,"un":10000,"sl":80000,"aw":14,"mw":300,"at":190,"tt":19000000},)"
                  R"("queues":[{"queue":"600","name":"Γραμματεία"},{"queue":"601","name":"Πωλήσεις"},)"
                  R"({"queue":"1000","name":"Εξυπηρέτηση πελατών"}],"unanswered":[)";
  for (int i = 0; i < callers; ++i) {
    if (i) s += ',';
    s += R"({"caller":"+30)" + std::to_string(2100000000 + i) + R"(","caller_name":")" + caller_name(i) +
         R"(","still":)" + (i % 3 ? "true" : "false") + R"(,"count":)" + std::to_string(1 + i % 4) + R"(,"first":")" +
         call_time(i) + R"(","last":")" + call_time(i + 1) + R"(","max_wait":)" + std::to_string(i % 300) +
         R"(,"queues":[")" + (i % 3 == 2 ? "1000" : std::to_string(600 + i % 3)) + R"("])";
    // Written just when "still" is false; otherwise the key is absent, not null. Caller 15 gets
    // this and a callback.
    if (i % 3 == 0) s += R"(,"answered_later":")" + call_time(i + 2) + R"(")";
    if (i % 5 == 0) s += R"(,"callback":{"t":")" + call_time(i + 3) + R"(","ext":"103","answered":true})";
    s += "}";
  }
  return s + "]}";
}
}  // namespace bench_replies
