#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// HTTP requests to one server through libcurl, the connection kept between them. TLS is always
// verified against the system's authorities, and also against caFile when given. Errors of the
// connection (unreachable, too slow, certificate) throw RunError with a line that says which;
// any HTTP status comes back as an answer.
struct HttpAnswer {
    long Status = 0;
    std::string Body;
    std::map<std::string, std::string> Headers; // names in lower case: "etag", "location"
};

struct HttpRequest {
    std::string Method;
    std::string Url;
    std::vector<std::string> Headers; // "Depth: 1"
    std::string Body;
};

class HttpSession {
public:
    // password is copied into libcurl for the session and not kept otherwise.
    HttpSession(const std::string& user, std::string_view password, const std::string& caFile);
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    HttpAnswer Send(const HttpRequest& request);

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};
