// The request workers. Each job is moved onto its own detached thread, makes its request on
// the shared client, sends one message tagged with the job's session and wakes the loop.
#include "net/workers.h"

#include <atomic>
#include <functional>

#include "base/detached_thread.h"
#include "net/api_client.h"
#include "net/auth.h"

namespace {
// Atomic because the thread that sets it need not be the one starting a job.
std::atomic<bool> g_refuse_threads{false};

constexpr const char* kNoThread = "δεν ήταν δυνατή η εκκίνηση νήματος εργασίας";
constexpr const char* kNoClient = "δεν υπάρχει σύνδεση με διακομιστή";

// A job that could not start reports an ordinary network error inside its usual result type, so
// receivers need no separate path for it.
ApiError start_error(const char* text) { return ApiError{ApiErrorKind::NetworkError, text}; }

// The message is queued before the wake; a loop woken first could find nothing and go back to
// sleep.
void deliver(const JobContext& ctx, WorkerPayload payload) {
  ctx.sender.send(WorkerMessage{ctx.session, std::move(payload)});  // dropped when the app is gone
  ctx.waker.wake();
}

// False means `run` will not be executed, so the caller has to deal with the job itself.
bool start_detached(std::function<void()> run) {
  if (g_refuse_threads) return false;
  return start_detached_thread(std::move(run));
}

// Runs `body` with the job on a new thread. Without a thread, or without the client the job
// needs, the failure message goes out at once: nobody waits for an answer that never comes.
template <class Job, class Failed>
void launch(Job job_value, void (*body)(Job), Failed failed, bool needs_client = true) {
  // The job sits behind a shared pointer because std::function needs a copyable callable, and so
  // that it is still whole if the thread cannot start: the failure message is built from it. Once
  // a thread has started, this function must not touch the job, since the worker moves it away.
  auto job = std::make_shared<Job>(std::move(job_value));
  // Tested before any thread is made, because the worker functions below dereference `ctx.api`
  // without a check. The failure is then delivered from the calling thread.
  if (needs_client && !job->ctx.api) {
    deliver(job->ctx, failed(*job, start_error(kNoClient)));
    return;
  }
  if (!start_detached([job, body] { body(std::move(*job)); })) deliver(job->ctx, failed(*job, start_error(kNoThread)));
}

// The job structs own their inputs, since the start_* call has usually returned by the time the
// thread reads them.
struct LoginJob {
  JobContext ctx;
  std::string username, password;
};
struct ReportJob {
  JobContext ctx;
  Json body;
  std::uint64_t generation;
  ReportPrepare prepare;
};
struct BodyJob {
  JobContext ctx;
  Json body;
};
// Shared by call details, recordings and administration reads. Only the last uses `seq`; for the
// others it stays 0.
struct IdJob {
  JobContext ctx;
  std::string id;  // call id or resource name
  std::uint64_t seq = 0;
};
// `kind`, `reload` and `seq` play no part in the request; they are carried along and returned with
// the answer.
struct AdminPostJob {
  JobContext ctx;
  AdminWriteKind kind;
  std::string path;
  Json body;
  std::vector<std::string> reload;
  std::uint64_t seq = 0;
};
struct LiveJob {
  JobContext ctx;
};
// launch takes a plain function pointer, which cannot capture anything, so the caller's two
// functions travel inside the job and generic_thread calls `body` from there.
struct GenericJob {
  JobContext ctx;
  std::function<WorkerPayload(const JobContext&)> body;
  std::function<WorkerPayload(ApiError)> failed;
};

// The steps run in order and the first error ends the sequence, so a login that succeeds but whose
// "/meta" or "/me" read fails is reported as failed.
Result<LoginOk> login_sequence(ApiClient& api, const std::string& username, const std::string& password) {
  auto name = login(api, username, password);
  if (!name) return name.error();
  auto meta = get_json(api, "/meta");
  if (!meta) return meta.error();
  auto me = get_json(api, "/me");
  if (!me) return me.error();
  // A description that is not an object (null included) reads as an empty one.
  Json described = meta.value().is_object() ? std::move(meta.value()) : Json::object();
  // With meta {"a":1} and me {"b":2} the result is {"a":1,"me":{"b":2}}; a "me" already in the
  // description is replaced.
  described["me"] = std::move(me.value());
  return LoginOk{std::move(name.value()), std::move(described)};
}

void login_thread(LoginJob job) { deliver(job.ctx, LoginDone{login_sequence(*job.ctx.api, job.username, job.password)}); }

// Holds its own reference, so the client lives until the call ends even if the caller has dropped
// it.
void logout_thread(std::shared_ptr<ApiClient> api) { logout(*api); }

void report_request_thread(ReportJob job) {
  // The generation is filled in before the outcome is known, so a failed report can be matched to
  // its run too.
  ReportDone done{post_json_compact(*job.ctx.api, "/report", job.body), job.generation};
  if (done.result && job.prepare) {
    try {
      // Runs on this worker thread and only for a successful reply, so `prepare` must not rely on
      // being on the interface thread. Whatever it throws is stopped here and the reply itself is
      // still delivered.
      done.prepared = job.prepare(done.result.value());
    } catch (...) {
      done.prepared.reset();  // the requester makes it itself
    }
  }
  deliver(job.ctx, std::move(done));
}

void report_pdf_thread(BodyJob job) { deliver(job.ctx, PdfDone{post_json_download(*job.ctx.api, "/report/pdf", job.body)}); }

void call_details_thread(IdJob job) {
  // The request must come before the delivery, which moves the id out of the job. The id goes back
  // with the answer to show which call it belongs to.
  auto reply = get_json(*job.ctx.api, "/call/" + encode_path_segment(job.id));
  deliver(job.ctx, CallDetailDone{std::move(job.id), std::move(reply)});
}

void recording_download_thread(IdJob job) {
  auto file = get_download(*job.ctx.api, "/recording/" + encode_path_segment(job.id));
  deliver(job.ctx, RecordingDone{std::move(job.id), std::move(file)});
}

void admin_get_thread(IdJob job) {
  // Built by appending: GCC 12 at -O3 reports a false -Wrestrict on "literal" + string.
  std::string path = "/";
  // The name is encoded as a single segment, so it forms the whole path below the root.
  path += encode_path_segment(job.id);
  auto reply = get_json(*job.ctx.api, path);
  deliver(job.ctx, AdminLoaded{std::move(job.id), std::move(reply), job.seq});
}

void admin_post_thread(AdminPostJob job) {
  // Reads the path and body before the next statement moves the path into the answer.
  auto reply = post_json(*job.ctx.api, job.path, job.body);
  deliver(job.ctx, AdminSaved{std::move(reply), job.kind, std::move(job.path), std::move(job.reload), job.seq});
}

void live_poll_thread(LiveJob job) { deliver(job.ctx, LiveLoaded{get_json(*job.ctx.api, "/live")}); }

void live_action_thread(BodyJob job) { deliver(job.ctx, LiveActionDone{post_json(*job.ctx.api, "/live/action", job.body)}); }

// `body` gets the context, client included, and the payload it returns is sent under the same
// session.
void generic_thread(GenericJob job) { deliver(job.ctx, job.body(job.ctx)); }
}  // namespace

