/*
 * Sends one HTTP POST through libcurl and blocks the calling thread until it completes, fails,
 * times out or is cancelled. The answer's body is thrown away; the result carries the status code
 * of a finished exchange, or else an error text. A status such as 404 is still a finished exchange
 * and leaves the error unset.
 */
#include "engine/net/http_post.h"

// The browser build has its own (http_post_browser.cpp).
#ifndef __EMSCRIPTEN__

#include <curl/curl.h>

#include <mutex>

namespace engine {

namespace {

// curl takes any other count as a write error and fails the transfer; with no callback at all it
// would print the answer to stdout.
size_t HttpPostDiscardAnswer(char*, size_t size, size_t count, void*) {
    return size * count;
}

// A nonzero return makes curl abort the transfer, so curl_easy_perform reports an error.
int HttpPostAbortOnCancel(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* flag = static_cast<const std::atomic<bool>*>(cancel);
    return flag && flag->load() ? 1 : 0;
}

}  // namespace

HttpResult HttpPost(const std::string& url, const std::string& body, const std::string& contentType,
                    std::chrono::milliseconds timeout, const std::atomic<bool>* cancel) {
    // curl's global set-up is not thread-safe: done once, before any handle.
    static std::once_flag curlReady;
    // Static so that later calls see the outcome of the single set-up; a failure is not retried.
    static CURLcode curlInit = CURLE_OK;
    std::call_once(curlReady, [] { curlInit = curl_global_init(CURL_GLOBAL_DEFAULT); });
    HttpResult result;
    if (curlInit != CURLE_OK) {
        result.error = std::string("HTTP cannot start: ") + curl_easy_strerror(curlInit);
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "HTTP cannot start a request";
        return result;
    }
    const std::string header = "Content-Type: " + contentType;
    curl_slist* headers = curl_slist_append(nullptr, header.c_str());
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // curl keeps this pointer without copying, so body must stay unchanged until the transfer
    // ends. The explicit size below lets it contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeout.count()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(timeout.count()));
    // Signals would reach whatever thread the call is made on.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, HttpPostDiscardAnswer);
    if (cancel) {
        // curl leaves progress callbacks off by default, and the cancel check would never run.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, HttpPostAbortOnCancel);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
    }
    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    else
        result.error = errorText[0] ? errorText : curl_easy_strerror(rc);
    // The list is freed only now because curl uses it, uncopied, during the transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
