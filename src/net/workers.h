// Background request workers: each runs one request on its own detached thread, sends
// exactly one WorkerMessage (the logout worker none) and wakes the interface loop. When no
// thread can be made the message, an error, is sent at once instead.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/json_read.h"
#include "base/waker.h"
#include "net/worker_message.h"

class ApiClient;

// What every job but logout holds besides its own inputs.
struct JobContext {
  std::shared_ptr<ApiClient> api;
  ResultSender sender;
  Waker waker;
  std::uint64_t session = 0;
};

void start_login(JobContext ctx, std::string username, std::string password);
void start_logout(std::shared_ptr<ApiClient> api);
// `prepare`, when given, runs on the worker over a reply that arrived (the requester
// builds its page there, away from the interface thread); what it returns comes back in
// ReportDone::prepared.
using ReportPrepare = std::function<std::any(const CompactJson&)>;
void start_report_request(JobContext ctx, Json body, std::uint64_t generation, ReportPrepare prepare = {});
void start_report_pdf(JobContext ctx, Json body);
void start_call_details(JobContext ctx, std::string call_id);
void start_recording_download(JobContext ctx, std::string call_id);
void start_admin_get(JobContext ctx, std::string name, std::uint64_t seq = 0);
// `seq` comes back in the AdminSaved, so the requester can find what the write was for.
void start_admin_post(JobContext ctx, AdminWriteKind kind, std::string path, Json body, std::vector<std::string> reload,
                      std::uint64_t seq = 0);
void start_live_poll(JobContext ctx);
void start_live_action(JobContext ctx, Json body);

// A job of the application's own (the mail hand-over): `body` runs on its own detached
// thread, the payload it returns is sent and the loop woken. Without a thread, or without
// a client when `needs_client`, the payload `failed` makes of the error is sent at once.
void start_worker(JobContext ctx, std::function<WorkerPayload(const JobContext&)> body,
                  std::function<WorkerPayload(ApiError)> failed, bool needs_client = true);

// Tests only: makes every start_* behave as if the system refused to create a thread.
void refuse_worker_threads_for_tests(bool refuse);