void start_login(JobContext ctx, std::string username, std::string password) {
  launch(LoginJob{std::move(ctx), std::move(username), std::move(password)}, login_thread,
         [](const LoginJob&, ApiError e) -> WorkerPayload { return LoginDone{std::move(e)}; });
}

// Does not go through launch: a logout has no context and sends no message. Without a client there
// is no session to end.
void start_logout(std::shared_ptr<ApiClient> api) {
  if (!api) return;
  // Without a thread the server is not told, but the session is forgotten all the same.
  if (!start_detached([api] { logout_thread(api); })) set_bearer_token(*api, std::string());
}

// The failure function copies the generation from the job, so an error sent at once is matched
// like a late one.
void start_report_request(JobContext ctx, Json body, std::uint64_t generation, ReportPrepare prepare) {
  launch(ReportJob{std::move(ctx), std::move(body), generation, std::move(prepare)}, report_request_thread,
         [](const ReportJob& j, ApiError e) -> WorkerPayload { return ReportDone{std::move(e), j.generation}; });
}

void start_report_pdf(JobContext ctx, Json body) {
  launch(BodyJob{std::move(ctx), std::move(body)}, report_pdf_thread,
         [](const BodyJob&, ApiError e) -> WorkerPayload { return PdfDone{std::move(e)}; });
}

// The failure function sees the job as const and so copies the id; the worker, which owns its job,
// moves it.
void start_call_details(JobContext ctx, std::string call_id) {
  launch(IdJob{std::move(ctx), std::move(call_id)}, call_details_thread,
         [](const IdJob& j, ApiError e) -> WorkerPayload { return CallDetailDone{j.id, std::move(e)}; });
}

void start_recording_download(JobContext ctx, std::string call_id) {
  launch(IdJob{std::move(ctx), std::move(call_id)}, recording_download_thread,
         [](const IdJob& j, ApiError e) -> WorkerPayload { return RecordingDone{j.id, std::move(e)}; });
}

void start_admin_get(JobContext ctx, std::string name, std::uint64_t seq) {
  launch(IdJob{std::move(ctx), std::move(name), seq}, admin_get_thread,
         [](const IdJob& j, ApiError e) -> WorkerPayload { return AdminLoaded{j.id, std::move(e), j.seq}; });
}

// A write that could not start still returns its kind, path, reload list and number, so the
// requester can handle it like one the server rejected.
void start_admin_post(JobContext ctx, AdminWriteKind kind, std::string path, Json body, std::vector<std::string> reload,
                      std::uint64_t seq) {
  launch(AdminPostJob{std::move(ctx), kind, std::move(path), std::move(body), std::move(reload), seq}, admin_post_thread,
         [](const AdminPostJob& j, ApiError e) -> WorkerPayload { return AdminSaved{std::move(e), j.kind, j.path, j.reload, j.seq}; });
}

void start_live_poll(JobContext ctx) {
  launch(LiveJob{std::move(ctx)}, live_poll_thread,
         [](const LiveJob&, ApiError e) -> WorkerPayload { return LiveLoaded{std::move(e)}; });
}

void start_live_action(JobContext ctx, Json body) {
  launch(BodyJob{std::move(ctx), std::move(body)}, live_action_thread,
         [](const BodyJob&, ApiError e) -> WorkerPayload { return LiveActionDone{std::move(e)}; });
}

// With `needs_client` false, `body` can be run with a null `ctx.api` and must allow for it. `body`
// runs on the new thread, while `failed` runs on the caller's thread before this function returns.
void start_worker(JobContext ctx, std::function<WorkerPayload(const JobContext&)> body,
                  std::function<WorkerPayload(ApiError)> failed, bool needs_client) {
  launch(GenericJob{std::move(ctx), std::move(body), std::move(failed)}, generic_thread,
         [](const GenericJob& j, ApiError e) { return j.failed(std::move(e)); }, needs_client);
}

// Affects jobs started after the call, logout included; threads already running carry on. It holds
// until called again with false.
void refuse_worker_threads_for_tests(bool refuse) { g_refuse_threads = refuse; }
