/*
 * Answers questions about addresses by letting libcurl's URL parser take them apart, so that they
 * are read by the same rules as when a request is sent. Each function parses its argument with
 * Parsed, which throws on a bad address, and reads pieces with Part. FollowedUrl joins two of
 * them: it resolves a reference, then lets it through only if SameHost agrees.
 */
#include "net/web_address.h"

#include "base/run_error.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <memory>

namespace {

using Url = std::unique_ptr<CURLU, void (*)(CURLU*)>;

// With flags 0 libcurl guesses no scheme, so "host/path" is refused.
Url Parsed(const std::string& url)
{
    Url parsed(curl_url(), curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        throw RunError("Indirizzo non valido: " + url);
    return parsed;
}

// A part the address lacks comes back as an empty string, the same as a part that cannot be read.
std::string Part(const Url& url, CURLUPart part, unsigned flags = 0)
{
    char* text = nullptr;
    if (curl_url_get(url.get(), part, &text, flags) != CURLUE_OK)
        return {};
    std::string out = text;
    curl_free(text);
    return out;
}

} // namespace

std::string ResolvedUrl(const std::string& base, const std::string& ref)
{
    const Url url = Parsed(base);
    if (curl_url_set(url.get(), CURLUPART_URL, ref.c_str(), 0) != CURLUE_OK)
        throw RunError("Indirizzo non valido: " + ref);
    return Part(url, CURLUPART_URL);
}

bool SameHost(const std::string& from, const std::string& to)
{
    const Url a = Parsed(from);
    const Url b = Parsed(to);
    const std::string schemeA = Part(a, CURLUPART_SCHEME), schemeB = Part(b, CURLUPART_SCHEME);
    const std::string portA = Part(a, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    const std::string portB = Part(b, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (Part(a, CURLUPART_HOST) != Part(b, CURLUPART_HOST))
        return false;
    if (schemeA == schemeB)
        return portA == portB;
    // A server's own move to TLS, from its plain port to its TLS one.
    return schemeA == "http" && schemeB == "https" && portA == "80" && portB == "443";
}

std::string FollowedUrl(const std::string& base, const std::string& ref)
{
    std::string url = ResolvedUrl(base, ref);
    if (!SameHost(base, url))
        throw RunError("Il server indica un indirizzo di un altro server, non seguito: " + url);
    return url;
}

bool SendsInClear(const std::string& url)
{
    const Url parsed = Parsed(url);
    if (Part(parsed, CURLUPART_SCHEME) != "http")
        return false;
    std::string host = Part(parsed, CURLUPART_HOST);
    // libcurl gives an IPv6 host in brackets, "[::1]", but inet_pton wants "::1".
    if (host.size() > 2 && host.front() == '[')
        host = host.substr(1, host.size() - 2);
    in_addr v4 {};
    in6_addr v6 {};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) != 127;
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1)
        return !IN6_IS_ADDR_LOOPBACK(&v6);
    // Names are not looked up, so any name but this one counts as another computer.
    return host != "localhost";
}

std::string PathOf(const std::string& url)
{
    return Part(Parsed(url), CURLUPART_PATH, CURLU_URLDECODE);
}

bool HoldsCredentials(const std::string& url)
{
    const Url parsed = Parsed(url);
    return !Part(parsed, CURLUPART_USER).empty() || !Part(parsed, CURLUPART_PASSWORD).empty();
}

std::string LastPathPart(const std::string& url)
{
    std::string path = PathOf(url);
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    // With no slash left, rfind gives npos and npos + 1 is 0, so the whole path is returned; for
    // "/" that is an empty string.
    return path.substr(path.rfind('/') + 1);
}

std::string AsCollection(const std::string& url)
{
    const Url parsed = Parsed(url);
    // Read without decoding, so that the percent-escapes go back into the address as they were.
    std::string path = Part(parsed, CURLUPART_PATH);
    if (path.empty() || path.back() != '/') {
        path += '/';
        curl_url_set(parsed.get(), CURLUPART_PATH, path.c_str(), 0);
    }
    return Part(parsed, CURLUPART_URL);
}
