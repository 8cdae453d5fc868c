/*
 * Fetches configuration with libcurl on a worker thread and sorts each result into Ok, Throttled,
 * Invalid or Failed. StartFetch launches the thread, Fetch runs the request and passes a good body
 * to ParseAnswer, and the outcome goes to `done` on that thread. The destructor reaches a running
 * transfer through the atomic `stopping_`, which curl's progress callback polls. StartFetch joins
 * the previous worker, so `done` must not call it directly from that worker.
 */
#include "services/HttpConfigTransport.h"

#include <curl/curl.h>

#include <mutex>
#include <nlohmann/json.hpp>

namespace {

// Runs from the constructor, so global setup is finished before this transport's worker can create
// a handle; call_once covers several transports being built at the same time.
void GlobalCurlInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    std::string body;
    bool tooLarge = false;
    const std::atomic<bool>* stopping = nullptr;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Checked before appending, so the body never grows past the limit of 4 * 1024 * 1024 =
    // 4194304 bytes: exactly that many pass, one more aborts. The flag lets Fetch report the real
    // reason instead of curl's generic write error.
    if (t->body.size() + n > HttpConfigTransport::kMaxAnswerBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->stopping->load() ? 1 : 0;  // non-zero aborts
}

ConfigFetchOutcome Failed(std::string detail) {
    ConfigFetchOutcome o;
    o.kind = ConfigFetchOutcome::Kind::Failed;
    o.detail = std::move(detail);
    return o;
}

}  // namespace

HttpConfigTransport::HttpConfigTransport(std::string endpoint) : endpoint_(std::move(endpoint)) { GlobalCurlInit(); }

HttpConfigTransport::~HttpConfigTransport() {
    // Set before the join; otherwise the join would last until the request finished or timed out
    // by itself.
    stopping_ = true;
    if (worker_.joinable()) worker_.join();
}

void HttpConfigTransport::StartFetch(std::chrono::milliseconds timeout, Done done) {
    if (endpoint_.empty()) {
        // Here `done` runs on the caller's thread, before StartFetch returns.
        done(Failed("no endpoint configured"));
        return;
    }
    // The previous fetch has called its `done` already; its thread is ending.
    if (worker_.joinable()) worker_.join();
    worker_ = std::thread([this, timeout, done = std::move(done)] { done(Fetch(timeout)); });
}

ConfigFetchOutcome HttpConfigTransport::Fetch(std::chrono::milliseconds timeout) {
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return Failed("could not start a request");
    Transfer t;
    t.stopping = &stopping_;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, endpoint_.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 3L);
    // Keeps curl from using signals for timeouts, which is unsuitable on a worker thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // curl reads 0 as no time limit.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    // Progress callbacks are off by default; without this line OnProgress would never run and the
    // destructor could not abort a transfer.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "stuntyard/" STUNTYARD_VERSION);

    CURLcode rc = curl_easy_perform(c);
    // The two flags are tested before `rc`, because an abort through either callback also surfaces
    // as a curl error and would hide its cause.
    if (stopping_) return Failed("stopped");
    if (t.tooLarge) return Failed("answer larger than " + std::to_string(kMaxAnswerBytes) + " bytes");
    if (rc == CURLE_UNSUPPORTED_PROTOCOL || rc == CURLE_URL_MALFORMAT) {
        ConfigFetchOutcome o;
        o.kind = ConfigFetchOutcome::Kind::Invalid;
        o.detail = std::string("unusable endpoint address (") + curl_easy_strerror(rc) + ")";
        return o;
    }
    if (rc != CURLE_OK) return Failed(curl_easy_strerror(rc));

    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    // file:// answers have no status code.
    if (code == 429) {
        ConfigFetchOutcome o;
        o.kind = ConfigFetchOutcome::Kind::Throttled;
        curl_off_t wait = 0;
        curl_easy_getinfo(c, CURLINFO_RETRY_AFTER, &wait);
        // `wait` stays 0 when the server names no delay, and 60 seconds are used then; a
        // Retry-After of 120 gives 120.
        o.retryAfter = std::chrono::seconds(wait > 0 ? wait : 60);
        o.detail = "the server asked to wait " + std::to_string(o.retryAfter.count()) + " s";
        return o;
    }
    // A 404 is Invalid, while a 500 falls through to Failed, as does any other status except 200.
    if (code >= 400 && code < 500) {
        ConfigFetchOutcome o;
        o.kind = ConfigFetchOutcome::Kind::Invalid;
        o.detail = "the server refused the request (HTTP " + std::to_string(code) + ")";
        return o;
    }
    if (code != 0 && code != 200) return Failed("the server answered HTTP " + std::to_string(code));
    return ParseAnswer(t.body);
}

ConfigFetchOutcome HttpConfigTransport::ParseAnswer(const std::string& body) {
    // The last argument turns parse exceptions off: malformed text yields a discarded value, so it
    // cannot throw out of the worker thread and end the program.
    auto doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Failed("the answer is not JSON");
    auto params = doc.find("parameters");
    if (params == doc.end() || !params->is_object()) return Failed("the answer has no \"parameters\" object");
    ConfigFetchOutcome o;
    o.kind = ConfigFetchOutcome::Kind::Ok;
    for (auto& [name, value] : params->items())
        o.values[name] = value.is_string() ? value.get<std::string>() : value.dump();
    return o;
}
