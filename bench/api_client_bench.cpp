// Requests through one client against a local TLS server: sequential small GETs, the same
// with a new client each time (a handshake per request, for comparison), and 8 threads at
// once sharing one client. "handshakes" counts the TLS handshakes the server saw.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/net/tls_test_server.h"
#include "net/api_client.h"

namespace {
testsrv::Response small(const testsrv::Request&) { return testsrv::json(200, R"({"ok":true,"n":[1,2,3]})"); }

void BM_SequentialGets(benchmark::State& state) {
  testsrv::Server server(small);
  auto client = new_api_client(server.api_url(), {server.fingerprint()});
  for (auto _ : state) {
    auto r = get_json(*client, "/meta");
    if (!r.ok()) state.SkipWithError(r.error().text.c_str());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["handshakes"] = server.handshakes();
}
BENCHMARK(BM_SequentialGets)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_NewClientEachGet(benchmark::State& state) {
  testsrv::Server server(small);
  for (auto _ : state) {
    auto client = new_api_client(server.api_url(), {server.fingerprint()});
    auto r = get_json(*client, "/meta");
    if (!r.ok()) state.SkipWithError(r.error().text.c_str());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["handshakes"] = server.handshakes();
}
BENCHMARK(BM_NewClientEachGet)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);

std::unique_ptr<testsrv::Server> g_server;
std::shared_ptr<ApiClient> g_client;

void BM_ParallelGets(benchmark::State& state) {
  if (state.thread_index() == 0) {
    g_server = std::make_unique<testsrv::Server>(small);
    g_client = new_api_client(g_server->api_url(), {g_server->fingerprint()});
  }
  for (auto _ : state) {  // every thread starts once the set-up above is done
    auto r = get_json(*g_client, "/meta");
    if (!r.ok()) state.SkipWithError(r.error().text.c_str());
  }
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0) {
    state.counters["handshakes"] = g_server->handshakes();
    g_client.reset();
    g_server.reset();
  }
}
BENCHMARK(BM_ParallelGets)->Threads(8)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
