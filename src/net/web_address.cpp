#include "net/web_address.h"

#include "base/run_error.h"

#include <curl/curl.h>
#include <memory>

namespace {

using Url = std::unique_ptr<CURLU, void (*)(CURLU*)>;

Url Parsed(const std::string& url)
{
    Url parsed(curl_url(), curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        throw RunError("Indirizzo non valido: " + url);
    return parsed;
}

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
    return path.substr(path.rfind('/') + 1);
}

std::string AsCollection(const std::string& url)
{
    const Url parsed = Parsed(url);
    std::string path = Part(parsed, CURLUPART_PATH);
    if (path.empty() || path.back() != '/') {
        path += '/';
        curl_url_set(parsed.get(), CURLUPART_PATH, path.c_str(), 0);
    }
    return Part(parsed, CURLUPART_URL);
}
