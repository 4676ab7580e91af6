/*
 * Runs page builds, searches and sorts on a worker and hands results back through a channel. post
 * numbers and queues a job, starting a detached thread if none is running, and drain works through
 * the queue until it is empty, so one job at a time uses the kept work. The mutex guards the
 * queue, the running flag and the waker, but is not held while a job runs. The posted and applied
 * numbers decide which result still counts.
 */
#include "app/reports/view_jobs.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

#include "base/detached_thread.h"
#include "base/free_later.h"
#include "model/report_builders.h"

std::shared_ptr<KeptPage> share_page(KeptPage page) {
  return std::shared_ptr<KeptPage>(new KeptPage(std::move(page)),
                                   [](KeptPage* p) { free_in_background(std::unique_ptr<KeptPage>(p)); });
}

ShownView::ShownView(std::vector<ViewBlock> blocks) {
  KeptPage p;
  p.view = std::move(blocks);
  page_ = share_page(std::move(p));
}

namespace {
KeptPage build_page(const view_job::Build& b) {
  ReportInputs in;  // no search: the search only selects rows of this page
  in.only_not_answered_later = b.only_not_answered_later;
  in.grouping = b.grouping;
  KeptPage p;
  p.view = build_report_page(b.page, *b.reply, in);
  p.index = index_view(p.view);
  p.indexed = true;
  p.reply = b.reply;
  p.page = b.page;
  p.only_not_answered_later = b.only_not_answered_later;
  p.grouping = b.grouping;
  return p;
}

int job_rank(const ViewJob& j) {
  if (std::holds_alternative<view_job::Sort>(j)) return 0;
  if (std::holds_alternative<view_job::Search>(j)) return 1;
  return 2;
}
}  // namespace

// The floor of 1 means a Sort never supersedes anything, so two queued sorts both run. A later
// Search (1) drops a waiting Sort (0) or Search (1) but not a Build (2), whose page it needs.
bool view_job_superseded(const ViewJob& job, const ViewJob& later) {
  return job_rank(later) >= std::max(job_rank(job), 1);
}

std::optional<ViewResult> run_view_job(ViewWork& work, ViewJob job, std::uint64_t number) {
  if (auto* b = std::get_if<view_job::Build>(&job)) {
    std::shared_ptr<KeptPage> page = b->made;
    if (!page) {
      if (!b->reply) return ViewResult{number, nullptr, {}};
      page = share_page(build_page(*b));
    }
    // The new page's state must be in place before search_patch works on it; sort keys of the
    // previous page are dropped with it.
    work = ViewWork{page, initial_view_state(page->index), {}};
    return ViewResult{number, page, search_patch(page->index, work.state, b->search)};
  }
  if (auto* a = std::get_if<view_job::Adopt>(&job)) {
    work = ViewWork{a->page, a->page ? initial_view_state(a->page->index) : ViewState{}, {}};
    return std::nullopt;
  }
  if (!work.page) return ViewResult{number, nullptr, {}};
  if (auto* s = std::get_if<view_job::Search>(&job))
    return ViewResult{number, work.page, search_patch(work.page->index, work.state, s->search)};
  const auto& sort = std::get<view_job::Sort>(job);
  return ViewResult{number, work.page, sort_patch(work.page->index, work.state, work.keys, sort.table, sort.column)};
}

struct ViewJobs::Shared {
  std::mutex mutex;
  std::deque<std::pair<std::uint64_t, ViewJob>> queue;
  bool running = false;
  Waker waker;
  Sender<ViewResult> sender;
  ViewWork work;  // the running job's only
};

namespace {
// Runs the queued jobs in order until none is left, skipping those a later one supersedes.
void drain(const std::shared_ptr<ViewJobs::Shared>& s) {
  for (;;) {
    std::pair<std::uint64_t, ViewJob> job;
    std::vector<std::pair<std::uint64_t, ViewJob>> skipped;  // let go of here, not under the lock
    {
      std::lock_guard lock(s->mutex);
      // Only the front job is tested, against all those behind it: of Sort, Search, Search, the
      // first two are skipped and the last runs.
      while (s->queue.size() > 1) {
        bool superseded = false;
        for (std::size_t i = 1; i < s->queue.size() && !superseded; ++i)
          superseded = view_job_superseded(s->queue.front().second, s->queue[i].second);
        if (!superseded) break;
        skipped.push_back(std::move(s->queue.front()));
        s->queue.pop_front();
      }
      if (s->queue.empty()) {
        // Cleared under the same lock that found the queue empty; otherwise a job posted in
        // between would see a running worker and be left waiting.
        s->running = false;
        return;
      }
      job = std::move(s->queue.front());
      s->queue.pop_front();
    }
    skipped.clear();
    std::optional<ViewResult> result = run_view_job(s->work, std::move(job.second), job.first);
    if (!result) continue;
    Waker waker;
    {
      std::lock_guard lock(s->mutex);
      if (!s->queue.empty()) continue;  // a newer job waits: this result would only be dropped
      waker = s->waker;
    }
    s->sender.send(std::move(*result));
    // Woken only after the send, so the result is already there to take.
    waker.wake();
  }
}
}  // namespace

ViewJobs::ViewJobs() : shared_(std::make_shared<Shared>()) {
  auto [tx, rx] = make_channel<ViewResult>();
  shared_->sender = std::move(tx);
  results_ = std::move(rx);
}

void ViewJobs::set_waker(Waker waker) {
  std::lock_guard lock(shared_->mutex);
  shared_->waker = std::move(waker);
}

std::uint64_t ViewJobs::post(ViewJob job) {
  const std::uint64_t number = ++posted_;
  bool start = false;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->queue.emplace_back(number, std::move(job));
    start = !shared_->running;
    shared_->running = true;
  }
  // The thread holds its own reference to the shared state, which therefore outlives a ViewJobs
  // destroyed meanwhile.
  if (start && !start_detached_thread([s = shared_] { drain(s); })) drain(shared_);  // no thread: it runs here
  return number;
}

void ViewJobs::adopt(std::shared_ptr<KeptPage> page) {
  // Adopt sends no result that could settle it, so it counts as applied at once; otherwise busy
  // would stay true.
  applied_ = post(view_job::Adopt{std::move(page)});
}

void ViewJobs::forget() {
  // Uses up a number that no job has: with 7 posted, both become 8, so busy is false and a late
  // result 7 no longer matches in settled.
  applied_ = posted_ = posted_ + 1;
}

std::optional<ViewResult> ViewJobs::take() { return results_.try_recv(); }

std::optional<ViewResult> ViewJobs::wait_for(std::chrono::milliseconds limit) { return results_.recv_for(limit); }
