#pragma once
// HTTP GET requests through libcurl that never block the frame. Poll moves every transfer on as far as
// it can go without waiting and hands the finished ones to their callbacks; the client's owner calls it
// once a frame (a component's Update). A callback runs on the main thread during Poll, never inside Get
// and never in the frame its request was made, and not at all once its owner has died.
//
// Only http and https addresses are fetched, redirects included. A request that has not finished after
// its time-out fails, so a server that never answers cannot hold a request for good. The time-out
// counts the machine's monotonic time, never the frame clock: however fast or slow frames are stepped,
// a server gets its whole time-out to answer. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/signal/Lifetime.h"

namespace engine {

struct HttpResponse {
    std::string url;
    long status = 0;    // the HTTP status of the last answer; 0 when none came
    std::string body;   // the bytes received
    std::string error;  // empty on success; otherwise what failed, naming the address, for the log
    // A whole answer came with a status below 400.
    bool Succeeded() const { return error.empty(); }
};

struct HttpRequestOptions {
    double timeoutSeconds = 30;                   // monotonic seconds from the request to its whole answer
    std::size_t maxBodyBytes = 16 * 1024 * 1024;  // a longer body fails the request
    long maxRedirects = 8;
};

using HttpRequestId = std::uint64_t;

class HttpClient {
public:
    using Callback = OwnedFn<void(const HttpResponse&)>;

    HttpClient();
    // Ends every transfer still under way; their callbacks never run.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET of `url`; `done` gets the response, success or failure, during a later Poll. An
    // address that is not http or https fails there without reaching the network.
    HttpRequestId Get(std::string url, Callback done, HttpRequestOptions options = {});
    // Ends a request without its callback; false when it was not pending.
    bool Cancel(HttpRequestId id);
    // Requests whose callbacks have not run yet.
    std::size_t PendingCount() const;

    // Moves the transfers on, fails those past their time-out, and delivers the finished ones in the
    // order they were requested. A callback may start or cancel requests, but not destroy the client;
    // Poll called from inside one does nothing.
    void Poll();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
