// The report view at 100,000 and 1,000,000 calls, each figure beside its floor measured in
// the same run: a search keystroke (a typical and the worst needle) on the view worker
// against a memmem scan of the same buffer, a header sort on the worker against the
// 250 ms it may take, and the interface thread's part of a keystroke, a sort, an option
// change and a new reply (posting the job, then taking its result over) against one
// 16.7 ms frame. Prints one table.
//   million_bench [--calls=N[,N...]] [--runs=R]
//   million_bench --write-demo=DIR [--calls=N]   writes DIR/answered_list.json and exits
// The start-up figure (first frame with a big demo folder against the bare window) is
// bench/startup.sh's, which runs the program itself.
#include <string.h>  // memmem

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/reports/report_run.h"
#include "call_replies.h"
#include "model/report_builders.h"
#include "model/table_layout.h"
#include "model/view_search.h"

namespace {
using namespace bench_replies;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The rows holding `needle`, counted the way the search goes: memmem from where the last
// hit's row ends.
std::size_t memmem_rows(const RowTexts& t, std::string_view needle) {
  const char* base = t.buffer.data();
  const std::size_t size = t.buffer.size();
  std::size_t pos = 0, row = 0, found = 0;
  while (pos < size) {
    const void* hit = memmem(base + pos, size - pos, needle.data(), needle.size());
    if (!hit) break;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
    row = static_cast<std::size_t>(std::upper_bound(t.starts.begin() + static_cast<std::ptrdiff_t>(row), t.starts.end(), at) -
                                   t.starts.begin());
    ++found;
    pos = t.starts[row];
  }
  return found;
}

struct Figure {
  std::string figure;
  std::vector<double> value, floor;  // per call count
  std::string unit;
};

struct BigPage {
  std::shared_ptr<const CompactJson> reply;
  PreparedView prepared;
};

BigPage make_page(const std::string& text, Page page) {
  BigPage p;
  p.reply = share_reply(compact_json_or_null(text));
  p.prepared = prepare_view(page, *p.reply, true, TrafficGrouping::Hour);
  return p;
}

// A report state showing `p` as made (the interface thread's view of it).
void show(ReportState& r, const BigPage& p, Page page) {
  r.loaded_report = LoadedReport{p.reply, page, "", Json::object()};
  r.search_text.clear();
  PreparedView copy;
  copy.view = p.prepared.view;
  copy.index = index_view(copy.view);
  adopt_report_view(r, std::move(copy));
  settle_view_jobs(r);
}

// The interface thread's share of a job: `act` (posting it), then the polls until its
// result is taken over; the longer of the two, and the time until the result was shown.
struct FrameCost {
  double frame_ms = 0;
  double shown_ms = 0;
};
FrameCost interface_cost(ReportState& r, const std::function<void()>& act) {
  const auto t0 = Clock::now();
  act();
  double longest = ms_since(t0);
  while (view_busy(r)) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    const auto t1 = Clock::now();
    poll_view_jobs(r);
    longest = std::max(longest, ms_since(t1));
  }
  return FrameCost{longest, ms_since(t0)};
}

struct Needle {
  const char* typed;  // as typed (the search lowers it)
  const char* what;
};
// A name in one row in ten, a word of most rows, a number prefix of every row, and short
// digit needles that hit early in almost every row: the worst.
const Needle kNeedles[] = {{"ΖΑΧΑΡΊΟΥ", "name"}, {"παπαδ", "word"}, {"2101", "digits"}, {"2", "one digit"},
                           {"0", "one digit"},     {"20", "two digits"}, {"zzzz", "nothing"}};

