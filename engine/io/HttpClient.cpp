/*
 * Runs GET requests on curl's multi interface, moved along by calls to Poll. Get only enters a
 * transfer in the table, running or already failed. Poll drops transfers whose callback has lost
 * its owner, lets curl work, applies the timeouts and hands finished transfers to their callbacks.
 * Failures take the same path as answers, as an error text in the response, so Get never runs a
 * callback itself.
 */
#include "engine/io/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

#include "engine/platform/UrlOpener.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

void InitCurlOnce() {
    // curl's global setup has to come before its other calls; all clients share this one flag.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Shared by all clients, so an id from one does not name a transfer of another.
std::atomic<HttpRequestId> nextId{1};

// The machine's monotonic clock: frames may run faster or slower than real time, or stall.
double MonotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}

}  // namespace

struct HttpClient::Impl {
    // curl holds raw pointers to the transfer, its error buffer and its body sink, so it must stay
    // at one address while easy is set. The table therefore owns it through a pointer.
    struct Transfer {
        HttpRequestId id = 0;
        Callback done;
        HttpRequestOptions options;
        double startedAt = 0;  // monotonic seconds
        std::uint64_t startedFrame = 0;
        CURL* easy = nullptr;
        bool finished = false;
        bool tooLarge = false;
        HttpResponse response;
        char curlError[CURL_ERROR_SIZE] = {};
    };

    CURLM* multi = nullptr;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers;  // by id: the order of the requests
    bool polling = false;

    // The easy handles have to leave the multi handle before that is cleaned up.
    ~Impl() {
        for (auto& [id, t] : transfers) Detach(*t);
        if (multi) curl_multi_cleanup(multi);
    }

    // Does nothing without a handle, so it also fits transfers that never started or have already
    // finished.
    void Detach(Transfer& t) {
        if (!t.easy) return;
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    // Ends the transfer but leaves it in the table, to be delivered like any other. Status and
    // body received so far stay in the response.
    void Fail(Transfer& t, const std::string& what) {
        Detach(t);
        t.finished = true;
        t.response.error = "GET " + t.response.url + " failed: " + what;
    }

    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
        auto& t = *static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        // The body never outgrows the limit, so the subtraction cannot wrap. With a limit of 100
        // and 90 bytes held, 10 more fit, while 16 are refused whole.
        if (bytes > t.options.maxBodyBytes - t.response.body.size()) {
            // Only noted here, since curl does not let a handle be removed from inside its own
            // callback; Complete turns it into the error.
            t.tooLarge = true;
            return 0;  // less than given: curl ends the transfer with a write error
        }
        t.response.body.append(data, bytes);
        return bytes;
    }

