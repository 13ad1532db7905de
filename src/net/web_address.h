#pragma once

#include <string>

// Addresses (URLs) as libcurl reads them. Errors throw RunError "Indirizzo non valido: URL".

// ref (absolute, or a path as a server's href gives it) taken from base.
std::string ResolvedUrl(const std::string& base, const std::string& ref);

// True when to may be followed from from: the same host and port, or the same host's move from
// plain HTTP to TLS on the default ports; never from https to http.
bool SameHost(const std::string& from, const std::string& to);

// ref of a server's answer at base, as an address to send a request to: only where SameHost lets
// it go, so that the password goes to no other server and never back to plain HTTP. Throws RunError
// otherwise.
std::string FollowedUrl(const std::string& base, const std::string& ref);

// True when a password sent to the address would cross a network in clear: plain HTTP to a host
// other than this computer (127.0.0.0/8, ::1, localhost).
bool SendsInClear(const std::string& url);

// The last part of the address's path, percent-escapes decoded: "ab c.vcf" of ".../ab%20c.vcf".
std::string LastPathPart(const std::string& url);

// The address's path, percent-escapes decoded: "/a b/" of "https://h/a%20b/".
std::string PathOf(const std::string& url);

// True when the address holds a user or a password of its own ("https://anna:pw@host/").
bool HoldsCredentials(const std::string& url);

// The address with its path ending in "/", as a collection's.
std::string AsCollection(const std::string& url);
