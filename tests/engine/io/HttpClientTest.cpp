/*
 * Sends requests through HttpClient to servers on this machine and checks what reaches the
 * callbacks, and when. Get only starts a request; its answer is handed over by a Poll in a later
 * frame, so the tests alternate Frame and Poll. Addresses that are not http or https fail without
 * a server, which gives several tests an answer that is certain to be due in the next frame.
 * SilentServer gives the opposite: a request that stays open until it times out or is ended.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/HttpClient.h"
#include "tests/support/LoopbackHttp.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;

namespace {

class HttpClientTest : public EngineTest {
protected:
    // Steps frames, polling the client in each, until `got` holds an answer; bounded at about 10 s.
    void FramesUntilAnswered(const std::optional<HttpResponse>& got) {
        for (int i = 0; i < 10000 && !got; ++i) {
            Frame();
            client.Poll();
            if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed ASSERT leaves just this helper, not the test that called it, so the caller has
        // to check got again before reading it.
        ASSERT_TRUE(got) << "no answer came";
    }
    // The callback writes through a reference, so got must live until the request is answered or
    // ended. The fixture is the owner.
    HttpClient::Callback Into(std::optional<HttpResponse>& got) {
        return {*this, [&got](const HttpResponse& r) { got = r; }};
    }

    HttpClient client;
};

TEST_F(HttpClientTest, AnswersReachTheCallbackWithStatusBodyAndError) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Running());
    // The length is given because the text holds a zero byte, at which a plain C string would end
    // after four bytes.
    const std::string bytes("\x89PNG\0\xff\r\n", 8);
    server.Serve("/bytes", 200, bytes);
    server.Serve("/missing", 404, "no such page", "text/plain");
    server.Serve("/broken", 500, "", "text/plain");
    server.server().Get("/moved",
                        [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/bytes"); });
    server.server().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/hostname");
    });
    server.Serve("/large", 200, std::string(2048, 'x'));

    struct Case {
        std::string url;
        HttpRequestOptions options;
        long status;
        std::string body;
        std::string error;  // a fragment of the error; empty for success
    };
    HttpRequestOptions small;
    small.maxBodyBytes = 1024;
    // An answer can fail and still carry a status: the refused redirect keeps its 302 and the body
    // over the limit its 200. Status 0 means that no answer came, as from the closed port.
    const std::vector<Case> cases = {
        {server.Url("/bytes"), {}, 200, bytes, ""},
        {server.Url("/moved"), {}, 200, bytes, ""},
        {server.Url("/missing"), {}, 404, "no such page", "HTTP status 404"},
        {server.Url("/broken"), {}, 500, "", "HTTP status 500"},
        {server.Url("/to-file"), {}, 302, "", "GET " + server.Url("/to-file") + " failed: "},
        {server.Url("/large"), small, 200, "", "longer than 1024 bytes"},
        {LoopbackUrl(ClosedLoopbackPort(), "/x"), {}, 0, "", "failed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<HttpResponse> got;
        client.Get(c.url, Into(got), c.options);
        FramesUntilAnswered(got);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->url, c.url);
        EXPECT_EQ(got->status, c.status);
        EXPECT_EQ(got->Succeeded(), c.error.empty()) << got->error;
        // An empty fragment is found in any text, so for the successes the line above is the real
        // check.
        EXPECT_NE(got->error.find(c.error), std::string::npos) << got->error;
        // The body is compared for successes and for error pages, which are delivered whole. It is
        // left open for a transfer that broke off.
        if (c.error.empty() || c.status >= 400) {
            EXPECT_EQ(got->body, c.body);
        }
    }
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(HttpClientTest, OnlyWebAddressesAreFetchedAndNothingArrivesInTheFrameOfTheRequest) {
    for (const std::string url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "127.0.0.1/x", ""}) {
        SCOPED_TRACE(url);
        std::optional<HttpResponse> got;
        client.Get(url, Into(got));
        // Even a request refused for its address alone waits for the next frame, so a caller never
        // gets its callback before Get has returned.
        client.Poll();
        EXPECT_FALSE(got) << "delivered in the frame of the request";
        Frame();
        client.Poll();
        ASSERT_TRUE(got);
        EXPECT_NE(got->error.find("only http and https addresses are fetched"), std::string::npos);
        EXPECT_EQ(got->status, 0);
    }
}

// The time-out is real time: frames stepped far faster (or slower) than the clock never shorten it.
TEST_F(HttpClientTest, AServerThatNeverAnswersFailsAfterTheTimeOutOfMonotonicTime) {
    SilentServer silent;
    ASSERT_TRUE(silent.Running());
    std::optional<HttpResponse> got;
    HttpRequestOptions options;
    options.timeoutSeconds = 0.25;
    const auto start = std::chrono::steady_clock::now();
    client.Get(silent.Url("/config"), Into(got), options);
    // A minute of frame time in no time at all: the request still waits.
    for (int i = 0; i < 60; ++i) {
        // Sixty frames of 1 s each are far beyond the 0.25 s allowed, but pass in much less real
        // time.
        Frame(1.0f);
        client.Poll();
    }
    EXPECT_FALSE(got) << "failed on frame time";
    EXPECT_EQ(client.PendingCount(), 1u);
    for (int i = 0; i < 5000 && !got; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // These frames carry no game time, so the clock alone can bring the failure about.
        Frame(0.0f);
        client.Poll();
    }
    ASSERT_TRUE(got);
    // The start was taken before Get, so the measured span cannot be shorter than the time-out.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_EQ(got->error, "GET " + silent.Url("/config") + " failed: no whole answer within 0.25 s");
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(HttpClientTest, CancelledRequestsAndDeadOwnersGetNoCallback) {
    SilentServer silent;
    ASSERT_TRUE(silent.Running());
    int calls = 0;
    auto owner = std::make_unique<Trackable>();
    client.Get(silent.Url("/a"), {*owner, [&calls](const HttpResponse&) { ++calls; }});
    // This request would fail and call back in the next frame, so calls staying 0 shows that the
    // cancel took effect.
    const HttpRequestId cancelled =
        client.Get("file:///x", {*this, [&calls](const HttpResponse&) { ++calls; }});
    std::optional<HttpResponse> kept;
    // This answer proves that the Poll below did deliver, and that the other two callbacks were
    // held back on purpose.
    client.Get("file:///y", Into(kept));
    EXPECT_TRUE(client.Cancel(cancelled));
    // Once cancelled, the id is no longer known, and a second cancel returns false.
    EXPECT_FALSE(client.Cancel(cancelled));
    owner.reset();
    Frame();
    client.Poll();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(kept);
    EXPECT_EQ(client.PendingCount(), 0u) << "the dead owner's transfer ended";
}

TEST_F(HttpClientTest, ACallbackMayStartTheNextRequest) {
    std::vector<std::string> got;
    HttpClient::Callback second{*this, [&got](const HttpResponse& r) { got.push_back(r.url); }};
    client.Get("file:///first", {*this, [&](const HttpResponse& r) {
                                     got.push_back(r.url);
                                     // Get is called here from inside Poll, so the client must
                                     // accept a new request while it is handing out answers.
                                     client.Get("file:///second", second);
                                 }});
    Frame();
    client.Poll();
    EXPECT_EQ(got, std::vector<std::string>{"file:///first"}) << "the new request waits for a later frame";
    Frame();
    client.Poll();
    EXPECT_EQ(got, (std::vector<std::string>{"file:///first", "file:///second"}));
}

TEST_F(HttpClientTest, DestroyingTheClientEndsItsTransfersWithoutCallbacks) {
    SilentServer silent;
    ASSERT_TRUE(silent.Running());
    int calls = 0;
    {
        HttpClient local;
        // This request is still open when the client is destroyed; the one below fails at once and
        // accounts for the single call.
        local.Get(silent.Url("/a"), {*this, [&calls](const HttpResponse&) { ++calls; }});
        local.Get("file:///b", {*this, [&calls](const HttpResponse&) { ++calls; }});
        Frame();
        local.Poll();
        EXPECT_EQ(calls, 1);
    }
    // A frame after the client's end gives a late callback the chance to show itself.
    Frame();
    EXPECT_EQ(calls, 1);
}

}  // namespace
