// The server client against a real TLS server on 127.0.0.1: pinning, error mapping,
// headers and bodies, redirects, file replies and connection reuse.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "net/auth.h"
#include "net_helpers.h"

using nettest::client_for;
using testsrv::Response;
using testsrv::Server;

namespace {
Response ok_json(const testsrv::Request&) { return testsrv::json(200, R"({"ok":true})"); }

// A port on which nothing listens.
int closed_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0 from the empty braces, so bind lets the kernel pick a free one and
  // getsockname reads the choice back. Listen is not called, so a connection attempt there is
  // refused.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  // The kernel stores the port in network byte order; callers paste it into URLs as a decimal
  // number.
  return ntohs(a.sin_port);
}

// Takes its argument by value, so the caller's fingerprint keeps its own case for the later
// comparisons.
std::string lower_case(std::string s) {
  for (char& c : s) c = testsrv::lower(c);
  return s;
}
}  // namespace

TEST(Pinning, AcceptedPinsInAnyCase) {
  Server server(ok_json);
  std::string fp = server.fingerprint();
  struct Case {
    const char* name;
    std::vector<std::string> pins;
  };
  // The filler pin has the 95 characters of a real fingerprint, so it is passed over for its
  // content and not for its length. It comes first to show that the search goes on past a pin that
  // does not match.
  const Case cases[] = {
      {"upper case", {fp}},
      {"lower case", {lower_case(fp)}},
      {"after another pin", {std::string(95, 'A'), fp}},
  };
  for (const auto& c : cases) {
    auto client = client_for(server.api_url(), c.pins);
    auto r = get_json(*client, "/x");
    ASSERT_TRUE(r.ok()) << c.name << ": " << api_error_text(r.error());
    EXPECT_EQ(r.value(), Json::parse(R"({"ok":true})")) << c.name;
    // The verifier records what the server presented, not the pin that matched: with the
    // lower-case pin the recorded value is still in the server's own form.
    EXPECT_EQ(seen_fingerprint(*client->verifier), fp) << c.name;
  }
}

TEST(Pinning, RefusedServerGivesItsFingerprint) {
  Server server(ok_json);
  std::string fp = server.fingerprint();
  // Worked out from the PEM text instead of taken from the server's fingerprint(), so the error
  // text is checked against a second calculation.
  std::string expected = nettest::openssl_fingerprint(server.cert_pem());
  ASSERT_EQ(expected.size(), 95u);
  // std::erase changes the string in place, hence the copy; fp is still needed whole for the cases
  // with spaces.
  std::string no_colons = fp;
  std::erase(no_colons, ':');
  struct Case {
    const char* name;
    std::vector<std::string> pins;
  };
  // Only letter case is forgiven when pins are compared. Separators are not added and spaces are
  // not trimmed, and an empty list refuses the server instead of switching the check off.
  const Case cases[] = {
      {"no pins at all", {}},
      {"another certificate", {testsrv::Certificate::make().fingerprint()}},
      {"without separators", {no_colons}},
      {"with a trailing space", {fp + " "}},
      {"with a leading space", {" " + fp}},
  };
  for (const auto& c : cases) {
    auto client = client_for(server.api_url(), c.pins);
    auto r = get_json(*client, "/x");
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(r.error().kind, ApiErrorKind::UntrustedCert) << c.name << ": " << r.error().text;
    // The error's text is the bare fingerprint and the kind carries the meaning; api_error_text
    // puts the Greek label around it. Code that wants the value for pinning can therefore use the
    // text without parsing it.
    EXPECT_EQ(r.error().text, expected) << c.name;
    EXPECT_EQ(api_error_text(r.error()), "Άγνωστο πιστοποιητικό διακομιστή (" + expected + ")");
  }
  // A refused handshake never gets as far as a request.
  EXPECT_TRUE(server.requests().empty());
}

TEST(Pinning, ExpiredOrForeignCertificateAcceptedWhenPinned) {
  // One fault at a time: the first round has an expired certificate for localhost, the second a
  // current one for another host. Both must pass, because a matching pin decides in place of dates
  // and host names.
  for (bool expired : {true, false}) {
    Server server(ok_json, true, testsrv::Certificate::make(expired, expired ? "localhost" : "elsewhere.example"));
    auto r = get_json(*client_for(server), "/x");
    EXPECT_TRUE(r.ok()) << (expired ? "expired" : "other host") << ": " << (r.ok() ? "" : r.error().text);
  }
}

