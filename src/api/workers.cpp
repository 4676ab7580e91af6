// Stand-in until the connection layer lands: no request is made.
#include "api/workers.h"

// These bodies are empty: the arguments are released on return, no thread starts and no
// WorkerMessage is sent, so state a caller sets beforehand gets no answer from here.
void start_login(JobContext, std::string, std::string) {}
void start_logout(std::shared_ptr<ApiClient>) {}
void start_report_request(JobContext, Json, std::uint64_t, Page) {}
void start_report_pdf(JobContext, Json) {}
void start_call_details(JobContext, std::string) {}
void start_recording_download(JobContext, std::string) {}
void start_admin_get(JobContext, std::string) {}
void start_admin_post(JobContext, std::string, Json, std::vector<std::string>) {}
void start_live_poll(JobContext) {}
void start_live_action(JobContext, Json) {}
