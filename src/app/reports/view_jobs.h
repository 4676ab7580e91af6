// The report view's work away from the interface thread: a page built of the kept reply
// (a new reply, another option), a search keystroke and a header sort run as jobs, one at a
// time and in order, on a worker that keeps the page's state between them. Each job sends
// one result: the page it worked on and a patch of what it shows; the interface thread
// takes over only the newest job's result, with a few swaps. A job that a later one makes
// pointless (an older keystroke, any job before a new page) is skipped.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/channel.h"
#include "base/compact_json.h"
#include "base/json_read.h"
#include "base/waker.h"
#include "model/pages.h"
#include "model/report_inputs.h"
#include "model/view_model.h"
#include "model/view_search.h"

// A page made of a reply with its options: its blocks and their index. The rows of the
// blocks never change once made; what is shown of them (selections, orders, widths, notes)
// changes on the interface thread only, through patches the worker works out.
struct KeptPage {
  std::vector<ViewBlock> view;
  ViewSearchIndex index;
  bool indexed = false;  // false: plain blocks, sorted in place (a view made by a test)
  std::shared_ptr<const CompactJson> reply;  // the reply it was made of
  Page page = Page::Dashboard;
  bool only_not_answered_later = true;
  TrafficGrouping grouping = TrafficGrouping::Hour;
};
// Shares a page; whoever lets go of it last, it is freed on a thread of its own.
std::shared_ptr<KeptPage> share_page(KeptPage page);

// The view on screen: the blocks of a kept page, or none. Reads like an optional list of
// blocks.
class ShownView {
 public:
  ShownView() = default;
  ShownView(std::vector<ViewBlock> blocks);  // NOLINT: plain blocks, as a test makes them
  explicit ShownView(std::shared_ptr<KeptPage> page) : page_(std::move(page)) {}
  ShownView(ShownView&&) noexcept = default;
  ShownView& operator=(ShownView&&) noexcept = default;
  ShownView(const ShownView&) = delete;
  ShownView& operator=(const ShownView&) = delete;

  explicit operator bool() const { return page_ != nullptr; }
  bool has_value() const { return page_ != nullptr; }
  std::vector<ViewBlock>& operator*() { return page_->view; }
  const std::vector<ViewBlock>& operator*() const { return page_->view; }
  std::vector<ViewBlock>* operator->() { return &page_->view; }
  const std::vector<ViewBlock>* operator->() const { return &page_->view; }
  void reset() { page_.reset(); }
  const std::shared_ptr<KeptPage>& page() const { return page_; }

 private:
  std::shared_ptr<KeptPage> page_;
};

namespace view_job {
// Builds the page of `reply` (or takes `made`, built with these options), then searches.
struct Build {
  std::shared_ptr<KeptPage> made;
  std::shared_ptr<const CompactJson> reply;
  Page page = Page::Dashboard;
  bool only_not_answered_later = true;
  TrafficGrouping grouping = TrafficGrouping::Hour;
  std::string search;  // trimmed
};
struct Search {
  std::string search;  // trimmed
};
struct Sort {
  std::size_t table = 0;
  std::size_t column = 0;
};
// The interface thread shows this page as it was made: the jobs after it go on from it.
struct Adopt {
  std::shared_ptr<KeptPage> page;
};
}  // namespace view_job
using ViewJob = std::variant<view_job::Build, view_job::Search, view_job::Sort, view_job::Adopt>;

struct ViewResult {
  std::uint64_t job = 0;
  std::shared_ptr<KeptPage> page;  // shown from now on
  ViewPatch patch;                 // applied to it
};

// What the worker keeps between jobs.
struct ViewWork {
  std::shared_ptr<KeptPage> page;
  ViewState state;
  ViewSortKeys keys;
};
// Runs one job; what it sends back (nothing for Adopt, or without a page).
std::optional<ViewResult> run_view_job(ViewWork& work, ViewJob job, std::uint64_t number);
// Whether a job is pointless when `later` is posted after it.
bool view_job_superseded(const ViewJob& job, const ViewJob& later);

// What the worker's page will be once every posted job has run.
struct ViewTarget {
  const CompactJson* reply = nullptr;
  Page page = Page::Dashboard;
  bool only_not_answered_later = true;
  TrafficGrouping grouping = TrafficGrouping::Hour;
  bool operator==(const ViewTarget&) const = default;
};

class ViewJobs {
 public:
  ViewJobs();
  ViewJobs(ViewJobs&&) noexcept = default;
  ViewJobs& operator=(ViewJobs&&) noexcept = default;

  void set_waker(Waker waker);
  // Posts a job for the worker; its number.
  std::uint64_t post(ViewJob job);
  // Posts that the interface thread shows `page` as made: nothing comes back, and every
  // result of an earlier job is stale.
  void adopt(std::shared_ptr<KeptPage> page);
  // Makes every result of an earlier job stale (the view was dropped).
  void forget();
  // The next result that arrived, if any (interface thread).
  std::optional<ViewResult> take();
  // Tests and tools: waits up to `limit` for a result.
  std::optional<ViewResult> wait_for(std::chrono::milliseconds limit);

  std::uint64_t posted() const { return posted_; }
  bool busy() const { return applied_ != posted_; }
  void settled(std::uint64_t job) {
    if (job == posted_) applied_ = job;
  }
  ViewTarget target;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
  Receiver<ViewResult> results_;
  std::uint64_t posted_ = 0;
  std::uint64_t applied_ = 0;
};
