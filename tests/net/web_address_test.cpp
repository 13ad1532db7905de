/*
 * Checks the rules for addresses: which redirects count as the same host, how a server's href
 * becomes a full URL, and when a password would cross the network unencrypted.
 */
#include "net/web_address.h"

#include "support/error_of.h"

#include <gtest/gtest.h>

namespace {

TEST(WebAddress, RedirectsAreFollowedOnTheSameHostOnlyAndNeverDownToPlainHttp)
{
    // Default ports count: http to https moves from 80 to 443 and passes, and an explicit :443
    // equals none, but 8080 or 8443 on one side fails. The last case needs whole hosts compared,
    // since its host begins with the one asked.
    const struct {
        const char* from;
        const char* to;
        bool same;
    } cases[] = {
        { "https://cloud.example.org/", "https://cloud.example.org/remote.php/dav/", true },
        { "http://cloud.example.org/", "https://cloud.example.org/dav/", true },
        { "http://cloud.example.org:8080/", "https://cloud.example.org/dav/", false },
        { "https://cloud.example.org/", "http://cloud.example.org/dav/", false },
        { "https://cloud.example.org/", "https://evil.example.net/dav/", false },
        { "https://cloud.example.org/", "https://cloud.example.org:8443/dav/", false },
        { "https://cloud.example.org/", "https://cloud.example.org:443/dav/", true },
        { "https://cloud.example.org/", "https://cloud.example.org.evil.net/", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameHost(c.from, c.to), c.same) << c.from << " -> " << c.to;
}

TEST(WebAddress, AServersHrefIsTakenFromTheAddressAsked)
{
    // An href with a leading slash replaces the whole path, one without is joined to the
    // collection's, and a full URL stands as it is.
    EXPECT_EQ(ResolvedUrl("https://h.org/a/b/", "/c/d.vcf"), "https://h.org/c/d.vcf");
    EXPECT_EQ(ResolvedUrl("https://h.org/a/b/", "d.vcf"), "https://h.org/a/b/d.vcf");
    EXPECT_EQ(ResolvedUrl("https://h.org/a/", "https://h.org/x/"), "https://h.org/x/");
    EXPECT_EQ(LastPathPart("https://h.org/a/b/ab%20c.vcf"), "ab c.vcf");
    EXPECT_EQ(AsCollection("https://h.org/a/b"), "https://h.org/a/b/");
    EXPECT_EQ(AsCollection("https://h.org/a/b/"), "https://h.org/a/b/");
    EXPECT_EQ(PathOf("https://h.org/a%20b/c"), "/a b/c");
    EXPECT_TRUE(HoldsCredentials("https://anna:pw@h.org/"));
    EXPECT_TRUE(HoldsCredentials("https://anna@h.org/"));
    EXPECT_FALSE(HoldsCredentials("https://h.org/anna/"));
    EXPECT_EQ(ErrorOf([] { ResolvedUrl("ftp//", "x"); }), "Indirizzo non valido: ftp//");
}

TEST(WebAddress, APasswordGoesInClearOnlyToThisComputer)
{
    const struct {
        const char* url;
        bool clear;
    } cases[] = {
        { "http://cloud.example.org/", true },
        { "http://127.0.0.1:5232/", false },
        { "http://127.200.3.4/", false },
        { "http://localhost:8000/dav/", false },
        { "http://[::1]:8000/", false },
        { "http://127.example.org/", true },
        { "http://128.0.0.1/", true },
        { "http://[::2]/", true },
        { "https://cloud.example.org/", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendsInClear(c.url), c.clear) << c.url;
}

} // namespace
