#pragma once

#include "net/http_session.h"
#include "net/multistatus.h"

#include "base/run_error.h"

#include <optional>
#include <string>
#include <string_view>

// The server refused the user and password (401, or 403 on the account).
class ServerAccessDenied : public RunError {
public:
    ServerAccessDenied();
};

// WebDAV requests to one server: PROPFIND and REPORT read as multistatus answers, a refused login
// thrown as ServerAccessDenied.
class DavClient {
public:
    DavClient(const std::string& user, std::string_view password, const std::string& caFile);

    // A PROPFIND of props (the inside of <prop>) at url, following redirects on the same host;
    // url becomes the address that answered. Nothing when the answer is not a multistatus.
    std::optional<Multistatus> Propfind(std::string& url, int depth, std::string_view props);
    // A REPORT with body, at depth 0 as sync-collection asks (a multiget names its cards itself);
    // nothing when the server refuses it (an old sync token, a report it does not know).
    std::optional<Multistatus> Report(const std::string& url, const std::string& body);
    // Any request; only a refused login is thrown.
    HttpAnswer Send(const HttpRequest& request);

private:
    HttpSession http_;
};

// The body of a PROPFIND of props, whose elements use the prefixes d (DAV:), c (CardDAV) and
// cs (the calendarserver namespace).
std::string PropfindBody(std::string_view props);