// A resumed TLS session would skip the certificate check: a server that switches to an
// unpinned certificate on the same port must be refused on the next connection.
TEST(Pinning, NewConnectionAfterCertificateChangeIsCheckedAgain) {
  Server server([](const testsrv::Request&) {
    auto r = testsrv::json(200, "{}");
    r.close = true;  // every request on a fresh connection
    return r;
  });
  auto client = client_for(server);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(get_json(*client, "/x").ok()) << i;
  // Three requests on closing connections make three handshakes. With none resumed, the server
  // presented its certificate in all three, which gives the verifier something to check.
  EXPECT_EQ(server.handshakes(), 3);
  EXPECT_EQ(server.resumed(), 0);

  auto other = testsrv::Certificate::make();
  // The same client lives on with its old pins and the port does not change, so the certificate is
  // the only difference the next request meets.
  server.swap_certificate(other);
  auto r = get_json(*client, "/x");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, ApiErrorKind::UntrustedCert);
  EXPECT_EQ(r.error().text, other.fingerprint());
}

TEST(Tls, VersionsSuitesAndGroupsInOrder) {
  Server server(ok_json);
  auto client = client_for(server);
  ASSERT_TRUE(get_json(*client, "/x").ok());
  auto n = server.negotiated();
  EXPECT_EQ(n.protocol, "TLSv1.3");
  EXPECT_EQ(n.cipher, "TLS_AES_256_GCM_SHA384");
  EXPECT_EQ(n.group, "X25519");

  // The first client may still hold its open TLS 1.3 connection, which a new limit would not
  // renegotiate. A fresh client has to shake hands under the limit.
  server.limit_tls(TLS1_2_VERSION);
  auto fresh = client_for(server);
  auto r = get_json(*fresh, "/x");
  ASSERT_TRUE(r.ok()) << r.error().text;
  n = server.negotiated();
  EXPECT_EQ(n.protocol, "TLSv1.2");
  // TLS 1.2 suite names include the key exchange and the signature type, so this one also depends
  // on the test certificate having an ECDSA key.
  EXPECT_EQ(n.cipher, "ECDHE-ECDSA-AES256-GCM-SHA384");
  EXPECT_EQ(n.group, "X25519");
}

TEST(Pinning, DescriptionNamesTheFields) {
  // No request is sent, so nothing has to answer at this address and the verifier has not yet seen
  // a certificate, hence "seen: none" below.
  auto client = new_api_client("https://127.0.0.1:1/orvanta-api", {"AA:BB"});
  std::string d = describe_pin_verifier(*client->verifier);
  EXPECT_NE(d.find("PinVerifier"), std::string::npos);
  EXPECT_NE(d.find("pins: [\"AA:BB\"]"), std::string::npos) << d;
  EXPECT_NE(d.find("seen: none"), std::string::npos) << d;
  EXPECT_NE(d.find("provider: OpenSSL"), std::string::npos) << d;
}

