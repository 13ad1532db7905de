/*
 * Sends HTTP requests through one libcurl handle that lives as long as its session. The
 * constructor sets what holds for every request: time limits, TLS checks, login and callbacks.
 * Send adds the method, address, headers and body, and while curl_easy_perform runs, libcurl calls
 * AddHeader and AddBody to fill that call's HttpAnswer. A failed transfer goes to
 * ThrowConnectionError, which turns the curl code into a RunError naming the address. The handle
 * keeps its options from one request to the next, so a session takes one Send at a time.
 */
#include "net/http_session.h"

#include "base/run_error.h"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <mutex>

namespace {

// A server that does not answer within these is taken for unreachable or stuck.
constexpr long ConnectSeconds = 20;
constexpr long StalledSeconds = 60; // less than one byte a second for this long
constexpr long RequestSeconds = 600; // a server that drips its answer
// No answer the sync asks for comes near this: a bigger one is a server gone wrong.
constexpr std::size_t MostAnswerBytes = 64u << 20;

// libcurl's write callback, run for each piece of the body as it arrives. Returning anything but
// size * count ends the transfer, which is how the size limit takes effect.
std::size_t AddBody(char* data, std::size_t size, std::size_t count, void* answer)
{
    std::string& body = static_cast<HttpAnswer*>(answer)->Body;
    // Compared with the room left, so no sum can overflow; body never grows past the limit, so the
    // subtraction cannot wrap. With 67108860 of the 67108864 bytes held, a piece of 4 is taken and
    // one of 5 refused.
    if (size * count > MostAnswerBytes - body.size())
        return 0; // libcurl stops with CURLE_WRITE_ERROR
    body.append(data, size * count);
    return size * count;
}

std::size_t AddHeader(char* data, std::size_t size, std::size_t count, void* answer)
{
    const std::string_view line(data, size * count);
    const std::size_t colon = line.find(':');
    // Tested before the colon, since the reason text of a status line may hold one.
    if (line.starts_with("HTTP/")) {
        static_cast<HttpAnswer*>(answer)->Headers.clear(); // a new answer after a "100 Continue"
    } else if (colon != std::string_view::npos) {
        std::string name(line.substr(0, colon));
        std::transform(
            name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
            value.remove_suffix(1);
        // A header that comes twice keeps its last value.
        static_cast<HttpAnswer*>(answer)->Headers[name] = std::string(value);
    }
    return size * count;
}

[[noreturn]] void ThrowConnectionError(CURLcode code, const char* detail, const std::string& url)
{
    switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        throw RunError("Certificato del server non valido (" + std::string(detail) + "): " + url);
    case CURLE_OPERATION_TIMEDOUT:
        throw RunError("Il server non risponde in tempo: " + url);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        throw RunError("Connessione al server interrotta (" + std::string(detail) + "): " + url);
    // AddBody's 0 comes back as this code. AddHeader returns the full count on every path, so it
    // cannot be the cause.
    case CURLE_WRITE_ERROR:
        throw RunError("Risposta del server troppo grande: " + url);
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        throw RunError("Indirizzo non valido: " + url);
    default:
        throw RunError("Server non raggiungibile (" + std::string(detail) + "): " + url);
    }
}

} // namespace

// Owns the curl handle. When curl_easy_init fails, the throw in the session's constructor still
// destroys this with curl null, which both calls below accept.
struct HttpSession::Handle {
    CURL* curl = nullptr;
    ~Handle()
    {
        // libcurl drops its copy of the password now, not whenever it frees the handle.
        curl_easy_setopt(curl, CURLOPT_PASSWORD, "");
        curl_easy_cleanup(curl);
    }
};

HttpSession::HttpSession(const std::string& user, std::string_view password, const std::string& caFile)
    : handle_(std::make_unique<Handle>())
{
    static std::once_flag global;
    // Global set-up runs once per process, even when several threads make their first session
    // together.
    std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = handle_->curl = curl_easy_init();
    if (!curl)
        throw RunError("Out of memory");
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, ConnectSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, StalledSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, RequestSeconds);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 asks that the certificate name the host in the address; the line above only checks who
    // signed it.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) {
        // In place of the bundle file only: the system's folder of authorities stays trusted.
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    }
    // Without a user no login is set up, and the password is not handed to libcurl.
    if (!user.empty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
        std::string copy(password); // libcurl takes a C string and keeps its own copy
        curl_easy_setopt(curl, CURLOPT_PASSWORD, copy.c_str());
        std::fill(copy.begin(), copy.end(), '\0');
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AddBody);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, AddHeader);
}

// Defined here because unique_ptr needs the whole Handle to delete it, and the header only
// declares it.
HttpSession::~HttpSession() = default;

HttpAnswer HttpSession::Send(const HttpRequest& request)
{
    CURL* curl = handle_->curl;
    HttpAnswer answer;
    curl_slist* headers = nullptr;
    for (const std::string& header : request.Headers)
        headers = curl_slist_append(headers, header.c_str());
    // No "Expect: 100-continue" round before a body.
    headers = curl_slist_append(headers, "Expect:");
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(curl, CURLOPT_URL, request.Url.c_str());
    // Chosen anew each time because the handle remembers the last request: after one with a body,
    // a request without would still go out as a POST with the old body pointer.
    if (request.Body.empty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        // libcurl keeps only the pointer; request outlives curl_easy_perform, so no copy is
        // needed.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.Body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
    }
    // Replaces just the method word. Whether a body is sent was decided above, so a PROPFIND with
    // a body runs as a POST under another name.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.Method.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer);
    const CURLcode code = curl_easy_perform(curl);
    // The handle would otherwise keep pointers to the freed list and to detail, which ends with
    // this call. The throw comes after, so that a failure frees the list too.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_slist_free_all(headers);
    if (code != CURLE_OK)
        ThrowConnectionError(code, detail[0] ? detail : curl_easy_strerror(code), request.Url);
    // A 404 or 500 is a completed transfer and gets here, as does a redirect, which libcurl does
    // not follow unless told to.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.Status);
    return answer;
}