    bool Start(Transfer& t) {
        t.easy = curl_easy_init();
        if (!t.easy) return false;
        CURL* e = t.easy;
        bool ok = curl_easy_setopt(e, CURLOPT_URL, t.response.url.c_str()) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
        // Redirects have a protocol list of their own; without it the limit above would cover the
        // first address only.
        ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_MAXREDIRS, t.options.maxRedirects) == CURLE_OK;
        // Keeps curl from using signals, which would affect the whole process.
        ok = ok && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::Write) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, &t) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.curlError) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_PRIVATE, &t) == CURLE_OK;
        // Joins the multi handle last, with every option set. The failure path below therefore has
        // only the easy handle to free.
        ok = ok && curl_multi_add_handle(multi, e) == CURLM_OK;
        if (!ok) {
            curl_easy_cleanup(e);
            t.easy = nullptr;
        }
        return ok;
    }

    void Complete(Transfer& t, CURLcode code) {
        long status = 0;
        // Read before Fail or Detach frees the handle.
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        t.response.status = status;
        // Comes before the code test, because curl reports a refused body as a mere write error.
        if (t.tooLarge)
            Fail(t, "the answer is longer than " + std::to_string(t.options.maxBodyBytes) + " bytes");
        else if (code != CURLE_OK)
            Fail(t, t.curlError[0] ? std::string(t.curlError) : std::string(curl_easy_strerror(code)));
        else if (status >= 400)
            Fail(t, "HTTP status " + std::to_string(status));
        else {
            Detach(t);
            t.finished = true;
        }
    }

    void Advance() {
        bool active = false;
        // Finished transfers have no handle, so curl is left alone when nothing is running.
        for (auto& [id, t] : transfers) active = active || t->easy;
        if (active) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
                // Complete removes the handle, which invalidates msg; the result is passed by
                // value and msg is not touched again.
                if (t) Complete(*t, msg->data.result);
            }
        }
        // Timeouts are judged after curl has worked: with a limit of 10 s and a poll at 12 s, an
        // answer completed in this very poll still counts. A limit of 0 or less means none.
        const double now = MonotonicSeconds();
        for (auto& [id, t] : transfers) {
            if (t->finished || t->options.timeoutSeconds <= 0) continue;
            if (now - t->startedAt >= t->options.timeoutSeconds)
                Fail(*t, "no whole answer within " + Seconds(t->options.timeoutSeconds) + " s");
        }
    }

    // The first finished transfer that may be delivered now, taken out of the table.
    std::unique_ptr<Transfer> TakeDeliverable() {
        const std::uint64_t frame = Time::frameCount();
        for (auto it = transfers.begin(); it != transfers.end(); ++it) {
            // A request made in frame 50 is delivered in frame 51 at the earliest, even if it
            // failed at once. So a callback that keeps calling Get cannot hold Poll in its loop.
            // An unfinished transfer does not hold back later ones.
            if (!it->second->finished || it->second->startedFrame >= frame) continue;
            auto t = std::move(it->second);
            // Out of the table before its callback runs, so the callback may call Get or Cancel
            // freely; cancelling its own id gives false.
            transfers.erase(it);
            return t;
        }
        return nullptr;
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    InitCurlOnce();
    impl_->multi = curl_multi_init();
}

HttpClient::~HttpClient() = default;

HttpRequestId HttpClient::Get(std::string url, Callback done, HttpRequestOptions options) {
    auto t = std::make_unique<Impl::Transfer>();
    t->id = nextId++;
    t->done = std::move(done);
    t->options = options;
    t->startedAt = MonotonicSeconds();
    t->startedFrame = Time::frameCount();
    // Set before the checks below, since Fail and Start read the address from the response.
    t->response.url = std::move(url);
    if (!UrlOpener::IsWebAddress(t->response.url))
        impl_->Fail(*t, "only http and https addresses are fetched");
    else if (!impl_->multi || !impl_->Start(*t))
        impl_->Fail(*t, "the transfer could not be set up");
    const HttpRequestId id = t->id;
    impl_->transfers.emplace(id, std::move(t));
    return id;
}

// The callback will not run. False for an id that is unknown, already delivered or cancelled.
bool HttpClient::Cancel(HttpRequestId id) {
    auto it = impl_->transfers.find(id);
    if (it == impl_->transfers.end()) return false;
    impl_->Detach(*it->second);
    impl_->transfers.erase(it);
    return true;
}

std::size_t HttpClient::PendingCount() const {
    // Counts finished transfers still waiting for delivery too.
    return impl_->transfers.size();
}

void HttpClient::Poll() {
    auto& m = *impl_;
    // A callback that calls Poll returns here at once instead of delivering inside a delivery.
    if (m.polling) return;
    m.polling = true;
    struct Done {
        bool& polling;
        // Clears the flag on every way out, also when a callback throws; otherwise later polls
        // would do nothing.
        ~Done() { polling = false; }
    } done{m.polling};
    // Nobody waits for the answers of owners that died.
    for (auto it = m.transfers.begin(); it != m.transfers.end();) {
        if (it->second->done.Live()) {
            ++it;
            continue;
        }
        m.Detach(*it->second);
        it = m.transfers.erase(it);
    }
    m.Advance();
    while (auto t = m.TakeDeliverable()) t->done(t->response);
}

}  // namespace engine