TEST(ErrorMapping, RepliesOfTheServer) {
  Server server([](const testsrv::Request& req) {
    const std::string& t = req.target;
    // Keeps what follows the last slash, so "/orvanta-api/e401" gives "e401" and the replies do
    // not depend on the base path.
    auto tail = t.substr(t.rfind('/') + 1);
    if (tail == "e401") return testsrv::json(401, R"({"error":"Η συνεδρία έληξε"})");
    if (tail == "e401bare") return testsrv::json(401, "");
    if (tail == "e401html") return Response{401, {{"Content-Type", "text/html"}}, "<html>no</html>"};
    if (tail == "e500") return testsrv::json(500, R"({"error":"βλάβη βάσης"})");
    if (tail == "e500empty") return testsrv::json(500, R"({"error":""})");
    if (tail == "e500num") return testsrv::json(500, R"({"error":5})");
    if (tail == "e403") return testsrv::json(403, R"({"detail":"x"})");
    if (tail == "e404") return Response{404, {{"Content-Type", "text/plain"}}, "not found"};
    if (tail == "empty") return testsrv::json(200, "");
    if (tail == "notjson") return Response{200, {}, "hello"};
    return testsrv::json(200, R"([1,"δύο",null])");
  });
  auto client = client_for(server);
  struct Case {
    const char* path;
    ApiErrorKind kind;
    const char* shown;  // the text form; a prefix for the JSON failures
    bool prefix;
  };
  // The server's own words are shown only when the body is JSON with a non-empty string under
  // "error". An empty string, a number, another key or a body of another type falls back to "HTTP"
  // and the status. A 401 has its own kind whatever its body, and a 200 whose body does not parse
  // counts as a network error.
  const Case cases[] = {
      {"/e401", ApiErrorKind::Unauthorized, "Η συνεδρία έληξε", false},
      {"/e401bare", ApiErrorKind::Unauthorized, "HTTP 401", false},
      {"/e401html", ApiErrorKind::Unauthorized, "HTTP 401", false},
      {"/e500", ApiErrorKind::ServerError, "βλάβη βάσης", false},
      {"/e500empty", ApiErrorKind::ServerError, "HTTP 500", false},
      {"/e500num", ApiErrorKind::ServerError, "HTTP 500", false},
      {"/e403", ApiErrorKind::ServerError, "HTTP 403", false},
      {"/e404", ApiErrorKind::ServerError, "HTTP 404", false},
      {"/empty", ApiErrorKind::NetworkError, "Σφάλμα δικτύου: Failed to read JSON: ", true},
      {"/notjson", ApiErrorKind::NetworkError, "Σφάλμα δικτύου: Failed to read JSON: ", true},
  };
  for (const auto& c : cases) {
    // GET and POST must map the same reply to the same error, so the whole table runs through
    // both.
    for (bool post : {false, true}) {
      auto r = post ? post_json(*client, c.path, Json::object()) : get_json(*client, c.path);
      ASSERT_FALSE(r.ok()) << c.path;
      EXPECT_EQ(r.error().kind, c.kind) << c.path;
      std::string shown = api_error_text(r.error());
      if (c.prefix)
        EXPECT_EQ(shown.rfind(c.shown, 0), 0u) << c.path << ": " << shown;
      else
        EXPECT_EQ(shown, c.shown) << c.path;
    }
  }
  // A good reply may be any JSON value: here an array comes back as it is, with its null and its
  // Greek text.
  auto fine = get_json(*client, "/fine");
  ASSERT_TRUE(fine.ok());
  EXPECT_EQ(fine.value(), Json::parse(R"([1,"δύο",null])"));
}

TEST(ErrorMapping, TransportFailures) {
  // Nothing listens on the port.
  {
    // The pin list can stay empty because the connection fails before any certificate is
    // presented.
    auto client = client_for("https://127.0.0.1:" + std::to_string(closed_port()) + "/orvanta-api", {});
    auto r = get_json(*client, "/meta");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, ApiErrorKind::NetworkError);
    EXPECT_FALSE(r.error().text.empty());
    // The text must fit on one line, so a message with line breaks must not get through from the
    // transport layer.
    EXPECT_EQ(r.error().text.find('\n'), std::string::npos);
    EXPECT_EQ(api_error_text(r.error()).rfind("Σφάλμα δικτύου: ", 0), 0u);
  }
  // A server that accepts the request and never answers: the whole-request time-out ends it.
  {
    Server server([](const testsrv::Request&) { return Response{.hang = true}; });
    auto client = client_for(server.api_url(), {server.fingerprint()}, 600);
    auto start = std::chrono::steady_clock::now();
    auto r = get_json(*client, "/meta");
    auto took = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, ApiErrorKind::NetworkError) << r.error().text;
    // The bound is loose on purpose: the limit is 600 ms, and the rest is room for a slow machine.
    EXPECT_LT(took, std::chrono::seconds(3));
    // One request seen means that the timed-out call was not quietly sent again.
    EXPECT_EQ(server.requests().size(), 1u);
  }
  // A peer that takes the connection but never starts TLS: the connect time-out covers the
  // handshake.
  {
    // The kernel completes TCP connections for a listening socket even when accept is not called.
    // The client therefore connects, sends its TLS greeting and waits for an answer that does not
    // come.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 4);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    auto client = new_api_client("https://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/orvanta-api", {});
    client->connect_timeout_ms = 500;
    auto start = std::chrono::steady_clock::now();
    auto r = get_json(*client, "/meta");
    auto took = std::chrono::steady_clock::now() - start;
    ::close(fd);
    // The socket is closed before this line because a failed ASSERT returns from the test at once
    // and would skip the close.
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, ApiErrorKind::NetworkError) << r.error().text;
    EXPECT_LT(took, std::chrono::seconds(3));
  }
}

