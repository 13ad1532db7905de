#pragma once

#include <string>

// Addresses (URLs) as libcurl reads them. Errors throw RunError "Indirizzo non valido: URL".

// ref (absolute, or a path as a server's href gives it) taken from base.
std::string ResolvedUrl(const std::string& base, const std::string& ref);

// True when to may be followed from from: the same host and port, or the same host's move from
// plain HTTP to TLS on the default ports; never from https to http.
bool SameHost(const std::string& from, const std::string& to);

// The last part of the address's path, percent-escapes decoded: "ab c.vcf" of ".../ab%20c.vcf".
std::string LastPathPart(const std::string& url);

// The address's path, percent-escapes decoded: "/a b/" of "https://h/a%20b/".
std::string PathOf(const std::string& url);

// True when the address holds a user or a password of its own ("https://anna:pw@host/").
bool HoldsCredentials(const std::string& url);

// The address with its path ending in "/", as a collection's.
std::string AsCollection(const std::string& url);