void print_table(const std::vector<int>& calls, const std::vector<Figure>& rows) {
  std::printf("\n| figure |");
  for (int n : calls) std::printf(" %d calls | floor | ratio |", n);
  std::printf("\n|---|");
  for (std::size_t i = 0; i < calls.size(); ++i) std::printf("---|---|---|");
  std::printf("\n");
  for (const Figure& r : rows) {
    std::printf("| %s (%s) |", r.figure.c_str(), r.unit.c_str());
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const double v = r.value[i], f = r.floor[i];
      if (f > 0)
        std::printf(" %.2f | %.2f | %.2f× |", v, f, v / f);
      else
        std::printf(" %.2f | – | – |", v);
    }
    std::printf("\n");
  }
  std::fflush(stdout);
}

std::vector<int> parse_calls(const char* s) {
  std::vector<int> out;
  while (*s) {
    char* end = nullptr;
    out.push_back(static_cast<int>(std::strtol(s, &end, 10)));
    s = *end == ',' ? end + 1 : end;
    if (end == s && *s) break;
  }
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<int> calls{100000, 1000000};
  int runs = 5;
  const char* write_dir = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--calls=", 8) == 0) calls = parse_calls(argv[i] + 8);
    else if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::max(1, std::atoi(argv[i] + 7));
    else if (std::strncmp(argv[i], "--write-demo=", 13) == 0) write_dir = argv[i] + 13;
  }
  if (write_dir) {
    std::ofstream out(std::string(write_dir) + "/answered_list.json", std::ios::binary);
    out << answered_reply(calls.back());
    return out ? 0 : 1;
  }
  constexpr double kFrame = 1000.0 / 60;
  Figure worst{"search keystroke, worst needle (worker)", {}, {}, "ms"};
  Figure typical{"search keystroke, a name (worker)", {}, {}, "ms"};
  Figure sort_text{"header sort, caller column, first click (worker)", {}, {}, "ms"};
  Figure sort_again{"header sort, caller column, again (worker)", {}, {}, "ms"};
  Figure sort_time{"header sort, time column, first click (worker)", {}, {}, "ms"};
  Figure f_search{"frame applying a keystroke (interface)", {}, {}, "ms"};
  Figure f_clear{"frame applying a cleared search (interface)", {}, {}, "ms"};
  Figure f_sort{"frame applying a header sort (interface)", {}, {}, "ms"};
  Figure f_option{"frame applying an option change, unanswered callers (interface)", {}, {}, "ms"};
  Figure f_reply{"frame applying a new reply (interface)", {}, {}, "ms"};
  Figure f_reply_search{"frame applying a new reply with a search typed (interface)", {}, {}, "ms"};
  Figure option_shown{"option change to its page shown, unanswered callers (worker)", {}, {}, "ms"};

  for (int n : calls) {
    std::fprintf(stderr, "%d calls: making the replies and pages...\n", n);
    const BigPage list = make_page(answered_reply(n), Page::AnsweredList);
    const BigPage callers = make_page(unanswered_reply(n), Page::UnansweredCallers);
    const TableSearchIndex& ts = list.prepared.index.tables.at(0);

    // Keystrokes on the worker's own state, every one a search of every row.
    double worst_ratio = 0, worst_ms = 0, worst_floor = 0;
    for (const Needle& nd : kNeedles) {
      ViewState state = initial_view_state(list.prepared.index);
      std::vector<double> ours, floors;
      const std::string needle = search_needle(RowSearch::AnyCell, nd.typed);
      std::size_t found = 0;
      for (int i = 0; i < runs; ++i) {
        search_patch(list.prepared.index, state, "\x7f");  // a needle no row holds: the next one scans all
        auto t0 = Clock::now();
        ViewPatch p = search_patch(list.prepared.index, state, nd.typed);
        ours.push_back(ms_since(t0));
        t0 = Clock::now();
        found = memmem_rows(ts.texts, needle);
        floors.push_back(ms_since(t0));
        if (found != p.tables[0].selection.size()) std::fprintf(stderr, "rows differ for %s\n", nd.typed);
      }
      const double o = median(ours), f = median(floors);
      std::fprintf(stderr, "  needle %-10s (%s): %8.2f ms, memmem %8.2f ms, %zu rows\n", nd.typed, nd.what, o, f,
                   found);
      if (nd.what == std::string_view("name")) {
        typical.value.push_back(o);
        typical.floor.push_back(f);
      }
      if (o / f > worst_ratio) {
        worst_ratio = o / f;
        worst_ms = o;
        worst_floor = f;
      }
    }
    worst.value.push_back(worst_ms);
    worst.floor.push_back(worst_floor);

    // Header sorts on the worker: the caller column (text, 1M different numbers) and the
    // time column, each with its keys worked out on the first click.
    {
      std::vector<double> first, again, time_first;
      for (int i = 0; i < runs; ++i) {
        ViewState state = initial_view_state(list.prepared.index);
        ViewSortKeys keys;
        auto t0 = Clock::now();
        sort_patch(list.prepared.index, state, keys, 0, 2);
        first.push_back(ms_since(t0));
        t0 = Clock::now();
        sort_patch(list.prepared.index, state, keys, 0, 2);
        again.push_back(ms_since(t0));
        t0 = Clock::now();
        sort_patch(list.prepared.index, state, keys, 0, 0);
        time_first.push_back(ms_since(t0));
      }
      sort_text.value.push_back(median(first));
      sort_again.value.push_back(median(again));
      sort_time.value.push_back(median(time_first));
      for (Figure* r : {&sort_text, &sort_again, &sort_time}) r->floor.push_back(250);
    }

    // The interface thread's part, through the report state and its view worker.
    {
      ReportState r;
      show(r, list, Page::AnsweredList);
      std::vector<double> s, c, so;
      for (int i = 0; i < runs; ++i) {
        s.push_back(interface_cost(r, [&] {
                      r.search_text = "2";
                      update_report_view(r);
                    }).frame_ms);
        so.push_back(interface_cost(r, [&] { apply_header_click(r, 0, 2); }).frame_ms);
        c.push_back(interface_cost(r, [&] {
                      r.search_text.clear();
                      update_report_view(r);
                    }).frame_ms);
      }
      f_search.value.push_back(median(s));
      f_clear.value.push_back(median(c));
      f_sort.value.push_back(median(so));
    }
    {
      ReportState r;
      show(r, callers, Page::UnansweredCallers);
      std::vector<double> frame, shown;
      for (int i = 0; i < std::min(runs, 3); ++i) {
        FrameCost cost = interface_cost(r, [&] {
          r.only_not_answered_later = !r.only_not_answered_later;
          update_report_view(r);
        });
        frame.push_back(cost.frame_ms);
        shown.push_back(cost.shown_ms);
      }
      f_option.value.push_back(median(frame));
      option_shown.value.push_back(median(shown));
      option_shown.floor.push_back(0);
    }
    for (bool searched : {false, true}) {
      std::vector<double> frame;
      for (int i = 0; i < std::min(runs, 3); ++i) {
        ReportState r;
        show(r, list, Page::AnsweredList);
        r.search_text = searched ? "2" : "";
        PreparedView copy;
        copy.view = list.prepared.view;
        copy.index = index_view(copy.view);
        // Arrives as the report worker sends it: the reply and its page made.
        r.loaded_report = LoadedReport{share_reply(CompactJson(*list.reply)), Page::AnsweredList, "", Json::object()};
        frame.push_back(interface_cost(r, [&] { adopt_report_view(r, std::move(copy)); }).frame_ms);
      }
      (searched ? f_reply_search : f_reply).value.push_back(median(frame));
    }
    for (Figure* r : {&f_search, &f_clear, &f_sort, &f_option, &f_reply, &f_reply_search}) r->floor.push_back(kFrame);
  }
  print_table(calls, {typical, worst, sort_text, sort_again, sort_time, f_search, f_clear, f_sort, f_option, f_reply,
                      f_reply_search, option_shown});
  return 0;
}
