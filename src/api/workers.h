// Background request workers: each runs one request on its own detached thread, sends
// exactly one WorkerMessage (the logout worker none) and wakes the interface loop. When no
// thread can be made the message, an error, is sent at once instead.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/waker.h"
#include "api/worker_message.h"
#include "main/pages.h"
#include "model/json_read.h"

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
void start_report_request(JobContext ctx, Json body, std::uint64_t generation, Page page);
void start_report_pdf(JobContext ctx, Json body);
void start_call_details(JobContext ctx, std::string call_id);
void start_recording_download(JobContext ctx, std::string call_id);
void start_admin_get(JobContext ctx, std::string name);
void start_admin_post(JobContext ctx, std::string path, Json body, std::vector<std::string> reload);
void start_live_poll(JobContext ctx);
void start_live_action(JobContext ctx, Json body);

// Runs `body` on its own detached thread, sends the payload it returns and wakes the loop.
// Without a thread, or without a client when `needs_client`, `failed` is sent at once.
void start_worker(JobContext ctx, std::function<WorkerPayload(const JobContext&)> body,
                  std::function<WorkerPayload(ApiError)> failed, bool needs_client = true);

// Tests only: makes every start_* behave as if the system refused to create a thread.
void refuse_worker_threads_for_tests(bool refuse);
