/*
 * Runs the HTTP client against a real server on the loopback address and checks what comes back
 * through the event loop. A request is carried out as a job away from the loop, its result is
 * posted to the loop, and the callback runs when the test pumps it. The handle from request() must
 * be kept meanwhile, since dropping it cancels the request. The tests separate answers with an
 * error status from transfers that failed, which have isError set and status 0.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "LoopbackServer.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/HttpClient.h"

using namespace platform;
using net_test::pumpUntil;

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sends back what reached the server as JSON, so that the tests check the request as
        // received and not as it was built.
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json j = {{"method", req.method}, {"body", req.body}, {"token", req.get_header_value("X-Token")}};
            res.set_header("X-Reply", "yes");
            res.set_content(j.dump(), "application/json");
        };
        server.server.Get("/echo", echo);
        server.server.Post("/echo", echo);
        server.server.Put("/echo", echo);
        server.server.Delete("/echo", echo);
        server.server.Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            // The pattern's group holds the digits of the path: /status/404 answers with 404.
            res.status = std::stoi(req.matches[1]);
            res.set_content("status page", "text/plain");
        });
        auto redirect = [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/echo"); };
        server.server.Get("/redirect", redirect);
        server.server.Post("/redirect", redirect);
        server.server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // No answer is sent until hold() returns, which keeps a request in flight while a test
            // times it out, drops it or destroys its client.
            server.hold();
            res.set_content("late", "text/plain");
        });
        server.start();
    }

    // Turns the asynchronous call into a blocking one for the tests. The handle is a local, so the
    // request stays alive until the wait is over. If no answer comes, the expectation fails and an
    // empty response is returned, so the test can go on without reading an empty optional.
    HttpResponse requestAndWait(HttpRequest req) {
        std::optional<HttpResponse> got;
        auto handle = client.request(std::move(req), [&](const HttpResponse& r) { got = r; });
        EXPECT_TRUE(pumpUntil(loop, [&] { return got.has_value(); }));
        return got.value_or(HttpResponse{});
    }

    VirtualClock clock;
    EventLoop loop{clock};
    JobRunner runner{loop};
    net_test::LoopbackServer server;
    HttpClient client{runner};  // declared after the server: it goes first, before the server stops
};

TEST_F(HttpClientTest, EachMethodSendsItsHeadersAndBody) {
    struct Case {
        HttpMethod method;
        const char* name;
        std::string body;
    } cases[] = {
        {HttpMethod::Get, "GET", ""},
        {HttpMethod::Post, "POST", "{\"name\":\"L'Auberge\"}"},
        {HttpMethod::Put, "PUT", std::string(5000, 'p')},  // larger than curl's "Expect: 100-continue" threshold
        {HttpMethod::Delete, "DELETE", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpResponse res = requestAndWait(HttpRequest(c.method, server.url("/echo"), c.body)
                                              .withHeader("X-Token", "r:abc")
                                              .withHeader("Content-Type", "application/json"));
        // Fatal on purpose: the body is parsed as JSON below, and parsing the empty body of a
        // failed transfer would throw.
        ASSERT_FALSE(res.isError) << res.errorMessage;
        EXPECT_EQ(res.status, 200);
        EXPECT_TRUE(res.succeeded());
        // The server sent "X-Reply"; the lookup in lower case shows that the case of header names
        // does not matter.
        EXPECT_EQ(res.header("x-reply"), "yes");
        EXPECT_EQ(res.header("content-type"), "application/json");
        auto j = nlohmann::json::parse(res.body);
        EXPECT_EQ(j["method"], c.name);
        EXPECT_EQ(j["body"], c.body);
        EXPECT_EQ(j["token"], "r:abc");
    }
}

TEST_F(HttpClientTest, ErrorStatusesAreAnswersNotTransferFailures) {
    // A reply with 404 or 500 did arrive, so isError is false and the body is kept, but
    // succeeded() is false as well. Callers need both tests.
    for (int status : {404, 500}) {
        HttpResponse res = requestAndWait({HttpMethod::Get, server.url("/status/" + std::to_string(status))});
        EXPECT_FALSE(res.isError);
        EXPECT_EQ(res.status, status);
        EXPECT_FALSE(res.succeeded());
        EXPECT_EQ(res.body, "status page");
    }
}

TEST_F(HttpClientTest, RedirectsAreFollowedForGetOnlyAndWithALimit) {
    HttpResponse get = requestAndWait({HttpMethod::Get, server.url("/redirect")});
    EXPECT_EQ(get.status, 200);
    EXPECT_EQ(nlohmann::json::parse(get.body)["method"], "GET");

    // The redirect itself is handed back with its location, so the data is not sent on to another
    // address.
    HttpResponse post = requestAndWait({HttpMethod::Post, server.url("/redirect"), "data"});
    EXPECT_EQ(post.status, 302);
    EXPECT_EQ(post.header("location"), "/echo");

    // This path redirects to itself, so only the limit can end the transfer. The result is a
    // failure with status 0 and not the last 302.
    HttpResponse loopy = requestAndWait({HttpMethod::Get, server.url("/loop")});
    EXPECT_TRUE(loopy.isError);
    EXPECT_EQ(loopy.status, 0);
}

TEST(HttpRedirects, AnHttpsTransferIsNeverRedirectedToHttp) {
    struct Case {
        const char* url;
        std::string allowed;
    };
    // The scheme is matched without regard to case. "httpsx" only begins with the same letters and
    // has no "://", so it must not count as an https address.
    for (const auto& c : std::vector<Case>{{"https://content.example/db", "https"},
                                           {"HTTPS://content.example/db", "https"},
                                           {"http://content.example/db", "http,https"},
                                           {"httpsx", "http,https"}}) {
        EXPECT_EQ(redirectProtocolsFor(c.url), c.allowed) << c.url;
    }
}

TEST_F(HttpClientTest, RefusedConnectionsAndTimeoutsAreTransferFailures) {
    // A bound socket that never listens: connecting to it is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at zero, so the system picks a free one, and getsockname() reads it back
    // for the address below.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    // The socket stays open until the request has ended, so no other program can take the port and
    // answer in its place.
    HttpResponse refused =
        requestAndWait({HttpMethod::Get, "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/"});
    ::close(fd);
    EXPECT_TRUE(refused.isError);
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.errorMessage.empty());

    // The handler does not answer by itself, so the limit of 200 ms must be what ends this
    // transfer.
    HttpResponse timedOut = requestAndWait(HttpRequest(HttpMethod::Get, server.url("/slow")).withTimeoutMs(200));
    EXPECT_TRUE(timedOut.isError);
    EXPECT_EQ(timedOut.status, 0);
    EXPECT_NE(timedOut.errorMessage.find("timed out"), std::string::npos) << timedOut.errorMessage;
}

TEST_F(HttpClientTest, RefusedAddressesAndHeadersFailAsynchronously) {
    // The first two use schemes that the client does not accept. A line break in a header value
    // would start a second header line, and a space is not allowed in a header name.
    struct Case {
        const char* what;
        HttpRequest req;
    } cases[] = {
        {"file address", {HttpMethod::Get, "file:///etc/passwd"}},
        {"ftp address", {HttpMethod::Get, "ftp://127.0.0.1/x"}},
        {"header injection", HttpRequest(HttpMethod::Get, server.url("/echo")).withHeader("X-Token", "a\r\nX-Admin: 1")},
        {"bad header name", HttpRequest(HttpMethod::Get, server.url("/echo")).withHeader("X Token", "a")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<HttpResponse> got;
        auto handle = client.request(c.req, [&](const HttpResponse& r) { got = r; });
        EXPECT_FALSE(got.has_value());  // never from inside request()
        // Must be fatal, because the lines below read through the optional.
        ASSERT_TRUE(pumpUntil(loop, [&] { return got.has_value(); }));
        EXPECT_TRUE(got->isError);
        EXPECT_EQ(got->status, 0);
        EXPECT_FALSE(got->errorMessage.empty());
    }
}

TEST_F(HttpClientTest, DroppingTheHandleCancelsAndNothingIsDelivered) {
    int delivered = 0;
    {
        auto handle = client.request({HttpMethod::Get, server.url("/slow")}, [&](const HttpResponse&) { ++delivered; });
        // Makes sure that the request has reached the server; otherwise the drop might only cancel
        // a job that had not started.
        ASSERT_TRUE(server.waitUntilHolding());
    }  // dropped while the server is still thinking: the progress callback aborts the transfer
    // There is no callback to wait for, so the test waits until no work is left before it checks
    // the count.
    ASSERT_TRUE(pumpUntil(loop, [&] { return loop.workInFlight() == 0; }));
    EXPECT_EQ(delivered, 0);

    // A result already posted but not yet delivered is dropped too.
    auto handle = client.request({HttpMethod::Get, server.url("/echo")}, [&](const HttpResponse&) { ++delivered; });
    // Waits without running the loop, so that the result is posted but its callback has not been
    // called. The number of rounds is limited, so a missing result fails the test and does not
    // hang it.
    for (int i = 0; i < 200 && !loop.hasPosted(); ++i) loop.waitForPost(50);
    ASSERT_TRUE(loop.hasPosted());
    handle.cancel();
    ASSERT_TRUE(pumpUntil(loop, [&] { return loop.workInFlight() == 0; }));
    EXPECT_EQ(delivered, 0);
}

TEST_F(HttpClientTest, AClientDestroyedMidTransferDeliversNothing) {
    int delivered = 0;
    {
        // Uses the fixture's runner, which outlives this client, so the job can still come to its
        // end on the loop after the client is gone.
        HttpClient shortLived(runner);
        auto handle =
            shortLived.request({HttpMethod::Get, server.url("/slow")}, [&](const HttpResponse&) { ++delivered; });
        handle.detach();  // only the client's end can stop it now
        ASSERT_TRUE(server.waitUntilHolding());
    }
    ASSERT_TRUE(pumpUntil(loop, [&] { return loop.workInFlight() == 0; }));
    EXPECT_EQ(delivered, 0);
}
