/*
 * Sends WebDAV PROPFIND and REPORT requests and sorts their answers: a 207 is parsed into a
 * Multistatus, refused access throws, other final statuses give nothing. Both methods go through
 * Send, but only Propfind follows redirects.
 */
#include "net/dav_client.h"

#include "net/web_address.h"

namespace {

constexpr int Multi = 207;
constexpr int MaxRedirects = 5;

bool IsRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

ServerAccessDenied::ServerAccessDenied()
    : RunError("Accesso al server negato: controllare utente e password")
{
}

// props goes in unescaped, so it must be well-formed XML using the prefixes d and c bound here.
std::string PropfindBody(std::string_view props)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:prop>"
        + std::string(props) + "</d:prop></d:propfind>";
}

DavClient::DavClient(const std::string& user, std::string_view password, const std::string& caFile)
    : http_(user, password, caFile)
{
}

HttpAnswer DavClient::Send(const HttpRequest& request)
{
    HttpAnswer answer = http_.Send(request);
    // Covers both methods; a 403 throws only in Propfind, while Report returns nothing for it.
    if (answer.Status == 401)
        throw ServerAccessDenied();
    return answer;
}

std::optional<Multistatus> DavClient::Propfind(std::string& url, int depth, std::string_view props)
{
    const std::string body = PropfindBody(props);
    // Hops 0 to 4 may follow a redirect, so at most six requests go out; a redirect answering the
    // sixth is no 207 and returns nothing.
    for (int hop = 0;; ++hop) {
        const HttpAnswer answer = Send({ "PROPFIND", url,
            { "Depth: " + std::to_string(depth), "Content-Type: application/xml; charset=utf-8" }, body });
        const auto location = answer.Headers.find("location");
        if (IsRedirect(answer.Status) && location != answer.Headers.end() && hop < MaxRedirects) {
            const std::string next = ResolvedUrl(url, location->second);
            // Checked before the next request, since http_ was given the user's name and password
            // for this server.
            if (!SameHost(url, next))
                throw RunError("Il server rimanda a un altro indirizzo, non seguito: " + next);
            // Changes the caller's string, so the caller resolves the answer's hrefs against the
            // address that gave it.
            url = next;
            continue;
        }
        if (answer.Status == 403)
            throw ServerAccessDenied();
        if (answer.Status != Multi)
            return std::nullopt;
        return ReadMultistatus(answer.Body);
    }
}

std::optional<Multistatus> DavClient::Report(const std::string& url, const std::string& body)
{
    const HttpAnswer answer
        = Send({ "REPORT", url, { "Depth: 0", "Content-Type: application/xml; charset=utf-8" }, body });
    if (answer.Status != Multi)
        return std::nullopt;
    return ReadMultistatus(answer.Body);
}