TEST(Requests, UrlHeadersAndBodies) {
  Server server([](const testsrv::Request& req) {
    if (req.target.ends_with("/login")) return testsrv::json(200, R"({"token":"tok-1","name":"Μαρία Π."})");
    return testsrv::json(200, "{}");
  });
  // The extra slashes must be trimmed from the base address; otherwise joining it with "/meta"
  // would give "/orvanta-api////meta".
  auto client = client_for(server.api_url() + "///", {server.fingerprint()});
  EXPECT_EQ(client->base_url, server.api_url());

  ASSERT_TRUE(get_json(*client, "/meta").ok());
  // The spaces around the password belong to it and must reach the server untouched, as the body
  // of request 1 shows below.
  auto name = login(*client, "μαρία", " s3cret ");
  ASSERT_TRUE(name.ok());
  EXPECT_EQ(name.value(), "Μαρία Π.");
  ASSERT_TRUE(post_json(*client, "/report", Json::parse(R"({"type":"summary","from":"2024-01-01","agents":["101"]})")).ok());
  ASSERT_TRUE(login(*client, "b", "").ok());  // a second login while a token is held
  logout(*client);
  ASSERT_TRUE(get_json(*client, "/meta").ok());

  // Text that is not UTF-8 (from a reply, say) is sent replaced, not thrown on.
  Json odd = Json::object();
  // The byte FF cannot occur in UTF-8. It goes out as the replacement character U+FFFD, bytes EF
  // BF BD, and the "a" before it is kept.
  odd["name"] = std::string("a\xFF");
  ASSERT_TRUE(post_json(*client, "/users/save", odd).ok());

  // By index: 0 meta, 1 login, 2 report, 3 second login, 4 logout, 5 meta, 6 users/save. A call
  // added above shifts the numbers used below.
  auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 7u);
  EXPECT_EQ(reqs[6].body, "{\"name\":\"a\xEF\xBF\xBD\"}");
  EXPECT_EQ(reqs[0].method, "GET");
  EXPECT_EQ(reqs[0].target, "/orvanta-api/meta");
  EXPECT_FALSE(reqs[0].header("Authorization"));

  EXPECT_EQ(reqs[1].method, "POST");
  EXPECT_EQ(reqs[1].target, "/orvanta-api/login");
  EXPECT_EQ(reqs[1].body, R"({"password":" s3cret ","username":"μαρία"})");
  EXPECT_EQ(reqs[1].header("Content-Type").value_or(""), "application/json");
  EXPECT_FALSE(reqs[1].header("Authorization"));

  EXPECT_EQ(reqs[2].target, "/orvanta-api/report");
  // The keys come out in alphabetical order, not in the order they were written above, so the
  // exact text can be compared.
  EXPECT_EQ(reqs[2].body, R"({"agents":["101"],"from":"2024-01-01","type":"summary"})");
  EXPECT_EQ(reqs[2].header("Authorization").value_or(""), "Bearer tok-1");

  EXPECT_EQ(reqs[3].body, R"({"password":"","username":"b"})");
  // A login leaves the held token out, even though the report just before it carried one.
  EXPECT_FALSE(reqs[3].header("Authorization"));

  EXPECT_EQ(reqs[4].target, "/orvanta-api/logout");
  // The second login was answered with the same token, so logout still has "tok-1" to send. The
  // header must go out before the token is dropped.
  EXPECT_EQ(reqs[4].header("Authorization").value_or(""), "Bearer tok-1");
  EXPECT_EQ(reqs[4].body, "");
  EXPECT_FALSE(reqs[4].header("Content-Type"));

  EXPECT_FALSE(reqs[5].header("Authorization"));
  EXPECT_EQ(bearer_token(*client), "");
}

TEST(Requests, LoginReplies) {
  std::string reply;
  // The handler reads reply through a reference when the request arrives. The loop sets it before
  // login and login waits for the answer, so the two do not overlap.
  Server server([&](const testsrv::Request& req) {
    if (req.target.ends_with("/login")) return reply == "401" ? testsrv::json(401, R"({"error":"Λάθος κωδικός"})")
                                                              : testsrv::json(200, reply);
    return testsrv::json(200, "{}");
  });
  struct Case {
    const char* reply;
    bool ok;
    const char* name_or_error;
    const char* token_after;  // the token held before is "old"
  };
  // After a 200 with valid JSON the old token is gone: a string replaces it, and a missing or
  // numeric one leaves it empty. A missing or non-string name falls back to the user name typed,
  // but an empty string is kept as sent. When login fails, "old" stays.
  const Case cases[] = {
      {R"({"token":"t","name":"Νίκος"})", true, "Νίκος", "t"},
      {R"({"name":"Νίκος"})", true, "Νίκος", ""},
      {R"({"token":7,"name":"Νίκος"})", true, "Νίκος", ""},
      {R"({"token":"t"})", true, "nikos", "t"},
      {R"({"token":"t","name":""})", true, "", "t"},
      {R"({"token":"t","name":3})", true, "nikos", "t"},
      {R"(["token","t"])", true, "nikos", ""},
      {"not json", false, "Σφάλμα δικτύου: Failed to read JSON: ", "old"},
      {"401", false, "Λάθος κωδικός", "old"},
  };
  for (const auto& c : cases) {
    reply = c.reply;
    // A new client for each case keeps the token of one case out of the next.
    auto client = client_for(server);
    set_bearer_token(*client, "old");
    auto r = login(*client, "nikos", "pw");
    ASSERT_EQ(r.ok(), c.ok) << c.reply;
    if (c.ok)
      EXPECT_EQ(r.value(), c.name_or_error) << c.reply;
    else
      EXPECT_EQ(api_error_text(r.error()).rfind(c.name_or_error, 0), 0u) << c.reply << ": " << api_error_text(r.error());
    EXPECT_EQ(bearer_token(*client), c.token_after) << c.reply;
  }
}

TEST(Requests, LogoutWithTheServerGone) {
  // Held by pointer so that the server can be destroyed in mid-test while the client lives on.
  auto server = std::make_unique<Server>([](const testsrv::Request&) { return testsrv::json(200, R"({"token":"t"})"); });
  auto client = client_for(*server);
  ASSERT_TRUE(login(*client, "u", "p").ok());
  ASSERT_EQ(bearer_token(*client), "t");
  server.reset();
  logout(*client);
  // The token is dropped even though the logout request could not be delivered.
  EXPECT_EQ(bearer_token(*client), "");
}

TEST(Requests, ProxyVariablesAreIgnored) {
  Server server(ok_json);
  // The proxy address leads to a closed port, so a client that obeyed any of these variables would
  // fail instead of reaching the server.
  std::string bogus = "http://127.0.0.1:" + std::to_string(closed_port());
  for (const char* var : {"https_proxy", "HTTPS_PROXY", "http_proxy", "ALL_PROXY", "all_proxy"}) ::setenv(var, bogus.c_str(), 1);
  auto r = get_json(*client_for(server), "/x");
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().text);
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(Requests, TenRequestsShareOneConnection) {
  Server server(ok_json);
  auto client = client_for(server);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(get_json(*client, "/x").ok()) << i;
  EXPECT_EQ(server.requests().size(), 10u);
  // The replies leave the connection open, so the client must reuse it: ten requests, one TCP
  // connection and one handshake.
  EXPECT_EQ(server.connections(), 1);
  EXPECT_EQ(server.handshakes(), 1);
}

TEST(Redirects, OnlyToHttpsWithoutTheBearerHeader) {
  Server plain([](const testsrv::Request&) { return testsrv::json(200, "{}"); }, false);
  int hops = 0;
  // The server's address is known only once it runs, so the handler captures this string by
  // reference and it is filled in before the first request.
  std::string self;
  Server server([&](const testsrv::Request& req) {
    const std::string& t = req.target;
    if (t.ends_with("/to-http")) return Response{302, {{"Location", plain.base() + "/orvanta-api/login"}}, ""};
    if (t.ends_with("/keep")) return Response{307, {{"Location", self + "/orvanta-api/target"}}, ""};
    if (t.ends_with("/found")) return Response{302, {{"Location", "/orvanta-api/target"}}, ""};
    if (t.ends_with("/loop")) {
      ++hops;
      return Response{302, {{"Location", "/orvanta-api/loop"}}, ""};
    }
    return testsrv::json(200, R"({"at":"target"})");
  });
  self = server.base();
  auto client = client_for(server);
  set_bearer_token(*client, "tok");

  // A login body must never travel in clear.
  auto r = post_json(*client, "/to-http", Json::parse(R"({"password":"p","username":"u"})"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, ApiErrorKind::NetworkError);
  // No connection at all, not merely no request: the client must turn the redirect down before it
  // contacts the plain server.
  EXPECT_EQ(plain.connections(), 0);

  // 307 keeps the method and the body; the bearer header stays behind.
  r = post_json(*client, "/keep", Json::parse(R"({"a":1})"));
  ASSERT_TRUE(r.ok()) << r.error().text;
  EXPECT_EQ(r.value(), Json::parse(R"({"at":"target"})"));
  // 302 after a POST asks again with GET.
  ASSERT_TRUE(post_json(*client, "/found", Json::parse(R"({"a":1})")).ok());

  // By index: 0 to-http, 1 keep, 2 its target, 3 found, 4 its target. The refused redirect adds
  // one entry, the two followed ones add two each.
  auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 5u);
  EXPECT_EQ(reqs[1].header("Authorization").value_or(""), "Bearer tok");
  EXPECT_EQ(reqs[2].method, "POST");
  EXPECT_EQ(reqs[2].target, "/orvanta-api/target");
  EXPECT_EQ(reqs[2].body, R"({"a":1})");
  // The header is left off even though the redirect leads back to the same server.
  EXPECT_FALSE(reqs[2].header("Authorization"));
  EXPECT_EQ(reqs[4].method, "GET");
  EXPECT_EQ(reqs[4].body, "");
  EXPECT_FALSE(reqs[4].header("Authorization"));

  // At most five redirects are followed.
  auto loop = get_json(*client, "/loop");
  ASSERT_FALSE(loop.ok());
  EXPECT_EQ(loop.error().kind, ApiErrorKind::NetworkError);
  // The first request plus five followed redirects make six; the sixth redirect answer is not
  // followed and ends in the error.
  EXPECT_EQ(hops, 6);
}

TEST(Downloads, NameSizeAndErrors) {
  Server server([](const testsrv::Request& req) {
    const std::string& t = req.target;
    if (t.ends_with("/named"))
      return Response{200, {{"content-disposition", "attachment; filename=\"x.pdf\"; filename*=UTF-8''%CE%B1%CE%B2.pdf"}}, "%PDF-1"};
    // The length is given because the data holds a zero byte; without it the string would end
    // after "RIFF".
    if (t.ends_with("/plain")) return Response{200, {}, std::string("RIFF\0\1", 6)};
    if (t.ends_with("/limit")) return Response{200, {}, std::string(kMaxDownloadBytes, 'x')};
    if (t.ends_with("/huge")) return Response{200, {}, std::string(60'000'000, 'x')};
    return testsrv::json(500, R"({"error":"δεν υπάρχει ηχογράφηση"})");
  });
  // The large bodies below need more time than the small replies of the other tests, hence the
  // longer time-out.
  auto client = client_for(server.api_url(), {server.fingerprint()}, 20000);

  auto named = post_json_download(*client, "/named", Json::object());
  ASSERT_TRUE(named.ok());
  // The encoded filename* wins over the plain filename "x.pdf", and %CE%B1%CE%B2 decodes as UTF-8
  // to "αβ". The header name is in lower case here and must still be found.
  EXPECT_EQ(named.value().name, "αβ.pdf");
  EXPECT_EQ(std::string(named.value().bytes.begin(), named.value().bytes.end()), "%PDF-1");

  auto plain = get_download(*client, "/plain");
  ASSERT_TRUE(plain.ok());
  // Without a Content-Disposition header the name falls back to this default.
  EXPECT_EQ(plain.value().name, "report.pdf");
  EXPECT_EQ(plain.value().bytes.size(), 6u);

  auto limit = get_download(*client, "/limit");
  ASSERT_TRUE(limit.ok());
  // The limit is inclusive: a body of exactly this size arrives whole.
  EXPECT_EQ(limit.value().bytes.size(), kMaxDownloadBytes);

  // Never a silently cut file.
  auto huge = get_download(*client, "/huge");
  ASSERT_FALSE(huge.ok());
  EXPECT_EQ(huge.error().kind, ApiErrorKind::NetworkError);
  EXPECT_NE(huge.error().text.find("50000000"), std::string::npos) << huge.error().text;

  // This path matches none of the handler's cases and gets the 500. A download maps it like any
  // other call, so the JSON error becomes the text and not the contents of a file.
  auto failed = get_download(*client, "/missing");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().kind, ApiErrorKind::ServerError);
  EXPECT_EQ(failed.error().text, "δεν υπάρχει ηχογράφηση");
}
